/*
 * Reports an analytics event, then opens the dialog for moving the game; the event goes out even
 * if the dialog can't be created.
 */
#include "ingame/GameMenuMoveGame.h"

#include "game/GameMoveGameDialog.h"
#include "platform/System.h"

GameMenuMoveGame* GameMenuMoveGame::create() { return createNode<GameMenuMoveGame>(); }

bool GameMenuMoveGame::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_move_game");
    return true;
}

bool GameMenuMoveGame::activate() {
    System::sendAnalyticsEvent("GameMoveGame");
    if (auto* dialog = GameMoveGameDialog::create(nullptr)) dialog->show();
    return true;
}
