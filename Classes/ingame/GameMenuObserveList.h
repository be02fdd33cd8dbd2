#pragma once

#include "ingame/GameMenuItem.h"

// Stops watching and opens the list of watchable games, after a question.
class GameMenuObserveList : public GameMenuItem {
public:
    static GameMenuObserveList* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuObserveList() {}
};
