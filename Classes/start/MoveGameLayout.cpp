/*
 * Builds the stop-or-receive content and turns its buttons into dialog events. Stopping dispatches
 * its event at once, while receiving first looks for the game's region in the local region list
 * and asks the web API only when it is not there. A measured region leads to the continue event,
 * an unmeasured one to a notice that offers a speed test. The choice is dispatched before the
 * dismiss event, and a failed transfer dispatches neither.
 */
#include "start/MoveGameLayout.h"

#include <glog/logging.h>

#include <new>
#include <vector>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "start/DialogMoveGame.h"
#include "ui/DialogClose.h"
#include "ui/DialogMessage.h"
#include "ui/LayoutButtons.h"
#include "ui/UIText.h"

namespace {

constexpr int kReceiveAction = 173;
constexpr int kStopAction = 174;

}  // namespace

bool isRegionMeasured(const ptc::Region& region) {
    // Zero is a valid measurement: kbps 0 with ping 0 passes, while kbps 5000 with ping -1 fails,
    // because both values must be non-negative.
    return region.last_speed_test().kbps() >= 0 && region.last_speed_test().ping() >= 0;
}

// The button's handler keeps the region by value: it runs after this function has returned, when
// the caller's reference, which in onRegionInfo points into the response, may no longer be valid.
void showNoSpeedNotice(const ptc::Region& region) {
    auto* notice = DialogMessage::create(nullptr);
    if (!notice) return;
    notice->setMessage(Utils::formatLocalized("gls_move_game_no_kbps", region.name()));
    notice->addButton(Utils::getString("common_cancel"), false);
    notice->addButton(
        Utils::getString("gls_goto_speed_test"),
        [notice, region](cocos2d::Ref*) {
            // The notice gives way to the test (at the end of this click).
            closeAfterThisHandler(notice);
            SpeedSingleTestDialog* test = SpeedSingleTestDialog::create(region, nullptr);
            if (!test) return;
            // The test dialog closes after its own handlers have returned.
            test->setFirstButton(Utils::getString("common_cancel"), [test](ptc::Region*, SpeedTest::SpeedTestResult) { closeAfterThisHandler(test); });
            test->setSecondButton(Utils::getString("common_complete"), [test](ptc::Region*, SpeedTest::SpeedTestResult) { closeAfterThisHandler(test); });
            test->setStopCallback([test] { closeAfterThisHandler(test); });
            test->show();
        },
        true);
    notice->show();
}

MoveGameLayout* MoveGameLayout::create(const Tarnix::GlsRunningGames& games, const std::string& name) {
    return createNode<MoveGameLayout>(games, name);
}

bool MoveGameLayout::init() {
    if (!initContent()) return false;

    auto* tips = cocos2d::ui::Text::create(
        Utils::formatLocalized("gls_move_game_tips", gameName), "", 36);
    if (tips) {
        tips->setTag(2);
        // Without this the text would take the size of its rendered string, and the centring below
        // would have no fixed box to work in.
        tips->ignoreContentAdaptWithSize(false);
        // With the left offset of 50 the box leaves 50 free on the right as well (50 + 756 + 50 =
        // 856). Its top edge lies at 185 + 275 = 460, which is 40 below the content's top.
        tips->setContentSize(cocos2d::Size(756, 275));
        tips->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        tips->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
        tips->setAnchorPoint({0, 0});
        tips->setPosition({50, 185});
        addChild(tips);
    }

    LayoutButtons* buttons = LayoutButtons::create();
    if (buttons) {
        buttons->setContentSize(cocos2d::Size(contentWidth, -1));
        buttons->setAnchorPoint({0, 0});
        buttons->setPosition({0, 60});
        if (GLS::isPlayingArena(&runningGames)) {
            // An arena battle cannot be stopped from here.
            buttons->addButton(
                Utils::getString("common_cancel"),
                [](cocos2d::Ref*) { ui_thread::dispatch(DialogMoveGame::kDismissEvent); }, false);
        } else {
            buttons->addButton(
                Utils::getString("gls_move_game_stop_game"), [this](cocos2d::Ref* sender) { onStop(sender); }, false);
        }
        buttons->addButton(
            Utils::getString("gls_move_game_receive"), [this](cocos2d::Ref* sender) { onReceive(sender); }, true);
        addChild(buttons);
    }
    return true;
}

void MoveGameLayout::onStop(cocos2d::Ref*) {
    Utils::reportAction(kStopAction, "");
    ui_thread::dispatch(DialogMoveGame::kStopGameEvent);
    ui_thread::dispatch(DialogMoveGame::kDismissEvent);
}

int MoveGameLayout::askedRegionId() const {
    // A game being played outranks a watched one. With playing region 3 and watching region 5, a
    // playing account yields 3 and one that only watches yields 5; an account in neither state
    // falls back to the playing field.
    if (GLS::isPlaying(&runningGames) || GLS::isPlayingArena(&runningGames)) return runningGames.playing.regionId;
    if (GLS::isWatching(&runningGames)) return runningGames.watching.regionId;
    return runningGames.playing.regionId;
}

void MoveGameLayout::onReceive(cocos2d::Ref*) {
    Utils::reportAction(kReceiveAction, "");
    // A local copy of the list, so nothing that the dispatches in the loop set off can disturb the
    // iteration.
    const std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    bool found = false;
    // Every matching region counts: the running game's and the watched one's.
    for (const ptc::Region& region : regions) {
        // Matching either id is enough: with playing region 3 and watching region 5, regions 3 and
        // 5 are both handled and region 4 is skipped.
        if (region.id() != runningGames.playing.regionId && region.id() != runningGames.watching.regionId) continue;
        found = true;
        if (isRegionMeasured(region)) {
            ui_thread::dispatch(DialogMoveGame::kContinueGameEvent);
        } else {
            showNoSpeedNotice(region);
        }
    }
    // A listed region settles the matter without a request, even when it only led to the notice;
    // the notice then stands on its own after the dismiss event.
    if (found) {
        ui_thread::dispatch(DialogMoveGame::kDismissEvent);
        return;
    }

    ptc::GetRegionInfo::request request;
    fillRequestIdentity(request, "Client", "query_region_info");
    // Reached only when neither id is in the local list, so the request has to name a single
    // region.
    request.set_regionid(askedRegionId());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetRegionInfo::response* response) { onRegionInfo(code, response); },
        kRequestErrorToast, this, this);
}

void MoveGameLayout::onRegionInfo(int code, ptc::GetRegionInfo::response* response) {
    // A transfer failure leaves the dialog open (its toast says why).
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        // A refused answer carries no region: its toast says why, and the
        // move is not made.
        LOG(INFO) << "region info refused: " << response->ret();
    } else if (isRegionMeasured(response->data())) {
        ui_thread::dispatch(DialogMoveGame::kContinueGameEvent);
    } else {
        showNoSpeedNotice(response->data());
    }
    // Shared by the refused, measured and unmeasured answers; only the transfer failure above
    // returns before it.
    ui_thread::dispatch(DialogMoveGame::kDismissEvent);
}
