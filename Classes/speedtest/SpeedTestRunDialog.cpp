/*
 * Makes the running panel the dialog's content before giving it the focus, then hands the test to
 * the worker.
 */
#include "speedtest/SpeedTestRunDialog.h"

#include <utility>

#include "speedtest/SpeedTestDialogContent.h"

bool SpeedTestRunDialog::startRunning(SpeedTestDialogContent* running, std::function<void()> run) {
    if (!running) return false;
    panel = running;
    stopButton = panel->getStopButton();
    setContent(panel);
    panel->takeFocus();
    setTask(std::move(run));
    return true;
}
