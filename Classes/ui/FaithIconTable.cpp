/*
 * Keeps icon entries in one ordered map keyed by address, which store fills and lookup reads.
 */
#include "ui/FaithIconTable.h"

#include <map>

namespace {

// Built on first use, so it is ready whenever a caller comes.
std::map<std::string, ptc::faith_icon_entity>& table() {
    static std::map<std::string, ptc::faith_icon_entity> entries;
    return entries;
}

}  // namespace

ptc::faith_icon_entity FaithIconTable::lookup(const std::string& address) {
    const auto found = table().find(address);
    if (found != table().end()) return found->second;
    ptc::faith_icon_entity unknown;
    unknown.set_faith_icon(address);
    return unknown;
}

void FaithIconTable::store(const std::vector<ptc::faith_icon_entity>& entries) {
    // When one batch repeats an address, the later entry wins.
    for (const ptc::faith_icon_entity& entry : entries) table()[entry.faith_icon()] = entry;
}

size_t FaithIconTable::size() { return table().size(); }

void FaithIconTable::clear() { table().clear(); }
