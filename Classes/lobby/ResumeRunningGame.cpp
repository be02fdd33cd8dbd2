/*
 * Brings the account back into a game that runs or is watched. Each entry point builds a chain of
 * items around a parameter object: the getter answers what an item asks for, the setter collects
 * the results, and the startup key at the end opens the game scene. The variants differ in what is
 * already known: the full chain fetches the game record, another starts from a record in hand, and
 * the last asks the lobby first and falls back to the last save.
 */
#include "lobby/ResumeRunningGame.h"

#include <glog/logging.h>

#include "api/social/HevcCheck.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "lobby/GLS.h"
#include "lobby/GamePrecedeBattlePlayerPositionItem.h"
#include "lobby/GamePrecedeGameControlImageItem.h"
#include "lobby/GamePrecedeGameInfoItem.h"
#include "lobby/GamePrecedeGameSaveItem.h"
#include "lobby/GamePrecedeRunningGamesItem.h"
#include "lobby/GamePrecedeStartupGameItem.h"
#include "lobby/GameSceneParam.h"
#include "lobby/GameStartResults.h"
#include "lobby/PrecedeList.h"
#include "lobby/PrecedeParam.h"
#include "lobby/RunningGames.h"
#include "lobby/WaitingRequests.h"

namespace {

constexpr int kArenaMode = 5;

void postToUi(std::function<void()> task) {
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(std::move(task));
}

// The server the game scene connects to: the running game's assignment, or
// the watched game's server when nothing of the account's own runs.
void setServer(GameSceneParam* record, const Tarnix::GlsRunningGames& games) {
    if (games.playing.gameId > 0) {
        record->setGsInfo(games.playing);
    } else {
        record->setObservableGame(games.watching);
        record->setObserveGsInfo(games.watchServer);
    }
}

// The H.265 check of the running game's server, then the game scene.
void openAfterHevcCheck(const GameSceneParam& record, const Tarnix::GlsRunningGames& games) {
    ptc::HevcCheck::Start start;
    start.gameId = resumedGameId(games);
    start.regionId = games.playing.regionId;
    start.gameMode = static_cast<int>(games.playing.gameMode);
    start.gamePayment = games.playing.playKind;
    start.gsId = games.playing.roomId;
    // The continuation holds a copy of the record as filled so far, because the check may finish
    // after the chain and its parameter object are gone.
    ptc::HevcCheck::run(start, [copy = GameSceneParam(record)] { openGameScene(copy); });
}

// The chain that fills a start record from the lobby's record and opens the
// game scene. `runningGamesItem` adds the lobby's second word between the
// game record and the save (the resume of an idle client).
void startResumeChain(const Tarnix::GlsRunningGames& games, bool runningGamesItem, bool saveItem) {
    const int gameId = resumedGameId(games);
    // The watch flag is added only if the lobby's record holds a watched game; otherwise the item
    // is asked for the own game alone.
    const int runningFlags = GamePrecedeRunningGamesItem::kGameRequired +
                             (hasWatchedGame(&games) ? GamePrecedeRunningGamesItem::kWatchCounts : 0);
    auto getter = [gameId, runningFlags](GameSceneParam* record, const std::string& key) {
        if (key == precede::kGameInfo || key == precede::kGameSave || key == precede::kBattlePlayerPosition) {
            return cocos2d::Value(gameId);
        }
        if (key == precede::kRunningGames) return cocos2d::Value(runningFlags);
        // Read from the record when the item asks, not when the chain is built: by then the game
        // record item, which is first in the list, has had its turn.
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        return cocos2d::Value();
    };
    auto setter = [games](GameSceneParam* record, const std::string& key, void* data) {
        if (key == precede::kStart) {
            // The start key comes before any item, so the server is in the record before the first
            // result arrives.
            setServer(record, games);
        } else if (key == precede::kStartupGame) {
            // Caught here because storeGameStartResult() would open the scene for this key at
            // once, without the H.265 check.
            openAfterHevcCheck(*record, games);
        } else {
            // Keys unknown to it, such as the running-games result or the end of the run, change
            // nothing, so its answer can be ignored.
            storeGameStartResult(record, key, data);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    // The items run in the order they are added. The startup item must stay last, since it opens
    // the scene with whatever the record holds by then.
    list->add(GamePrecedeGameInfoItem::create());
    if (runningGamesItem) list->add(GamePrecedeRunningGamesItem::create());
    if (saveItem) list->add(GamePrecedeGameSaveItem::create());
    if (games.playing.gameMode == kArenaMode) list->add(GamePrecedeBattlePlayerPositionItem::create());
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}

bool showsSomethingToResume(const Tarnix::GlsRunningGames& games) {
    return GLS::isPlaying(&games) || GLS::isPlayingArena(&games) || GLS::isWatching(&games);
}

}  // namespace

// With an own game 12 and a watched game 40 the answer is 12; with own id 0 it is 40.
int resumedGameId(const Tarnix::GlsRunningGames& games) {
    return games.playing.gameId > 0 ? games.playing.gameId : games.watching.game.gameId;
}

void resumeRunningGame(const Tarnix::GlsRunningGames& games) {
    LOG(INFO) << "resumeRunningGame: game " << games.playing.gameId << ", watch " << games.watching.id;
    // Asks the lobby once more and fetches the saves whatever save id the given record shows.
    startResumeChain(games, true, true);
}

// The game record is already in hand, so the list holds nothing but the startup item. Record and
// server are both stored at the start key, and the scene opens without the H.265 check of the
// longer chain.
void continueRunningGame(const Tarnix::GlsRunningGames& games, const ptc::get_gameinfo::response& gameInfo) {
    auto getter = [](GameSceneParam*, const std::string&) { return cocos2d::Value(); };
    auto setter = [games, gameInfo](GameSceneParam* record, const std::string& key, void*) {
        if (key == precede::kStart) {
            record->setGameInfo(gameInfo);
            setServer(record, games);
        } else if (key == precede::kStartupGame) {
            openGameScene(*record);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    list->add(GamePrecedeStartupGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}

// Runs a chain of one item that asks the lobby what is running. The parameter object's int is not
// used; the result goes straight from the setter to one of two ways on. If the item reports no
// success, neither is taken and the callback is not called.
void resumeOrRequestLastSave(int gameId, int serialId, cocos2d::Node*,
                             std::function<void(ptc::get_last_save::serial)> onLastSave) {
    auto getter = [](int*, const std::string& key) {
        return key == precede::kRunningGames ? cocos2d::Value(0) : cocos2d::Value();
    };
    auto setter = [gameId, serialId, onLastSave](int*, const std::string& key, void* data) {
        if (key != precede::kRunningGames || !data) return;
        // Copied at once, because the data lives only during this call while the posted tasks run
        // later.
        const Tarnix::GlsRunningGames games = *static_cast<const Tarnix::GlsRunningGames*>(data);
        // The item may report from the chain's worker: both ways go on on
        // the UI thread.
        if (showsSomethingToResume(games)) {
            // The lobby has just answered, so the second running-games query is left out, and the
            // save item joins only for a save id above 0.
            postToUi([games] { startResumeChain(games, false, games.playing.saveId > 0); });
        } else {
            postToUi([gameId, serialId, onLastSave] { requestLastSave(gameId, serialId, onLastSave); });
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<int>::create(getter, setter));
    list->add(GamePrecedeRunningGamesItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}
