/*
 * Delegates to the shared askToLeave question with its own text key and jump command, which is
 * sent only on confirmation.
 */
#include "ingame/GameMenuObserveList.h"

#include "ingame/GameMenuExitObserve.h"

GameMenuObserveList* GameMenuObserveList::create() { return createNode<GameMenuObserveList>(); }

bool GameMenuObserveList::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_observe_list");
    return true;
}

bool GameMenuObserveList::activate() {
    GameMenuExitObserve::askToLeave("game_menu_exit_enter_obverse_list", "GAMESCENE_STANDARD_JUMP_TO_OBVERSE_LIST");
    return true;
}
