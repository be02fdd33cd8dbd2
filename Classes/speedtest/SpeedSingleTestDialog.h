#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "api/records/catalogue.h"
#include "core/CreateNode.h"
#include "speedtest/SpeedTest.h"
#include "speedtest/SpeedTestRunDialog.h"

// Measures one region while the user waits: its name, a progress strip and
// a stop button; then reports the result and shows it. A measured region
// gets a panel with ping, bandwidth and quality word and the two buttons the
// opener chose; a failed one the failure panel with the FAQ.
//
//   auto* dialog = SpeedSingleTestDialog::create(region);
//   dialog->setFirstButton(cancelTitle, nullptr);
//   dialog->setSecondButton(completeTitle, [](ptc::Region* tested, SpeedTest::SpeedTestResult result) {...});
//   dialog->show();
class SpeedSingleTestDialog : public SpeedTestRunDialog {
public:
    using ButtonCallback = std::function<void(ptc::Region* region, SpeedTest::SpeedTestResult result)>;

    // parent null: the scene on screen.
    static SpeedSingleTestDialog* create(ptc::Region region, cocos2d::Node* parent = nullptr);
    bool init() override;

    // Titles and actions of the success panel's buttons; the title shows as
    // given. A press runs the action, then closes the result.
    void setFirstButton(const std::string& title, ButtonCallback callback);
    void setSecondButton(const std::string& title, ButtonCallback callback);
    // Runs first when the user stops the test.
    void setStopCallback(std::function<void()> callback);

    const ptc::Region& getRegion() const { return region; }
    const std::string& getFirstButtonTitle() const { return first.title; }
    const std::string& getSecondButtonTitle() const { return second.title; }

protected:
    friend struct ::CreateNodeAccess;
    SpeedSingleTestDialog(ptc::Region tested, cocos2d::Node* parent)
        : SpeedTestRunDialog(parent), region(std::move(tested)) {}

private:
    struct ResultButton {
        std::string title;
        ButtonCallback callback;
    };

    // On the worker.
    void runTest();
    // On the UI thread.
    void showResult(SpeedTest::SpeedTestResult result);
    void showSuccess(SpeedTest::SpeedTestResult result);

    std::function<void()> stopCallback;
    ResultButton first;
    ResultButton second;
    // Read and written by the test's worker while it runs, by the result's
    // buttons after.
    ptc::Region region;
    std::shared_ptr<SpeedTest> test = std::make_shared<SpeedTest>();
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};
