// What the speed tests open of the subsystems above them: the arena's
// server choice after an arena's all-region test. The arena fills it from
// its register function at launch; an empty hook shows nothing. UI thread.
#pragma once

#include <functional>

#include "api/records/all.h"

struct SpeedtestHooks {
    // The arena servers of the game to choose from, by the regions the test
    // just measured.
    std::function<void(const ptc::game_entity& game)> showArenaServerChoice;
};

SpeedtestHooks& speedtestHooks();
