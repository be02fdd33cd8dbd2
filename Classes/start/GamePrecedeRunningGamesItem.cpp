#include "start/GamePrecedeRunningGamesItem.h"

#include <memory>
#include <string>

#include "api/CallPipeline.h"
#include "api/records/calls_catalogue.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "start/DialogMoveGame.h"
#include "start/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"
#include "start/ResumeRunningGame.h"
#include "lobby/RunningGames.h"
#include "net/HttpResponseCache.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace {

// The game record could not be had: the transfer's code, or -5 for an
// answer that is no good.
constexpr int kBadAnswer = -5;

// The chain's waiting dialog, only while the item has not reported.
void setWaitingVisible(DialogWaiting* waiting, bool visible) {
    if (waiting) waiting->setVisible(visible);
}

void toastHttpError(int code) {
    precede::toastOnUiThread([code] { return httpFailureText(code); });
}

// UI thread: refreshes a move-game dialog already up, else opens one whose
// answer ends the chain (and, to continue the game, starts its own).
void showMoveGame(PrecedeListItem::Reporter report, DialogWaiting* waiting, const Tarnix::GlsRunningGames& games,
                  const ptc::get_gameinfo::response& gameInfo) {
    const std::string name = gameInfo.game().game_name();
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (auto* open = scene ? dynamic_cast<DialogMoveGame*>(scene->getChildByTag(DialogMoveGame::kTag)) : nullptr) {
        open->setRunningGames(&games, name);
        report(false);
        return;
    }
    DialogMoveGame* dialog = DialogMoveGame::create();
    if (!dialog) {
        report(false);
        return;
    }
    if (!report.isDone()) setWaitingVisible(waiting, false);
    dialog->setTag(DialogMoveGame::kTag);
    dialog->setResultCallback([report, waiting, games, gameInfo](DialogMoveGame::MoveGameResult result) {
        if (!report.isDone()) setWaitingVisible(waiting, true);
        report(false);
        if (result == DialogMoveGame::CONTINUE_GAME) continueRunningGame(games, gameInfo);
    });
    dialog->show();
    dialog->setRunningGames(&games, name);
}

}  // namespace

void GamePrecedeRunningGamesItem::Do(PrecedeParam* param) {
    const int flags = param->get(kKey).asInt();

    Tarnix::GlsRunningGames games;
    const bool answered = precede::waitForLobby<Tarnix::GlsRunningGames>(
        [] { return GLS::getInstance()->requestRunningGame(); },
        [](GLSEventData* event, Tarnix::GlsRunningGames& out) {
            if (event->code != Tarnix::GlsEvent_RunningGames || !event->data) return precede::LobbyEvent::Other;
            out = *static_cast<const Tarnix::GlsRunningGames*>(event->data);
            return precede::LobbyEvent::Answer;
        },
        games);
    if (!answered) {
        report(false);
        return;
    }

    const bool playing = hasRunningGame(&games) || hasRunningBattleGame(&games);
    const bool ownWatch = (flags & kOwnWatchRequested) &&
                          games.watching.id == precede::intAt(param->get(precede::kRequestObserver), 0);
    const bool active = playing || ((flags & kWatchCounts) && hasWatchedGame(&games) && !ownWatch);
    if (!active) {
        if (flags & kGameRequired) {
            report(false);
        } else {
            report(true, &games);
        }
        return;
    }

    const int gameId = playing ? games.playing.gameId : games.watching.game.gameId;
    if (gameId <= 0) {
        // Nothing to fetch the record of, and nothing to continue.
        LOG(WARNING) << kKey << ": active game without a game id (" << gameId << ")";
        report(false);
        return;
    }

    PrecedeListItem::Reporter done = reporter();
    DialogWaiting* waiting = getWaitingDialog();
    // The identity is read on the UI thread, where the preferences live;
    // the cache may answer at once, so the dialog step is posted either way.
    ui_thread::post([done, waiting, games, gameId] {
        ptc::get_gameinfo::request request;
        fillRequestIdentity(request, ptc::get_gameinfo::kModule, "game_info");
        request.set_gameid(std::to_string(gameId));
        HttpResponseCache::getInstance()->get(
            request.url(), HttpResponseCache::newListenerId(),
            [done, waiting, games](int code, const std::string& body) {
                if (code != 0) {
                    toastHttpError(code);
                    done(false);
                    return;
                }
                ptc::get_gameinfo::response gameInfo;
                if (!ptc::call::parseBody(gameInfo, body) || gameInfo.ret() != 0) {
                    toastHttpError(kBadAnswer);
                    done(false);
                    return;
                }
                ui_thread::post([done, waiting, games, gameInfo] { showMoveGame(done, waiting, games, gameInfo); });
            });
    });
}
