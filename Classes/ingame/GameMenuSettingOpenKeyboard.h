/*
 * Declares a stateless menu row that create() builds and that acts only when it is activated.
 */
#pragma once

#include "ingame/GameMenuItem.h"

// Opens the on-screen text keyboard.
class GameMenuSettingOpenKeyboard : public GameMenuItem {
public:
    static GameMenuSettingOpenKeyboard* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuSettingOpenKeyboard() {}
};
