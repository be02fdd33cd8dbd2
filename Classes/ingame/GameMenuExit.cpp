/*
 * Asks before leaving the game. Only the confirm button reports the action, requests the exit ad
 * and sends the exit command, in that order.
 */
#include "ingame/GameMenuExit.h"

#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

GameMenuExit* GameMenuExit::create() { return createNode<GameMenuExit>(); }

bool GameMenuExit::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_exit");
    return true;
}

bool GameMenuExit::activate() {
    auto* question = DialogMessage::create(nullptr);
    // With no dialog there is no way to confirm, so the game simply goes on.
    if (!question) return true;
    question->setMessage(Utils::getString("game_menu_exit"));
    question->addButton(Utils::getString("common_cancel"), true);
    question->addButton(
        Utils::getString("common_exit"),
        [question](cocos2d::Ref*) {
            Utils::reportAction(189, "UserOption");
            Utils::dispatchAdShow("exit_game");
            sendSceneCommand("GAMESCENE_STANDARD_EXITSCENE");
            dismissLater(question);
        },
        false);
    question->show();
    return true;
}
