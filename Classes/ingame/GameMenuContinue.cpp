/*
 * Adds only its label; activation sends no command and just returns true.
 */
#include "ingame/GameMenuContinue.h"

GameMenuContinue* GameMenuContinue::create() { return createNode<GameMenuContinue>(); }

bool GameMenuContinue::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_continue");
    return true;
}

bool GameMenuContinue::activate() { return true; }
