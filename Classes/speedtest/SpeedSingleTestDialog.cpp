#include "speedtest/SpeedSingleTestDialog.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "speedtest/SpeedLevel.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "speedtest/SpeedTestEvents.h"
#include "speedtest/SpeedTestReport.h"
#include "ui/UIButton.h"

namespace {
constexpr int kSingleTestOpened = 62;
}

SpeedSingleTestDialog* SpeedSingleTestDialog::create(ptc::Region region, cocos2d::Node* parent) {
    return createNode<SpeedSingleTestDialog>(std::move(region), parent);
}

bool SpeedSingleTestDialog::init() {
    if (!SpeedTestRunDialog::init()) return false;
    // The dialog closes when the test returns, not at the press.
    SpeedTestDialogContent* running =
        SpeedTestDialogContent::createRunning(Utils::getString("speed_single_test"),
                                              Utils::formatLocalized("speed_single_testing", region.name()), [this] {
                                                  if (stopCallback) stopCallback();
                                                  *stopped = true;
                                                  test->stop();
                                              });
    if (!startRunning(running, [this] { runTest(); })) return false;
    Utils::reportAction(kSingleTestOpened, "");
    return true;
}

void SpeedSingleTestDialog::setFirstButton(const std::string& title, ButtonCallback callback) {
    first = {title, std::move(callback)};
}

void SpeedSingleTestDialog::setSecondButton(const std::string& title, ButtonCallback callback) {
    second = {title, std::move(callback)};
}

void SpeedSingleTestDialog::setStopCallback(std::function<void()> callback) { stopCallback = std::move(callback); }

void SpeedSingleTestDialog::runTest() {
    SpeedTestDialogContent* shownPanel = panel;
    const SpeedTest::SpeedTestResult result =
        SpeedTest::measure(*test, region, SpeedTest::kSingleBandwidth,
                           [shownPanel](float p) { SpeedTestDialogContent::postProgress(shownPanel, p); });
    // A stopped test measured nothing worth keeping.
    if (!*stopped) reportSpeedTestResult(&region, result.ping, result.kbps);
    // Posted after the report's store, so the list is current when it is read.
    ui_thread::post([] { dispatchSpeedListUpdate(); });
    if (*stopped) return;
    // The result's buttons use this dialog's region and actions.
    ui_thread::post([this, result, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
        showResult(result);
    });
}

void SpeedSingleTestDialog::showResult(SpeedTest::SpeedTestResult result) {
    if (result.ping >= 0 && result.kbps >= 0) {
        dispatchRegionSpeed(region.id(), result.ping, result.kbps);
        showSuccess(result);
        return;
    }
    Dialog* shown =
        SpeedTestDialogFailure::show(Utils::getString("speed_single_test"), Utils::getString("speed_test_failure"));
    if (shown) shown->setUserObject(this);
}

void SpeedSingleTestDialog::showSuccess(SpeedTest::SpeedTestResult result) {
    SpeedTestDialogSuccess* success = SpeedTestDialogSuccess::create();
    if (!success) return;
    success->setTitle(Utils::getString("speed_single_test"));
    success->setMessage(Utils::formatLocalized("speed_test_success", region.name(), speedLevelText(result.kbps)));
    success->setPing(result.ping);
    success->setBandwidth(result.kbps);
    // The buttons close the dialog the panel stands in, known only once shown.
    auto shown = std::make_shared<Dialog*>(nullptr);
    auto pressWith = [this, shown, result](const ResultButton* button) {
        return [this, shown, result, button] {
            const ButtonCallback callback = button->callback;
            if (callback) callback(&region, result);
            if (*shown) (*shown)->dismiss();
        };
    };
    success->addButton(first.title, SpeedTestPanel::kFirstButton, SpeedTestPanel::Focus::None, pressWith(&first));
    success->addButton(second.title, SpeedTestPanel::kSecondButton, SpeedTestPanel::Focus::Take, pressWith(&second));
    *shown = success->showInDialog();
    // The result dialog holds this one while its buttons may be pressed.
    if (*shown) (*shown)->setUserObject(this);
}
