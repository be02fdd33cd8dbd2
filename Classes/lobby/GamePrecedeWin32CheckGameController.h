#pragma once

#include "lobby/PrecedeListItem.h"

// Asks the user to confirm a start in which only the direction pad can be used.
class GamePrecedeWin32CheckGameController : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeWin32CheckGameController";
    static GamePrecedeWin32CheckGameController* create() { return createNode<GamePrecedeWin32CheckGameController>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
