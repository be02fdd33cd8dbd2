#pragma once

#include "ingame/GameMenuItem.h"

// Stops watching after a question.
class GameMenuExitObserve : public GameMenuItem {
public:
    static GameMenuExitObserve* create();
    bool init() override;
    bool activate() override;

    // A question over the running scene, closed by Escape or B, whose
    // confirmation sends `command` to the game scene.
    static void askToLeave(const char* messageKey, const char* command);

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuExitObserve() {}
    static constexpr int kButtonB = 1005;
};
