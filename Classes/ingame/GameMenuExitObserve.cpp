/*
 * Ends spectating after a question, and offers the same kind of question to other entries through
 * askToLeave, where the caller picks the text and the command. The game scene hears nothing until
 * the player confirms.
 */
#include "ingame/GameMenuExitObserve.h"

#include <set>

#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

GameMenuExitObserve* GameMenuExitObserve::create() { return createNode<GameMenuExitObserve>(); }

bool GameMenuExitObserve::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_exit_observe");
    return true;
}

bool GameMenuExitObserve::activate() {
    auto* question = DialogMessage::create(nullptr);
    if (!question) return true;
    // Only Escape closes this question: B, a message box's usual back key,
    // is the spectator panel's own close key.
    question->setBackKeys(std::set<int>{});
    question->setMessage(Utils::getString("game_menu_exit_observe_tips"));
    question->addButton(Utils::getString("common_cancel"), true);
    question->addButton(
        Utils::getString("common_sure"),
        [question](cocos2d::Ref*) {
            Utils::reportAction(84, "");
            Utils::dispatchAdShow("peek_game");
            dismissLater(question);
            sendSceneCommand("GAMESCENE_STANDARD_EXITSCENE");
        },
        false);
    question->show();
    return true;
}

// The confirmation only sends the command; leaving the stream and opening the next page are up to
// its receiver. If the dialog can't be created, no command goes out.
void GameMenuExitObserve::askToLeave(const char* messageKey, const char* command) {
    auto* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setBackKeys({kButtonB});
    question->setMessage(Utils::getString(messageKey));
    question->addButton(Utils::getString("common_cancel"), true);
    // The callback captures this copy, so it doesn't depend on the caller's pointer, which may be
    // gone by the time the player answers.
    const std::string key = command;
    question->addButton(
        Utils::getString("common_sure"),
        [question, key](cocos2d::Ref*) {
            sendSceneCommand(key);
            dismissLater(question);
        },
        false);
    question->show();
}
