#include "speedtest/SpeedIntelligentDialog.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "speedtest/SpeedTestEvents.h"
#include "speedtest/SpeedTestReport.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;

namespace {

constexpr int kOneKeyTestOpened = 63;
constexpr int kRegionChosen = 64;
const Vec2 kRetryButton(720, 140);
const cocos2d::Size kCountdownButton(350, 128);

void showFailure() {
    SpeedTestDialogFailure::show(Utils::getString("speed_intelligent_test"),
                                 Utils::getString("speed_intelligent_test_failure"));
}

// The result panel of a region: the message, its measured ping and bandwidth.
SpeedTestDialogSuccess* resultPanel(const std::string& message, const ptc::Region& best) {
    SpeedTestDialogSuccess* success = SpeedTestDialogSuccess::create();
    if (!success) return nullptr;
    success->setTitle(Utils::getString("speed_intelligent_test"));
    success->setMessage(message);
    success->setPing(best.last_speed_test().ping());
    success->setBandwidth(best.last_speed_test().kbps());
    return success;
}

std::string countdownTitle(int seconds) {
    return Utils::formatLocalized("speed_intelligent_test_success_and_start_btn_name", seconds);
}

}  // namespace

SpeedIntelligentDialog* SpeedIntelligentDialog::create(cocos2d::Node* parent, int kind) {
    return createNode<SpeedIntelligentDialog>(parent, kind);
}

bool SpeedIntelligentDialog::init() {
    if (!SpeedTestRunDialog::init()) return false;
    // The run ends at the end of the region under way.
    SpeedTestDialogContent* running =
        SpeedTestDialogContent::createRunning(Utils::getString("speed_intelligent_test"),
                                              Utils::getString("speed_intelligent_test_tips"), [this] {
                                                  *stopped = true;
                                                  test->stop();
                                              });
    if (!startRunning(running, [this] { runTest(); })) return false;
    Utils::reportAction(kOneKeyTestOpened, "");
    return true;
}

void SpeedIntelligentDialog::runTest() {
    // Its own copy: a region list that arrives meanwhile changes nothing here.
    regions = RegionManager::getInstance()->regions();
    const size_t count = std::min<size_t>(kMeasuredRegions, regions.size());
    SpeedTestDialogContent* shownPanel = panel;
    int bestIndex = -1;
    int bestKbps = -1;
    for (size_t i = 0; i < count; ++i) {
        if (*stopped) break;
        ptc::Region& region = regions[i];
        SpeedTestDialogContent::postStatus(panel, Utils::formatLocalized("speed_test_bandwidth_status", region.name()));
        const float done = static_cast<float>(i);
        const float total = static_cast<float>(count);
        const SpeedTest::SpeedTestResult result =
            SpeedTest::measure(*test, region, SpeedTest::kSingleBandwidth, [shownPanel, done, total](float p) {
                SpeedTestDialogContent::postProgress(shownPanel, (done + p) / total);
            });
        // A test cut short by the stop measured nothing worth keeping; the
        // region keeps its last real result.
        if (*stopped) break;
        // Also keeps the values in this copy, which the result shows.
        reportSpeedTestResult(&region, result.ping, result.kbps);
        // Equal bandwidths keep the earlier region.
        if (result.kbps > kEnoughKbps && (bestIndex < 0 || result.kbps > bestKbps)) {
            bestIndex = static_cast<int>(i);
            bestKbps = result.kbps;
        }
    }
    // Posted after the reports' stores, so the list is current when read.
    ui_thread::post([] { dispatchSpeedListUpdate(); });

    ptc::Region best;
    best.set_id(-1);
    if (bestIndex >= 0) best = regions[static_cast<size_t>(bestIndex)];
    const bool wasStopped = *stopped;
    if (wasStopped && kind != kKindLobbyJoin) return;
    // The result's buttons call this dialog's callback.
    ui_thread::post([this, best, wasStopped, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
        if (wasStopped) {
            showStoppedResult(best);
        } else {
            showResult(best);
        }
    });
}

void SpeedIntelligentDialog::keepChoice(const ptc::Region& best) {
    UserProfile::getInstance()->setAccountSelectServer(best.id(), true);
    Utils::reportAction(kRegionChosen,
                        Utils::format("ServerId=%d_Speed=%d", best.id(), best.last_speed_test().kbps()));
}

void SpeedIntelligentDialog::showResult(const ptc::Region& best) {
    if (best.id() < 0) {
        showFailure();
        return;
    }
    if (best.last_speed_test().kbps() < kEnoughForGameKbps) {
        // Good enough to be the server, not to promise a good game.
        UserProfile::getInstance()->setAccountSelectServer(best.id(), true);
        showFailure();
        return;
    }
    keepChoice(best);
    const bool startsGame = kind == kKindLobbyJoin;
    SpeedTestDialogSuccess* success =
        resultPanel(startsGame ? Utils::formatLocalized("speed_intelligent_test_success_and_start_game", best.name())
                               : Utils::formatLocalized("speed_intelligent_test_success", best.name()),
                    best);
    if (!success) return;

    // The buttons close the dialog the panel stands in, known only once shown;
    // a countdown and a press at the same moment start the game once.
    auto shown = std::make_shared<Dialog*>(nullptr);
    auto pressed = std::make_shared<bool>(false);
    auto press = [this, success, shown, pressed, best] {
        if (*pressed) return;
        *pressed = true;
        success->unschedule(kCountdownKey);
        startWith(best);
        if (*shown) (*shown)->dismiss();
    };
    cocos2d::ui::Button* button =
        success->addButton(startsGame ? countdownTitle(kCountdownStart) : Utils::getString("common_sure"),
                           SpeedTestPanel::kMiddleButton, SpeedTestPanel::Focus::Take, press);
    if (startsGame) {
        button->setContentSize(kCountdownButton);
        auto left = std::make_shared<int>(kCountdownStart);
        success->schedule(
            [button, left, press](float) {
                --*left;
                button->setTitleText(countdownTitle(*left));
                if (*left < 0) press();
            },
            1.0f, kCountdownKey);
    }
    *shown = success->showInDialog();
    holdUntilClosed(*shown);
}

void SpeedIntelligentDialog::showStoppedResult(const ptc::Region& best) {
    if (best.id() < 0) {
        showFailure();
        return;
    }
    keepChoice(best);
    SpeedTestDialogSuccess* success = resultPanel(Utils::formatLocalized("speed_intelligent_test_stoped_and_start_game", best.name()), best);
    if (!success) return;
    auto shown = std::make_shared<Dialog*>(nullptr);
    success->addButton(Utils::getString("speed_intelligent_test_stoped_and_start_btn_name"),
                       SpeedTestPanel::kFirstButton, SpeedTestPanel::Focus::Take, [this, shown, best] {
                           startWith(best);
                           if (*shown) (*shown)->dismiss();
                       });
    success->addButton(Utils::getString("speed_intelligent_test_stoped_and_retry_btn_name"), kRetryButton,
                       SpeedTestPanel::Focus::Take, [this, shown] {
                           if (SpeedIntelligentDialog* again = create(nullptr, kKindLobbyJoin)) {
                               again->setCallback(callback);
                               again->show();
                           }
                           if (*shown) (*shown)->dismiss();
                       });
    *shown = success->showInDialog();
    holdUntilClosed(*shown);
}

void SpeedIntelligentDialog::holdUntilClosed(Dialog* shown) {
    if (shown) shown->setUserObject(this);
}

void SpeedIntelligentDialog::startWith(const ptc::Region& best) const {
    // The run's own record with what it measured, even when a newer region
    // list no longer holds the region.
    if (callback) callback(&best);
}
