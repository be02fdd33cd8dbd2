// The free game of the detail page: its entry's press, the offer with its
// rules, the claim, and the rewarded video this platform does not play.
//
// The offer's dialog lies on the running scene and may be answered after
// the page has gone: it reaches the page only through its liveness share.
#include "detail/GameDetailLayer.h"

#include <glog/logging.h>

#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "ui/AdvertQueue.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

namespace {

// Leads a press on the free-game entry either to the video request, for a pointer press, or to the
// offer dialog, whose claim button sends the request. A successful claim ends in loadGameInfo,
// which brings the page up to date. The video callbacks join the same path: an award claims
// directly, and a missing video falls back to the offer.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

// 94 counts presses on the entry, refused ones included; 93 counts claims the server accepted.
constexpr int kActionFreeGame = 94;
constexpr int kActionFreeGameClaimed = 93;
constexpr int kVideoKindFreeGame = 2;

// This platform plays no rewarded videos: the advert request says so.
void playRewardedVideo(int kind, int gameId) {
    LOG(INFO) << "rewarded video " << kind << " for game " << gameId << " is not supported here";
    requestVideoAdvert(kind, -1, gameId);
}

}  // namespace

void GameDetailLayer::onIdleBtn(cocos2d::Ref*) {
    Utils::reportAction(kActionFreeGame, "");
    // The same order and limit as the lock messages of the other buttons: level first, then an
    // action of at least 3.
    if (MyUser::getLevel() < game.level()) {
        ToastManager::showText(Utils::format(Utils::getString("gameinfo_level_less_tips").c_str(), game.level()));
        return;
    }
    if (game.action() <= 2) {
        ToastManager::showKey("gameinfo_group_no_permission_tips");
        return;
    }
    if (idleTouched) {
        // A pointer press: the offer is a rewarded video.
        idleTouched = false;
        playRewardedVideo(kVideoKindFreeGame, game.game_id());
        return;
    }
    showFreeGameOffer();
}

void GameDetailLayer::showFreeGameOffer() {
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(game.free_msg());
    // Copied so that the rules button does not need the page's record.
    const std::string rules = game.free_rules();
    box->addButton(
        Utils::getString("gameinfo_idle_rule_lab"),
        [rules, box](cocos2d::Ref*) {
            const auto& makeWebPage = detailHooks().makeWebPage;
            push(makeWebPage ? makeWebPage(rules) : nullptr);
            closeAfterThisHandler(box);
        },
        false);
    const std::shared_ptr<GameDetailLayer*> page = liveness;
    box->addButton(
        Utils::getString("gameinfo_idel_get_game_lab"),
        [page, box](cocos2d::Ref*) {
            // If the page has gone, the press just closes the box and nothing is claimed.
            if (*page) (*page)->requestFreeGame();
            closeAfterThisHandler(box);
        },
        true);
    box->show();
}

void GameDetailLayer::requestFreeGame() {
    ptc::GetIdleGame::request request;
    fillRequestIdentity(request, "GameList", "get_free_game");
    request.set_gameid(game.game_id());
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetIdleGame::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            ToastManager::showText(response->msg());
            Utils::reportAction(kActionFreeGameClaimed, "");
            // The record is not edited here, unlike after a favourites answer.
            loadGameInfo();
        },
        kRequestErrorToast, this, this);
}

void GameDetailLayer::onEncourageVideoRules(int kind) {
    // Kinds 1 and 2 get the video question; any other value, such as 0 or 3, gets the ordinary
    // offer.
    if (kind != 1 && kind != 2) {
        showFreeGameOffer();
        return;
    }
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(Utils::getString("gameinfo_idel_video_ad_tips"));
    box->addButton(Utils::getString("common_cancel"), false);
    // Taken now so that the handler holds a plain number and not the page.
    const int gameForVideo = game.game_id();
    box->addButton(
        Utils::getString("gameinfo_idel_video_ad_play"),
        [kind, gameForVideo, box](cocos2d::Ref*) {
            LOG(INFO) << "rewarded video " << kind << " for game " << gameForVideo << " is not supported here";
            closeAfterThisHandler(box);
        },
        true);
    box->show();
}

// Claims without another dialog, and only while the entry is on show.
void GameDetailLayer::onVideoAdAward() {
    if (idleBtn && idleBtn->isVisible()) requestFreeGame();
}

// Without a video the user can still claim through the offer.
void GameDetailLayer::onNoVideoAd() {
    if (idleBtn && idleBtn->isVisible()) showFreeGameOffer();
}
