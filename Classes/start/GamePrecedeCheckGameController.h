#pragma once

#include "start/PrecedeListItem.h"

// Warns a keyboard or gamepad user without any gamepad connected (its input: the account whose played game the tip shows); the start goes on when he starts anyway.
class GamePrecedeCheckGameController : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeCheckGameController";
    static GamePrecedeCheckGameController* create() { return createNode<GamePrecedeCheckGameController>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
