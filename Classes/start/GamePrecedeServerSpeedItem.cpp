#include "start/GamePrecedeServerSpeedItem.h"

#include <new>
#include <utility>

#include "2d/CCNode.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/PrecedeParam.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace {

// A failed test ends on a panel without the opener's buttons: when the test
// dialog goes before the user answered, the check fails instead of leaving
// the start waiting for good. It goes last of all, after its result.
class FailWhenGone : public cocos2d::Node {
public:
    static FailWhenGone* create(PrecedeListItem::Reporter done) {
        return createNode<FailWhenGone>(std::move(done));
    }
    ~FailWhenGone() override {
        if (!done.isDone()) done(false);
    }

private:
    friend struct ::CreateNodeAccess;
    explicit FailWhenGone(PrecedeListItem::Reporter report) : done(std::move(report)) {}

    PrecedeListItem::Reporter done;
};

}  // namespace

void GamePrecedeServerSpeedItem::Do(PrecedeParam* param) {
    const int regionId = param->get(kKey).asInt();
    const ptc::Region region = RegionManager::getInstance()->findById(regionId).value_or(ptc::Region());
    if (region.has_last_speed_test() && region.last_speed_test().kbps() >= 0) {
        report(true);
        return;
    }
    const Reporter done = reporter();
    DialogWaiting* waiting = waitingDialog;
    ui_thread::post([region, done, waiting] {
        SpeedSingleTestDialog* test = SpeedSingleTestDialog::create(region, nullptr);
        if (!test) {
            done(false);
            return;
        }
        setWaitingVisible(waiting, false);
        // The user's answer; the waiting dialog comes back for the rest of the chain.
        const auto answer = [done, waiting](bool ok) {
            if (done.isDone()) return;
            setWaitingVisible(waiting, true);
            done(ok);
        };
        test->setFirstButton(Utils::getString("common_cancel"),
                             [answer](ptc::Region*, SpeedTest::SpeedTestResult) { answer(false); });
        test->setSecondButton(Utils::getString("common_complete"),
                              [answer](ptc::Region*, SpeedTest::SpeedTestResult) { answer(true); });
        // Stopped: the chain ends with the test, its waiting dialog with it,
        // and the user hears why no game comes.
        test->setStopCallback([done] {
            ToastManager::showKey(SpeedTestRunDialog::kStartStoppedKey);
            done(false);
        });
        if (FailWhenGone* guard = FailWhenGone::create(done)) test->addChild(guard);
        test->show();
    });
}
