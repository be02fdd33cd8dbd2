// The press flows of the detail page's buttons and the page's answers to
// the free-game and pending-start events. The start, purchase, saves and
// free-game flows fill these in; until then a press is only logged.
#include "detail/GameDetailLayer.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "saves/SaveScene.h"

namespace {

void notYet(const char* flow, int gameId) { LOG(INFO) << "game detail " << gameId << ": " << flow << " is not available yet"; }

}  // namespace

void GameDetailLayer::onStartBtn(cocos2d::Ref*) { notYet("the start", gameId); }
void GameDetailLayer::onBuyTimeBtn(cocos2d::Ref*) { notYet("the purchase", gameId); }
void GameDetailLayer::onMultiPlayBtn(cocos2d::Ref*) { notYet("playing with others", gameId); }
// The game's saves; a game with serials on sale opens the save market
// instead, once it is there.
void GameDetailLayer::onSaveBtn(cocos2d::Ref*) {
    if (game.onsale_save_count() >= 1) {
        notYet("the save market", gameId);
        return;
    }
    if (SaveScene* page = SaveScene::create(gameId, game)) cocos2d::Director::getInstance()->pushScene(page);
}
void GameDetailLayer::onFavoritesBtn(cocos2d::Ref*) { notYet("the favourites", gameId); }
void GameDetailLayer::onIdleBtn(cocos2d::Ref*) { notYet("the free game", gameId); }
void GameDetailLayer::onDlcBtn(cocos2d::Ref*) { notYet("the save market", gameId); }
void GameDetailLayer::onPluginBtn(cocos2d::Ref*) { notYet("the plug-in notice", gameId); }
void GameDetailLayer::onSteamBtn(cocos2d::Ref*) { notYet("the Steam binding", gameId); }
void GameDetailLayer::onEncourageVideoRules() { notYet("the rewarded video rules", gameId); }
void GameDetailLayer::onVideoAdAward() { notYet("the rewarded video award", gameId); }
void GameDetailLayer::onNoVideoAd() { notYet("the rewarded video", gameId); }
void GameDetailLayer::resumePendingStart() { notYet("the pending start", gameId); }
