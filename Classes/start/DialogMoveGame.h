// The dialog that offers what to do with a game the account runs, watches or
// queues for elsewhere: stop it, take it onto this device, go to the queue or
// the arena match, keep watching or buy SVIP.
//
//   auto* dialog = DialogMoveGame::create();
//   dialog->setTag(DialogMoveGame::kTag);
//   dialog->setResultCallback([](DialogMoveGame::MoveGameResult result) { ... });
//   dialog->show();
//   dialog->setRunningGames(&record, gameName);
//
// The buttons announce their choice as custom events; the dialog records the
// choice, performs its side effect and, however it closes, hands the
// recorded choice to the result callback once. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tarnix/lobby/GlsRecords.h"
#include "ui/Dialog.h"

class DialogMoveGame : public Dialog {
public:
    enum MoveGameResult {
        STOP_GAME = 0,
        CONTINUE_GAME = 1,
        OPEN_SVIP = 2,
        GOTO_QUEUE = 3,
        GOTO_ARENA_QUEUE = 4,
        NONE = 5,
    };

    // At most one dialog of this tag lies on the running scene.
    static constexpr int kTag = 100200300;

    static constexpr const char* kDismissEvent = "MOVEGAMEDIALOG_DISMISS";
    static constexpr const char* kStopGameEvent = "MOVEGAMEDIALOG_STOP_GAME";
    static constexpr const char* kContinueGameEvent = "MOVEGAMEDIALOG_CONTINUE_GAME";
    static constexpr const char* kOpenSvipEvent = "MOVEGAMEDIALOG_OPEN_SVIP";
    static constexpr const char* kGotoQueueEvent = "MOVEGAMEDIALOG_GOTO_QUEUE";
    static constexpr const char* kGotoArenaQueueEvent = "MOVEGAMEDIALOG_GOTO_ARENA_QUEUE";
    // Announced by the match button; nothing listens to it yet.
    static constexpr const char* kBattleMatchDialogEvent = "ACCOUNTSTATUSLAYER_BATTLEMATCH_DIALOG";
    // The lobby's code that closes the dialog with the current choice.
    static constexpr int kCloseLobbyCode = 30;

    static DialogMoveGame* create();
    ~DialogMoveGame() override;

    bool init() override;

    void setResultCallback(std::function<void(MoveGameResult)> callback) { resultCallback = std::move(callback); }
    // Builds the content for the record's state, or closes the dialog when
    // nothing applies (a null or invalid record too). May be called again
    // while shown: the content is rebuilt, the choice made so far stays.
    void setRunningGames(const Tarnix::GlsRunningGames* games, const std::string& name);

private:
    friend struct CreateNodeAccess;
    DialogMoveGame() : Dialog(nullptr) {}

    void showLayout(cocos2d::Node* layout);

    std::function<void(MoveGameResult)> resultCallback;
};
