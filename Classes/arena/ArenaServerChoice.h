// The arena server choice that every arena start shares (both halls, the
// ninja role and special-ninja selections): which regions qualify for a
// game, in which order they are offered, and the two stored preferences
// ("UserProfile_AccountArenaSelectServer", "UserProfile_AccountArenaUnSelectServer"),
// region ids in decimal joined by "," in the order of the choice dialog's rows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "api/records/catalogue.h"

namespace ArenaServerChoice {

// A region qualifies for an arena game from this measured bandwidth on.
constexpr int kMinKbps = 3072;

// Region id to true for each region of a snapshot of the list that hosts the
// game and last measured at least kMinKbps.
std::map<int, bool> candidates(int gameId);
// Every region that hosts the game, ascending by id, whatever its
// measurement: what the test-all button and the hall's server test measure.
std::vector<ptc::Region> regionsHosting(int gameId);
// The keys, highest measured bandwidth first (-1 for a region that is gone
// or never measured); equal bandwidths keep ascending id order.
std::vector<int> byBandwidth(const std::map<int, bool>& regions);

// A stored list (written by IdQueue::joinList) as ids: each piece between
// "," read as a decimal int clamped to the int range; a piece that is no
// number reads 0.
std::vector<int> parseIds(const std::string& text);
// The stored selection as ids, in stored order.
std::vector<int> storedSelection();

// Rebuilds both preferences from the game's candidates in bandwidth order:
// a candidate the user unticked stays unselected, every other becomes
// selected, and a selected server that no longer qualifies drops out.
void refreshStoredChoice(int gameId);
// Whether the stored selection names a region that is gone or was never
// measured (an empty selection is not stale).
bool isStale();

}  // namespace ArenaServerChoice
