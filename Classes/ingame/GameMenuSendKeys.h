/*
 * Declares a menu row without state of its own; the key codes it sends are constants of the class.
 */
#pragma once

#include "ingame/GameMenuItem.h"

// Sends Alt+Tab to a shared-mode game.
class GameMenuSendKeys : public GameMenuItem {
public:
    static GameMenuSendKeys* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuSendKeys() {}
    static constexpr int kKeyAlt = 16;
    static constexpr int kKeyTab = 8;
};
