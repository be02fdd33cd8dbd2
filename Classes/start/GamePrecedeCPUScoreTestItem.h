#pragma once

#include <functional>

#include "start/PrecedeListItem.h"

// Reports this computer's decode score with the region's last measured
// speed and the screen size to the lobby before a game server is taken, and
// hands on the stream settings the lobby advises (a CpuScoreAdvice). Its
// input: region id, game id and assignment id. A region never measured
// skips the report and passes.
class GamePrecedeCPUScoreTestItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeCPUScoreTestItem";
    static GamePrecedeCPUScoreTestItem* create() { return createNode<GamePrecedeCPUScoreTestItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }

    // What measures the score: CPUScoreTest. Tests put a quicker one here;
    // an empty function restores it.
    static void setBenchmark(std::function<int()> benchmark);
};
