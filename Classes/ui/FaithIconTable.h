#pragma once

#include <string>
#include <vector>

#include "api/records/account.h"

// The design size of every faith (fan level) icon by its picture address, as
// the sign-in hands it over, so a page can lay a badge out before its
// picture has arrived. One table for the whole process. UI thread only.
class FaithIconTable {
public:
    // A copy of the entry of the address. An address the table does not know
    // reads as an entry of that address without a size (width and height -1:
    // lay out when the picture comes); nothing is added for it.
    static ptc::faith_icon_entity lookup(const std::string& address);
    // Each entry inserts or replaces the one of its address; entries of other
    // addresses stay.
    static void store(const std::vector<ptc::faith_icon_entity>& entries);
    static size_t size();
    static void clear();
};
