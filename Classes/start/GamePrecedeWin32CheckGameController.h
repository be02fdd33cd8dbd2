#pragma once

#include "start/PrecedeListItem.h"

// Asks the user to confirm a start without a gamepad, in which only the
// direction keys can be used; a seated gamepad or paired phone passes at once.
class GamePrecedeWin32CheckGameController : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeWin32CheckGameController";
    static GamePrecedeWin32CheckGameController* create() { return createNode<GamePrecedeWin32CheckGameController>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
