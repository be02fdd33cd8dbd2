/*
 * Asks the game scene to switch to another watched game while the observe state is 2; in any other
 * state a click does nothing.
 */
#include "ingame/GameMenuChangeOne.h"

#include "core/Global.h"

GameMenuChangeOne* GameMenuChangeOne::create() { return createNode<GameMenuChangeOne>(); }

bool GameMenuChangeOne::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_change_one");
    return true;
}

bool GameMenuChangeOne::activate() {
    // Only a running watched stream can switch.
    if (Global::getOvserveState() == 2) sendSceneCommand("GAMESCENE_STARNARD_SWITCH_OBVERSE");
    return true;
}
