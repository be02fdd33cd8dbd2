/*
 * Starts the watch of another player's game by building a chain of pre-start items and the
 * callbacks that serve them. Games that cannot be watched are turned away before a chain exists.
 * The getter answers the items from copies of the game and the name, and the setter collects the
 * results in the start record, from which the startup item opens the scene. A player name adds two
 * items to the chain.
 */
#include "start/ObverseWatch.h"

#include <glog/logging.h>

#include "battle/ObverseGameList.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeGameSaveItem.h"
#include "start/GamePrecedeObserveGameTipsItem.h"
#include "start/GamePrecedeRequestObseverItem.h"
#include "start/GamePrecedeRunningGamesItem.h"
#include "start/GamePrecedeServerSpeedItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "start/GameStartResults.h"
#include "start/PrecedeList.h"
#include "ui/ToastManager.h"

namespace {

// The running-games item's option bits for watching.
constexpr int kRunningGamesWatch = 3;

}  // namespace

void startWatchChain(const ObservableGame& game, const std::optional<std::string>& playerName) {
    // An id below 1 ends the call silently, while a full game gets a toast; neither case builds a
    // chain.
    if (game.game.gameId < 1) return;
    if (ObverseGameItem::isFull(game)) {
        ToastManager::showKey("obverselist_game_full");
        return;
    }
    // The chain asks on its worker: the name is a copy taken now.
    auto watchChainGetter = [game, playerName](GameSceneParam* record, std::string key) -> cocos2d::Value {
        if (key == precede::kGameInfo || key == precede::kGameSave) return cocos2d::Value(game.game.gameId);
        if (key == precede::kRunningGames) return cocos2d::Value(kRunningGamesWatch);
        if (key == precede::kServerSpeed) return cocos2d::Value(game.regionId);
        if (key == precede::kObserveGameTips) return cocos2d::Value(playerName.value_or(std::string()));
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        if (key == precede::kRequestObserver) {
            // The entries carry no names, so their order is fixed: the watched game's own id at 0,
            // the game id at 1.
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(game.id), cocos2d::Value(game.game.gameId)});
        }
        return cocos2d::Value();
    };
    auto watchChainSetter = [game](GameSceneParam* record, std::string key, void* data) {
        if (key == precede::kStart) {
            record->setObservableGame(game);
        } else if (key == precede::kRequestObserver && data) {
            // A report without data skips this branch and reaches storeGameStartResult, which
            // returns false and leaves the record as it was.
            record->setObserveGsInfo(static_cast<Tarnix::GlsObserveGameResult*>(data)->gsInfo);
        } else {
            storeGameStartResult(record, key, data);
        }
    };
    PrecedeList* chain =
        PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(watchChainGetter, watchChainSetter));
    if (!chain) return;
    chain->add(GamePrecedeGameInfoItem::create());
    chain->add(GamePrecedeRunningGamesItem::create());
    // Presence of the name decides, not its content: an empty string still counts as a named
    // player.
    if (playerName) chain->add(GamePrecedeServerSpeedItem::create());
    // Its answer supplies the server info, so it has to stand ahead of the startup item, which
    // opens the scene with the record as filled by then.
    chain->add(GamePrecedeRequestObseverItem::create());
    chain->add(GamePrecedeGameSaveItem::create());
    if (playerName) chain->add(GamePrecedeObserveGameTipsItem::create());
    chain->add(GamePrecedeGameControlImageItem::create());
    chain->add(GamePrecedeStartupGameItem::create());
    LOG(INFO) << "watching game " << game.id << " of game " << game.game.gameId;
    chain->start(PrecedeList::kWithWaitingDialog);
}
