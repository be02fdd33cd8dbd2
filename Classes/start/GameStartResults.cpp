/*
 * Feeds the results of a pre-start chain into one start record and opens the game scene from it.
 * The chain asks a getter for an item's input and hands results to a setter; the setters here
 * handle the start key themselves and pass other results to storeGameStartResult. When the startup
 * key arrives, openGameScene copies the record and goes on in the UI thread. All items of a chain
 * work on the same record, so those that fill it are added ahead of the startup item.
 */
#include "start/GameStartResults.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "game/GameScene.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeGameSaveItem.h"
#include "start/GamePrecedeRunningGamesItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "start/PrecedeList.h"

bool storeGameStartResult(GameSceneParam* record, const std::string& key, void* data) {
    // Tested ahead of the null check because this key needs no data: behind it, a startup report
    // without data would return false and no scene would open.
    if (key == precede::kStartupGame) {
        openGameScene(*record);
        return true;
    }
    if (!data) return false;
    if (key == precede::kGameInfo) {
        // A void pointer carries no type, so the key alone picks the cast. Whoever reports under a
        // key must pass exactly the record type of its branch, or the cast reads the wrong layout.
        record->setGameInfo(*static_cast<ptc::get_gameinfo::response*>(data));
    } else if (key == precede::kGameSave) {
        record->setSerialList(*static_cast<ptc::get_my_serial_list::response*>(data));
    } else if (key == precede::kBattlePlayerPosition) {
        record->setBattlePosition(*static_cast<ptc::GameBattleHeadPosition::response*>(data));
    } else if (key == precede::kCPUScoreTest) {
        record->setCpuScoreAdvice(*static_cast<CpuScoreAdvice*>(data));
    } else {
        return false;
    }
    return true;
}

void openGameScene(const GameSceneParam& record) {
    // The chain may report from its worker; the copy crosses to the UI thread.
    ui_thread::post([copy = GameSceneParam(record)] {
        GameScene* scene = GameScene::create(copy);
        if (!scene) {
            LOG(ERROR) << "the game scene could not be made";
            return;
        }
        // The running scene stays on the director's stack below the game, so popping the game
        // scene returns to it.
        cocos2d::Director::getInstance()->pushScene(scene);
    });
}

void watchGameFullScreen(const Tarnix::GlsObservableGameList::ObservableGame& game,
                         const Tarnix::GlsObserveGameResult::ObserveGsInfo& where, RunningGamesCheck check) {
    // A watched game counts as a running one, but not the watch of this very
    // game, which the finder has asked the lobby for already.
    constexpr int kRunningGamesFlags =
        GamePrecedeRunningGamesItem::kWatchCounts | GamePrecedeRunningGamesItem::kOwnWatchRequested;
    using Helper = PrecedeParamHelper<GameSceneParam>;
    auto* param = Helper::create(
        [game](GameSceneParam* record, std::string key) -> cocos2d::Value {
            if (key == precede::kGameInfo) return cocos2d::Value(game.game.gameId);
            if (key == precede::kRunningGames) return cocos2d::Value(kRunningGamesFlags);
            // Read from the record when the item asks, not when the chain is built, so it reflects
            // what earlier results have stored.
            if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
            if (key == precede::kRequestObserver) {
                return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(game.id), cocos2d::Value(game.game.gameId)});
            }
            return cocos2d::Value();
        },
        [game, where](GameSceneParam* record, std::string key, void* data) {
            if (key == precede::kStart) {
                record->setObservableGame(game);
                record->setObserveGsInfo(where);
                return;
            }
            // Results under other keys are dropped. The server info needs no later result, since
            // `where` went into the record at the start key.
            if (key == precede::kGameInfo || key == precede::kStartupGame) storeGameStartResult(record, key, data);
        });
    PrecedeList* chain = PrecedeList::create(param);
    if (!chain) return;
    if (check == RunningGamesCheck::First) chain->add(GamePrecedeRunningGamesItem::create());
    chain->add(GamePrecedeGameInfoItem::create());
    chain->add(GamePrecedeGameControlImageItem::create());
    chain->add(GamePrecedeStartupGameItem::create());
    chain->start(PrecedeList::kWithWaitingDialog);
}

void startDirectGame(const Tarnix::GlsConnectGSInfo& server) {
    auto getter = [server](GameSceneParam* record, const std::string& key) {
        // The one game id of the server record answers both questions: which game to describe and
        // whose saves to list.
        if (key == precede::kGameInfo || key == precede::kGameSave) return cocos2d::Value(server.gameId);
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        return cocos2d::Value();
    };
    auto setter = [server](GameSceneParam* record, const std::string& key, void* data) {
        if (key == precede::kStart) {
            record->setGsInfo(server);
            return;
        }
        storeGameStartResult(record, key, data);
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    list->add(GamePrecedeGameInfoItem::create());
    list->add(GamePrecedeGameSaveItem::create());
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}
