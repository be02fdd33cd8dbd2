#include "speedtest/SpeedTestRunDialog.h"

#include <utility>

#include "base/CCDirector.h"
#include "speedtest/SpeedTestDialogContent.h"

bool SpeedTestRunDialog::startRunning(SpeedTestDialogContent* running,
                                      std::function<void(cocos2d::Scheduler* ui)> run) {
    if (!running) return false;
    panel = running;
    stopButton = panel->getStopButton();
    setContent(panel);
    panel->takeFocus();
    cocos2d::Scheduler* ui = cocos2d::Director::getInstance()->getScheduler();
    setTask([ui, run = std::move(run)] { run(ui); });
    return true;
}
