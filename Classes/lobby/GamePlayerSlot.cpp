/*
 * Turns a slot's contact choice and its two time counters into display text, empty when there is
 * nothing to show.
 */
#include "lobby/GamePlayerSlot.h"

#include "core/Utils.h"

namespace {

// "<label>N min" below an hour, else "<label>H h M min".
std::string durationText(const char* labelKey, int seconds) {
    if (seconds < 0) return {};
    // Leftover seconds are cut off: 59 gives 0 min, 3600 gives 1 h 0 min and 3900 gives 1 h 5 min.
    const int minutes = (seconds % 3600) / 60;
    if (seconds < 3600) {
        return Utils::getString(labelKey) + Utils::formatLocalized("minute_lab", minutes);
    }
    return Utils::getString(labelKey) + Utils::formatLocalized("hour_lab", seconds / 3600) +
           Utils::formatLocalized("minute_lab", minutes);
}

}  // namespace

std::string GamePlayerSlot::getShownContactText() const {
    // The first way whose params() equals the chosen one wins.
    for (const ptc::contact_way_entity& way : contactWays) {
        if (way.params() == shownContactWay) {
            return way.title() + Utils::getString("game_colon") + way.value();
        }
    }
    return {};
}

std::string GamePlayerSlot::getTimeUsedText() const { return durationText("game_time_used", timeUsed); }

std::string GamePlayerSlot::getNoOpTimeText() const { return durationText("game_noop_time", noOpTime); }
