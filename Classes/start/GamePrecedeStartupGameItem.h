#pragma once

#include "start/PrecedeListItem.h"

// The last item of every game start: its success is when the chain's setter opens the game scene.
class GamePrecedeStartupGameItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeStartupGameItem";
    static GamePrecedeStartupGameItem* create() { return createNode<GamePrecedeStartupGameItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
