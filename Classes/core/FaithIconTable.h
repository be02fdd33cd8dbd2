#pragma once

#include <string>
#include <vector>

#include "api/records/account.h"

// The design size of every faith (fan level) icon by its picture address,
// as the sign-in hands it over, so a page can lay a badge out before its
// picture has arrived. UI thread only.
class FaithIconTable {
public:
    // The entry of the address; an address the table does not know gets an
    // entry without width and height (-1: lay out when the picture comes).
    static ptc::faith_icon_entity& lookup(const std::string& address);
    // Each entry replaces the one of its address; the others stay.
    static void store(const std::vector<ptc::faith_icon_entity>& entries);
    static void clear();
};
