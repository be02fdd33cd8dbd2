/*
 * Keeps one process-wide map from picture address to icon entry; a missed lookup inserts an entry,
 * so unknown addresses stay in the map until clear.
 */
#include "core/FaithIconTable.h"

#include <map>

namespace {

std::map<std::string, ptc::faith_icon_entity>& table() {
    static std::map<std::string, ptc::faith_icon_entity> entries;
    return entries;
}

}  // namespace

// The reference points into the map: later inserts leave it valid, store may change what it shows,
// and clear ends it.
ptc::faith_icon_entity& FaithIconTable::lookup(const std::string& address) {
    auto found = table().find(address);
    if (found == table().end()) {
        ptc::faith_icon_entity empty;
        empty.set_faith_icon(address);
        found = table().emplace(address, empty).first;
    }
    return found->second;
}

void FaithIconTable::store(const std::vector<ptc::faith_icon_entity>& entries) {
    for (const ptc::faith_icon_entity& entry : entries) table()[entry.faith_icon()] = entry;
}

void FaithIconTable::clear() { table().clear(); }
