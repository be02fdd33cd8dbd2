#pragma once

#include <functional>

#include "ui/DialogWaiting.h"
#include "ui/WidgetsForward.h"

class SpeedTestDialogContent;

// What the dialogs that run a speed test share: the running panel they show
// while the test's worker measures, and its stop button.
class SpeedTestRunDialog : public DialogWaiting {
public:
    // What a game's start says when its speed test was stopped: the start
    // ends there.
    static constexpr const char* kStartStoppedKey = "speed_test_stopped_start_tips";

    SpeedTestDialogContent* getPanel() const { return panel; }
    cocos2d::ui::Button* getStopButton() const { return stopButton; }

protected:
    explicit SpeedTestRunDialog(cocos2d::Node* parent) : DialogWaiting(parent) {}

    // Shows the running panel and hands `run` to the worker, which reaches
    // the panel only by posting to the UI thread. False when the panel could
    // not be made.
    bool startRunning(SpeedTestDialogContent* running, std::function<void()> run);

    SpeedTestDialogContent* panel = nullptr;
    cocos2d::ui::Button* stopButton = nullptr;
};
