/*
 * Hands its text key and jump command to the shared askToLeave question, so the scene hears
 * nothing until the player confirms.
 */
#include "ingame/GameMenuGameDetail.h"

#include "ingame/GameMenuExitObserve.h"

GameMenuGameDetail* GameMenuGameDetail::create() { return createNode<GameMenuGameDetail>(); }

bool GameMenuGameDetail::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_game_detail");
    return true;
}

bool GameMenuGameDetail::activate() {
    GameMenuExitObserve::askToLeave("game_menu_exit_enter_game_detail", "GAMESCENE_STANDARD_JUMP_TO_GAMEDETAIL");
    return true;
}
