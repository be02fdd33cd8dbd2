/*
 * Chooses what the user sees after a refused queue join. onQueueJoinRefused looks first at what
 * the account already holds, then at the refusal code. For a held queue, the last join kept by GLS
 * is compared with the request in the lobby's record: the same game leads back to its waiting
 * display, another one leads to a question. Agreeing to that question leaves the held queues and
 * sends the last join again.
 */
#include "start/RefusedJoin.h"

#include <glog/logging.h>

#include <vector>

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "arena/ArenaWaitDialog.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/RunningGames.h"
#include "lobby/StartGameParam.h"
#include "start/GameQueueScene.h"
#include "start/ResumeRunningGame.h"
#include "start/StartPrompts.h"
#include "start/TokenOffer.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/ZervaScene.h"

namespace {

constexpr int kArenaMode = 5;
constexpr int kAccountBanned = 100000004;
constexpr int kNinjaTokensNeeded = 100162003;
constexpr int kSpeedTestAdvised = 101290001;
constexpr int kSpeedTestFirst = 101290002;

// Leaves the queues the account waits in and sends the refused join again.
void leaveAndJoinAgain(const std::vector<int>& regionIds) {
    // The old queues are left first, since holding them is what led to the question. The last join
    // is read when the button is pressed, not when the question is shown.
    GLS* gls = GLS::getInstance();
    gls->leaveQueue(regionIds);
    gls->joinQueue(gls->getLastJoin());
}

// A question (the text of `textKey`) with "common_cancel" and one confirming
// button that leaves those queues and joins again.
void askToRequeue(const std::string& textKey, const std::string& confirm, std::vector<int> regionIds) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    // A reader of the log (and the journeys) sees what the user was asked.
    LOG(INFO) << "queue join refused while queued: asking " << textKey;
    box->setMessage(Utils::getString(textKey));
    box->addButton(Utils::getString("common_cancel"), false);
    box->addButton(
        Utils::getString(confirm),
        [box, regionIds](cocos2d::Ref*) {
            leaveAndJoinAgain(regionIds);
            closeAfterThisHandler(box);
        },
        true);
    box->show();
}

// The refused join (last) is set against the one already queued (held). Both game and mode must
// match to count as the same wait; the same game in another mode leads to a question.
void onStillQueued(const Tarnix::GlsRunningGames& games) {
    std::vector<int> regionIds;
    for (const Tarnix::GlsQueueEntry& entry : games.queue.queues) regionIds.push_back(entry.regionId);
    const Tarnix::GlsQueueJoinInfo& held = games.queue.request;
    const GLS::JoinQueueParam last = GLS::getInstance()->getLastJoin();
    if (last.gameId == held.gameId && last.gameMode == held.gameMode) {
        // Already waiting for this very game: back to its queue.
        ui_thread::dispatch(kGameQueueSceneExitEvent);
        if (held.gameMode < kArenaMode) {
            if (GameQueueScene* queue = GameQueueScene::create()) cocos2d::Director::getInstance()->pushScene(queue);
        }
        return;
    }
    // Modes 1 and 2 give the plain requeue question; as soon as one side is 5, as with held 1 and
    // last 5, the arena wording is used.
    if (held.gameMode < kArenaMode && last.gameMode < kArenaMode) {
        askToRequeue("gls_requeue_tips", "common_sure", regionIds);
    } else {
        askToRequeue("arnea_start_game_inqueue_tips1", "game_queue_game_leave_queue", regionIds);
    }
}

void onStillInArenaQueue(const Tarnix::GlsRunningGames& games) {
    std::vector<int> serverIds;
    // Arena waits are listed under matches, not queues. Their server ids go to leaveQueue in the
    // place of region ids if the user agrees to leave.
    for (const Tarnix::GlsMatchEntry& entry : games.queue.matches) serverIds.push_back(entry.arenaServerId);
    const Tarnix::GlsQueueJoinInfo& held = games.queue.request;
    const GLS::JoinQueueParam last = GLS::getInstance()->getLastJoin();
    if (last.gameId == held.gameId && last.gameMode == kArenaMode) {
        // The dialog gets the first server's id and the number of matches: entries 7, 8 and 9 give
        // 7 and 3.
        if (ArenaWaitDialog* wait = ArenaWaitDialog::create(serverIds.front(), static_cast<int>(serverIds.size()),
                                                            held.shortGameName)) {
            wait->show();
        }
        return;
    }
    askToRequeue("arnea_start_game_inqueue_tips2", "arean_quit_queue", serverIds);
}

// The start the join record holds, for the speed test's restart.
GLS::JoinQueueParam heldJoin(const Tarnix::GlsQueueJoinInfo& held) {
    GLS::JoinQueueParam join;
    // The record calls these regionIds, a join calls them serverIds; the other fields keep their
    // names.
    join.serverIds = held.regionIds;
    join.gameId = held.gameId;
    join.singlePackId = held.singlePackId;
    join.gameMode = held.gameMode;
    join.gamePayment = held.gamePayment;
    join.inputDevice = held.inputDevice;
    join.saveId = held.saveId;
    join.serialId = held.serialId;
    join.extraFlag = held.extraFlag;
    join.text1 = held.text1;
    join.text2 = held.text2;
    join.fightGameId = held.fightGameId;
    join.text3 = held.text3;
    join.number = held.number;
    join.modId = held.modId;
    return join;
}

void showJoinError(int code, const std::string& message, const Tarnix::GlsQueueJoinInfo& held) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    const bool arena = held.gameMode == kArenaMode;
    // An arena join never gets the speed test button, whatever the code. Outside the arena both
    // codes get it, but only 101290002 replaces the general error text; 101290001 still shows code
    // and message.
    const bool speedTest = !arena && (code == kSpeedTestAdvised || code == kSpeedTestFirst);
    if (arena) {
        box->setMessage(Utils::formatLocalized("gls_join_arenaqueue_error", code, message));
    } else if (code == kSpeedTestFirst) {
        box->setMessage(Utils::getString("gls_speed_test_first"));
    } else {
        box->setMessage(Utils::formatLocalized("gls_join_queue_error", code, message));
    }
    if (speedTest) {
        box->addButton(Utils::getString("common_cancel"), false);
        // Copied now, because held may be a temporary of the caller that is gone by the time the
        // button is pressed.
        const GLS::JoinQueueParam interrupted = heldJoin(held);
        box->addButton(
            Utils::getString("gls_goto_speed_test"),
            [box, interrupted](cocos2d::Ref*) { start_prompts::showSpeedTestPrompt(interrupted, box); }, true);
    } else {
        // Left without a button the user could not close it.
        box->addButton(Utils::getString("common_sure"), true);
        box->setDismissOnTouchOutside(false);
        box->setBackKeys({ZervaScene::kKeyB});
    }
    box->show();
}

} // namespace

void showBanNotice(const std::string& message, int appealType) {
    BanTipDialog* ban = BanTipDialog::create(message);
    if (!ban) return;
    ban->setTitle(Utils::getString("welcome_game_ban_title"));
    ban->addButton(Utils::getString("common_sure"), false);
    ban->addButton(
        Utils::getString("welcome_appeal"),
        [ban, appealType](cocos2d::Ref*) {
            // The notice closes even when no appeal form could be made.
            if (BanAppealDialog* appeal = BanAppealDialog::create(std::to_string(MyUser::getAccountId()), appealType)) {
                appeal->show();
            }
            closeAfterThisHandler(ban);
        },
        false);
    ban->show();
}

void onQueueJoinRefused(int code, const std::string& message, const Tarnix::GlsRunningGames* games) {
    LOG(WARNING) << "queue join refused: " << code << " " << message << ", running games answer "
                 << (games ? games->result : -1);
    // The order matters: a banned account that is still queued gets the queue handling, not the
    // ban notice. The codes count only when no queue, arena wait or running game was found, or
    // when there is no answer at all.
    if (games && isQueued(games)) {
        onStillQueued(*games);
    } else if (games && isInArenaQueue(games)) {
        onStillInArenaQueue(*games);
    } else if (games && (hasRunningGame(games) || hasRunningBattleGame(games))) {
        // Does nothing further when a resume is already under way, so repeated refusals do not
        // start a second chain.
        resumeRunningGame(*games);
    } else if (code == kAccountBanned) {
        showBanNotice(message, BanAppealDialog::kQueueGameBan);
    } else if (code == kNinjaTokensNeeded) {
        offerNinjaTokens();
    } else {
        // Without an answer an empty record stands in, and it lives until the call returns.
        showJoinError(code, message, games ? games->queue.request : Tarnix::GlsQueueJoinInfo());
    }
}
