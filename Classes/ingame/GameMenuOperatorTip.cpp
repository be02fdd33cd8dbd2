/*
 * Sends the scene the command for the operation picture; the entry holds and checks no game state
 * itself.
 */
#include "ingame/GameMenuOperatorTip.h"

GameMenuOperatorTip* GameMenuOperatorTip::create() { return createNode<GameMenuOperatorTip>(); }

bool GameMenuOperatorTip::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_operator");
    return true;
}

bool GameMenuOperatorTip::activate() {
    sendSceneCommand("GAMESCENE_STANDARD_OPERATORPIC");
    return true;
}
