/*
 * Filters the regions known to RegionManager by game and measured bandwidth and turns the result
 * into two id lists kept in UserProfile. candidates applies both filters, byBandwidth puts the ids
 * in order, and refreshStoredChoice splits them by what was unticked before. Measurements are
 * looked up afresh by id, so a region that has disappeared in between counts as unmeasured.
 */
#include "arena/ArenaServerChoice.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/IdQueue.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"

namespace ArenaServerChoice {
namespace {

bool hosts(const ptc::Region& region, int gameId) {
    const auto& games = region.fight_game_list();
    return std::find(games.begin(), games.end(), gameId) != games.end();
}

int measuredKbps(int regionId) {
    const auto region = RegionManager::getInstance()->findById(regionId);
    return region ? region->last_speed_test().kbps() : -1;
}

// Digits are read up to the first other character, so "12x" gives 12. A value beyond the int range
// ends at its limit: "99999999999" gives INT_MAX.
int readId(const std::string& piece) {
    char* end = nullptr;
    const long value = std::strtol(piece.c_str(), &end, 10);
    if (end == piece.c_str()) return 0;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

std::map<int, bool> candidates(int gameId) {
    std::map<int, bool> found;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        if (hosts(region, gameId) && region.last_speed_test().kbps() >= kMinKbps) found[region.id()] = true;
    }
    return found;
}

std::vector<ptc::Region> regionsHosting(int gameId) {
    // The map drops repeated ids and gives the ascending order.
    std::map<int, bool> ids;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        if (hosts(region, gameId)) ids[region.id()] = true;
    }
    std::vector<ptc::Region> found;
    for (const auto& entry : ids) {
        if (auto region = RegionManager::getInstance()->findById(entry.first)) found.push_back(*region);
    }
    return found;
}

std::vector<int> byBandwidth(const std::map<int, bool>& regions) {
    std::vector<std::pair<int, int>> measured;  // (id, kbps), ascending by id
    for (const auto& entry : regions) measured.emplace_back(entry.first, measuredKbps(entry.first));
    // The sort must be stable to keep the id order of equals: 1 at 4000, 2 at 9000 and 3 at 4000
    // give 2, 1, 3.
    std::stable_sort(measured.begin(), measured.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> ids;
    for (const auto& entry : measured) ids.push_back(entry.first);
    return ids;
}

std::vector<int> parseIds(const std::string& text) {
    std::vector<std::string> pieces;
    if (!text.empty()) Utils::split(text, ",", pieces);
    std::vector<int> ids;
    for (const std::string& piece : pieces) ids.push_back(readId(piece));
    return ids;
}

std::vector<int> storedSelection() { return parseIds(UserProfile::getInstance()->getAccountArenaSelectServer()); }

void refreshStoredChoice(int gameId) {
    UserProfile* profile = UserProfile::getInstance();
    // Only current candidates are written back. With 3 and 7 unticked and candidates 5 and 7, 5 is
    // selected, 7 stays unselected and 3 is forgotten, so it returns selected once it qualifies
    // again.
    const std::vector<int> unticked = parseIds(profile->getAccountArenaUnSelectServer());
    std::vector<int> selected;
    std::vector<int> unselected;
    for (int id : byBandwidth(candidates(gameId))) {
        const bool wasUnticked = std::find(unticked.begin(), unticked.end(), id) != unticked.end();
        (wasUnticked ? unselected : selected).push_back(id);
    }
    profile->setAccountArenaSelectServer(IdQueue::joinList(selected));
    profile->setAccountArenaUnSelectServer(IdQueue::joinList(unselected));
}

bool isStale() {
    for (int id : storedSelection()) {
        // Only a negative measurement counts: a region at 500 kbps is below kMinKbps but not
        // stale.
        if (measuredKbps(id) < 0) return true;
    }
    return false;
}

}  // namespace ArenaServerChoice
