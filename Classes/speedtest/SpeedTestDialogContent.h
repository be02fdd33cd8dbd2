#pragma once

#include <functional>
#include <string>

#include "core/CreateNode.h"
#include "speedtest/SpeedTestPanel.h"

// The panel shown while a speed test runs: title, message, tips, a status
// line (tag 301) and the progress strip (tag 1). A test's worker never
// touches it: it posts values with postProgress and postStatus, which the UI
// thread applies.
class SpeedTestDialogContent : public SpeedTestPanel {
public:
    static constexpr int kTagProgress = 1;
    static constexpr int kTagStatus = 301;

    static SpeedTestDialogContent* create();
    // The panel of a test under way, as every test dialog shows it: the
    // title, the message, the tips of every test and the stop button in the
    // middle, which takes the focus (takeFocus) and runs onStop.
    static SpeedTestDialogContent* createRunning(const std::string& title, const std::string& message,
                                                 std::function<void()> onStop);
    bool init() override;

    // Each adds a text: 36 points, 850 x 150 at (125, 445), top left.
    void setMessage(const std::string& text);
    // 30 points, 600 x 150 at (240, 225), top left.
    void setTips(const std::string& text);

    // Any thread: the value reaches the panel on the UI thread; the panel is
    // retained until then.
    static void postProgress(SpeedTestDialogContent* panel, float progress);
    static void postStatus(SpeedTestDialogContent* panel, std::string text);

    float getProgress() const;
    std::string getStatus() const;
    // The stop button of a panel made by createRunning, else null.
    cocos2d::ui::Button* getStopButton() const { return stopButton; }

protected:
    friend struct ::CreateNodeAccess;
    SpeedTestDialogContent() = default;

private:
    cocos2d::ui::Button* stopButton = nullptr;
};
