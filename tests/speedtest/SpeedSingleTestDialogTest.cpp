// The single-region test as the user meets it: the test panel with its stop
// button, then the result: ping, bandwidth and quality word with the
// opener's two buttons, or the failure panel with its way to the FAQ.
#include "speedtest/SpeedSingleTestDialog.h"
#include "testing/Patience.h"

#include <map>

#include "SpeedDialogSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "http/HttpTestServer.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "tasks/FAQScene.h"
#include "tasks/TasksPages.h"
#include "ui/Dialog.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace speedtest_test;
using Result = SpeedTest::SpeedTestResult;

// A case prepares its measurement first and then calls open(), which lists the region, wires both
// buttons and shows the dialog in one step. Presses of the first button collect in firstPressed,
// so a case can check what the opener was handed after the panel has closed.
class SingleTest : public SpeedDialogFixture {
protected:
    // The failure's way to the questions and answers is the tasks' page.
    void SetUp() override {
        SpeedDialogFixture::SetUp();
        registerTasksPages();
    }
    // A region listed in the region list too, so its stores land there.
    SpeedSingleTestDialog* open(const ptc::Region& tested) {
        // The list is replaced, not extended: after a second open() the region of the first is no
        // longer in it.
        RegionManager::getInstance()->setRegions({tested});
        SpeedSingleTestDialog* dialog = SpeedSingleTestDialog::create(tested, nullptr);
        // The fatal ASSERT macros need a function that returns void, so this one records the
        // failure and hands null on; callers assert on the returned pointer.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // The values are copied out during the press, so nothing here depends on how long the
        // region pointer stays valid. The bandwidth is taken from the region and from the result,
        // to compare the two.
        dialog->setFirstButton("设为默认", [this](ptc::Region* region, Result result) {
            firstPressed.push_back({region->id(), region->last_speed_test().kbps(), result.ping, result.kbps});
        });
        dialog->setSecondButton("完成", nullptr);
        dialog->show();
        return dialog;
    }
    std::string textOfTag(cocos2d::Node* panel, int tag) {
        auto* text = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(tag));
        return text ? text->getString() : "<none>";
    }

    // storedKbps is what the region record carried at the press, kbps what the result argument
    // carried; a correct hand-over makes them equal.
    struct Press {
        int regionId;
        int storedKbps;
        int ping;
        int kbps;
    };
    std::vector<Press> firstPressed;
};

TEST_F(SingleTest, AMeasuredRegionShowsItsPingBandwidthAndQualityWithTheOpenersButtons) {
    struct Case {
        const char* name;
        Result measured;
        const char* ping;
        const char* bandwidth;
        const char* quality;
    };
    // The bandwidth text is kbps divided by 1024 with one decimal: 5120 gives 5.0 and 12800 gives
    // 12.5. A bandwidth of 0 still counts as a measured result and opens the success panel, with
    // the lowest quality word.
    const Case cases[] = {
        {"nothing came", {12, 0}, "延迟 12", "带宽 0.0", "较差"},
        {"five megabits", {30, 5120}, "延迟 30", "带宽 5.0", "良好"},
        {"fast", {8, 12800}, "延迟 8", "带宽 12.5", "极佳"},
    };
    int regionId = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised before use, so the cases run as regions 41, 42 and 43 and their reports can be
        // told apart below.
        ++regionId;
        script.bandwidth(regionId, c.measured);
        ASSERT_NE(open(region(regionId, "华东一区")), nullptr);
        ASSERT_TRUE(pumpUntilTestEnds());
        ASSERT_EQ(dialogsWith<SpeedTestDialogSuccess>().size(), 1u);
        Dialog* result = dialogsWith<SpeedTestDialogSuccess>()[0];
        cocos2d::Node* panel = result->getContent();
        EXPECT_EQ(textOfTag(panel, SpeedTestDialogSuccess::kTagPing), c.ping);
        EXPECT_EQ(textOfTag(panel, SpeedTestDialogSuccess::kTagBandwidth), c.bandwidth);
        EXPECT_TRUE(showsText(panel, std::string("“华东一区”的网络") + c.quality));
        EXPECT_TRUE(showsText(panel, "单区测速"));
        // Each unit follows its number.
        auto* bandwidth = panel->getChildByTag(SpeedTestDialogSuccess::kTagBandwidth);
        // The number starts at x 570 and the unit stands 10 past its right edge, so it moves with
        // the drawn width: a number 40 wide puts its unit at 620.
        EXPECT_FLOAT_EQ(panel->getChildByTag(SpeedTestDialogSuccess::kTagBandwidthUnit)->getPositionX(),
                        570 + bandwidth->getContentSize().width + 10);
        // Calling back() on an empty vector is undefined, so the case has to end here when no
        // event came.
        ASSERT_FALSE(speedEvents.empty());
        EXPECT_EQ(speedEvents.back().regionId, regionId);
        EXPECT_EQ(speedEvents.back().ping, c.measured.ping);
        EXPECT_EQ(speedEvents.back().kbps, c.measured.kbps);
        // The second button has the focus; the first is a tap away.
        cocos2d::ui::Button* second = buttonTitled(panel, "完成");
        EXPECT_EQ(FocusManager::getFocusedWidget(), second);
        // The tap also closes this result, which the next round relies on when it expects exactly
        // one success dialog.
        tap(buttonTitled(panel, "设为默认"));
        EXPECT_TRUE(dialogsWith<SpeedTestDialogSuccess>().empty());
    }
    ASSERT_EQ(firstPressed.size(), 3u);
    // Index 1 is the second case, region 42 with 5120 kbps.
    EXPECT_EQ(firstPressed[1].regionId, 42);
    EXPECT_EQ(firstPressed[1].storedKbps, 5120) << "the copy holds the reported result";
    EXPECT_EQ(firstPressed[1].ping, 30);
    EXPECT_EQ(firstPressed[1].kbps, 5120);
    // One list update for each of the three runs; opening a dialog adds none of its own.
    EXPECT_EQ(listUpdates, 3);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 3; }));
    // The reports travel on connections of their own: in any order.
    std::map<std::string, std::string> reported;
    // Keyed by region id, the map compares equal whatever the order of arrival. Three requests
    // filling three keys also means that no region was reported twice.
    for (const auto& report : requestsOf("Anony", "report")) reported[report.param("region_id")] = report.param("kbps");
    EXPECT_EQ(reported, (std::map<std::string, std::string>{{"41", "0"}, {"42", "5120"}, {"43", "12800"}}));
    // Region 43 is the one to look up, because each open() replaced the list and the last one left
    // just this region in it.
    EXPECT_EQ(RegionManager::getInstance()->findById(43)->last_speed_test().kbps(), 12800);
}

// The result's units show once: on their pictures, with no label over them.
TEST_F(SingleTest, TheResultsUnitsShowOnceOnTheirPictures) {
    script.bandwidth(5, {20, 3000});
    ASSERT_NE(open(region(5)), nullptr);
    ASSERT_TRUE(pumpUntilTestEnds());
    ASSERT_EQ(dialogsWith<SpeedTestDialogSuccess>().size(), 1u);
    EXPECT_EQ(unitWords(dialogsWith<SpeedTestDialogSuccess>()[0]->getContent()),
              (std::vector<std::string>{"speed_mbps.png: Mbps /", "speed_ms.png: ms /"}));
}

TEST_F(SingleTest, TheSecondButtonWithoutAnActionOnlyClosesTheResult) {
    script.bandwidth(5, {20, 3000});
    ASSERT_NE(open(region(5)), nullptr);
    ASSERT_TRUE(pumpUntilTestEnds());
    ASSERT_EQ(dialogsWith<SpeedTestDialogSuccess>().size(), 1u);
    // Enter reaches the second button because the result opens with the focus on it.
    pressEnter();
    EXPECT_TRUE(dialogsWith<SpeedTestDialogSuccess>().empty());
    EXPECT_TRUE(firstPressed.empty());
}

TEST_F(SingleTest, ARegionWhoseServerRefusesShowsTheFailureAndItsWayToTheFaq) {
    // The real test, against a port nobody serves.
    SpeedTest::setMeasurement(nullptr);
    ptc::Region refused = region(7, "华南");
    // Starting a server yields a free port, and stopping it leaves that port without a listener,
    // so the connection is refused. The port has to be read while the server is still up.
    testserver::HttpTestServer gone;
    ASSERT_TRUE(gone.start());
    refused.set_speed_test_ws_port(std::to_string(gone.port()));
    gone.stop();
    ASSERT_NE(open(refused), nullptr);
    ASSERT_TRUE(pumpUntilTestEnds());
    ASSERT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), 1u);
    cocos2d::Node* panel = dialogsWith<SpeedTestDialogFailure>()[0]->getContent();
    EXPECT_TRUE(showsText(panel, "测速失败，无法连接该区的测速服务器"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), buttonTitled(panel, "确定"));
    // A failure raises no speed event, yet the list update still comes and the report is still
    // sent, with -2 for both ping and bandwidth.
    EXPECT_TRUE(speedEvents.empty());
    EXPECT_EQ(listUpdates, 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 1; }));
    const auto reports = requestsOf("Anony", "report");
    EXPECT_EQ(reports[0].param("ping"), "-2");
    EXPECT_EQ(reports[0].param("kbps"), "-2");
    EXPECT_TRUE(pumpUntilStatistic(62)) << "the single test opened";
    EXPECT_TRUE(pumpUntilStatistic(187)) << "a failure panel made";

    // Left to "speed_more_help", then Enter.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), buttonTitled(panel, "更多帮助"));
    pressEnter();
    pump.frames(2);
    EXPECT_NE(dynamic_cast<FAQScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    EXPECT_TRUE(dialogsWith<SpeedTestDialogFailure>().empty());
}

TEST_F(SingleTest, AStopDuringTheBandwidthPhaseClosesWithoutReportOrResult) {
    script.bandwidth(9, {25, 4000});
    // The hold keeps the run inside the bandwidth phase until it is stopped; without it the
    // scripted run could finish before Enter is pressed.
    script.holdBandwidth(9);
    SpeedSingleTestDialog* dialog = open(region(9, "华北"));
    ASSERT_NE(dialog, nullptr);
    // Both entries go into one vector to show the sequence: "callback" ahead of "pressed" means
    // the stop callback ran within the key press, not in a later frame.
    std::vector<std::string> order;
    dialog->setStopCallback([&] { order.push_back("callback"); });
    ASSERT_TRUE(script.waitForRunning(1, cocos2d::testing::kPatience));
    pump.frames(1);
    SpeedTestDialogContent* panel = dialog->getPanel();
    EXPECT_TRUE(showsText(panel, "正在测试“华北”的网络，请稍候"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getStopButton());
    pressEnter();
    order.push_back("pressed");
    ASSERT_TRUE(pumpUntilTestEnds());
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "pressed"}));
    // The extra frames give a late result or report the chance to appear before its absence is
    // checked.
    pump.frames(3);
    EXPECT_TRUE(dialogsWith<SpeedTestDialogSuccess>().empty());
    EXPECT_TRUE(dialogsWith<SpeedTestDialogFailure>().empty());
    EXPECT_TRUE(requestsOf("Anony", "report").empty());
    EXPECT_TRUE(speedEvents.empty());
    EXPECT_EQ(listUpdates, 1);
    // region() was called without a bandwidth, so a stored test here could have come from nothing
    // but the stopped run.
    EXPECT_FALSE(RegionManager::getInstance()->findById(9)->has_last_speed_test());
}

TEST_F(SingleTest, AFullTestAgainstATestServerFillsTheBarAndShowsTheResult) {
    SpeedTest::setMeasurement(nullptr);
    testserver::HttpTestServer server;
    ASSERT_TRUE(server.start());
    testserver::WebSocketScript stream;
    // This is 2100 KiB, which makes 131 frames of 16 KiB with 4096 bytes over, so the stream does
    // not end on a full frame.
    stream.sendBytes = 2150400;
    stream.frameBytes = 16 * 1024;
    server.setWebSocket("/ws", stream);
    ptc::Region served = region(3, "华东");
    served.set_speed_test_ws_port(std::to_string(server.port()));
    SpeedSingleTestDialog* dialog = open(served);
    ASSERT_NE(dialog, nullptr);
    SpeedTestDialogContent* panel = dialog->getPanel();
    // The panel is still read in the pump round in which the result replaces the test dialog. The
    // extra reference keeps it alive until the release after the loop.
    panel->retain();
    float seen = 0;
    ASSERT_TRUE(pumpUntil([&] {
        // The progress is read before the check for the result, so the last round counts too, and
        // the maximum keeps the fullest state of the bar.
        seen = std::max(seen, panel->getProgress());
        return !dialogsWith<SpeedTestDialogSuccess>().empty();
    }));
    panel->release();
    EXPECT_FLOAT_EQ(seen, 1.0f);
    // The conversation is fixed in order: three pings for the delay, then one request for the data
    // stream.
    EXPECT_EQ(server.webSocketTexts("/ws"), (std::vector<std::string>{"ping", "ping", "ping", "send"}));
    pump.frames(2);
    const std::optional<ptc::Region> listed = RegionManager::getInstance()->findById(3);
    ASSERT_TRUE(listed);
    // The measurement is real and its speed depends on the machine, so these are bounds and not
    // exact values.
    EXPECT_GT(listed->last_speed_test().kbps(), 0);
    EXPECT_GE(listed->last_speed_test().ping(), 0);
}

// A run still measuring when its director ends, as when a case ends under
// it: what the run hands over afterwards goes to the next director, never to
// the scheduler of the one that has gone.
class SingleTestPastItsDirector : public SpeedTestFixture {
protected:
    void SetUp() override {
        SpeedTestFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        script.install();
    }
    void TearDown() override {
        // A run still held would keep the working count above zero. It is let go first, then
        // waited for, and the session is taken down after that.
        script.release();
        pumpUntil([] { return DialogWaiting::workingCount() == 0; });
        SpeedTestFixture::TearDown();
    }

    ScriptedMeasurement script;
};

TEST_F(SingleTestPastItsDirector, WhatTheRunHandsOverAfterwardsReachesTheNextDirector) {
    script.bandwidth(9, {25, 4000});
    script.holdBandwidth(9);
    RegionManager::getInstance()->setRegions({region(9, "华北")});
    SpeedSingleTestDialog* dialog = SpeedSingleTestDialog::create(region(9, "华北"), nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    // The run must be inside its measurement before the director goes, or there would be nothing
    // left to hand over afterwards.
    ASSERT_TRUE(script.waitForRunning(1, cocos2d::testing::kPatience));

    leavePage();
    cocos2d::Director::destroyInstance();
    // The next director with a page and a listener of its own.
    cocos2d::Director::getInstance()->runWithScene(cocos2d::ZervaVirtualScene::create());
    int updates = 0;
    auto* listener =
        cocos2d::EventListenerCustom::create(kSpeedUpdateListEvent, [&](cocos2d::EventCustom*) { ++updates; });
    // A listener with a fixed priority may not use 0, which cocos2d-x reserves for scene graph
    // listeners. It is in place before the release, so the update cannot slip past it.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    script.release();
    // This check is not fatal, so the listener is removed even when it fails; its lambda refers to
    // the local counter and must not outlive it.
    EXPECT_TRUE(pumpUntil([&] { return updates == 1 && DialogWaiting::workingCount() == 0; }))
        << "list updates: " << updates << ", waiting tasks: " << DialogWaiting::workingCount();
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
