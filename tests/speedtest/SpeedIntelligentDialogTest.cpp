// The one-key test with a scripted measurement: the first five regions one
// after another, the best above a megabit stored and shown or the failure,
// the lobby join's countdown and callback, and what a stop leaves.
#include "speedtest/SpeedIntelligentDialog.h"

#include <string>
#include <vector>

#include "SpeedDialogSupport.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

using namespace speedtest_test;

// A test first calls listRegions(), then open(), then finish(), which waits for the end of the
// run. The lobby join's callback fills started and startedKbps, so both stay empty for a choice.
class OneKeyTest : public SpeedDialogFixture {
protected:
    void SetUp() override {
        SpeedDialogFixture::SetUp();
        // The profile is a singleton that outlives a test, so -1, meaning no chosen region, is put
        // back before the stored region is checked.
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
    }
    // Regions 1..kbps.size() in the shared list, measured at those bandwidths.
    void listRegions(const std::vector<int>& kbps) {
        std::vector<ptc::Region> list;
        for (size_t i = 0; i < kbps.size(); ++i) {
            // Ids start at 1 while the vector starts at 0: kbps[1] belongs to region 2, which is
            // scripted with {12, kbps[1]}.
            const int id = static_cast<int>(i) + 1;
            list.push_back(region(id));
            script.bandwidth(id, {10 + id, kbps[i]});
        }
        RegionManager::getInstance()->setRegions(list);
    }
    SpeedIntelligentDialog* open(int kind) {
        SpeedIntelligentDialog* dialog = SpeedIntelligentDialog::create(nullptr, kind);
        // ASSERT_NE needs a void function, so a null dialog is recorded here and handed back, and
        // the caller's own ASSERT_NE ends the test.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // The lobby join gives the callback; the choice none.
        if (kind == SpeedIntelligentDialog::kKindLobbyJoin) {
            dialog->setCallback([this](const ptc::Region* chosen) {
                // Id and speed are copied out at once, so the checks don't depend on how long the
                // pointer stays valid.
                started.push_back(chosen->id());
                startedKbps.push_back(chosen->last_speed_test().kbps());
            });
        }
        dialog->show();
        return dialog;
    }
    // False means that the test did not end in time. One more frame runs after the end, before the
    // caller looks for the result dialog.
    bool finish() {
        if (!pumpUntilTestEnds()) return false;
        pump.frames(1);
        return true;
    }
    // Texts come back in the order of the requests, so back() is the latest. A request without an
    // action_id counts as -1 and does not match. The content is decoded twice because it arrives
    // URL-encoded twice.
    std::vector<std::string> statisticTexts(int actionId) const {
        std::vector<std::string> texts;
        for (const auto& request : api.requests()) {
            if (request.intParam("action_id", -1) == actionId) {
                texts.push_back(UrlCodec::urlDecode(UrlCodec::urlDecode(request.param("action_content"))));
            }
        }
        return texts;
    }
    // Null stands for no result as well as for several, so a caller's ASSERT_NE also proves that
    // there is exactly one.
    Dialog* onlyResult() const {
        const std::vector<Dialog*> results = dialogsWith<SpeedTestDialogSuccess>();
        return results.size() == 1 ? results[0] : nullptr;
    }

    // One entry per call of the callback, so the size tells how often it ran; startedKbps has the
    // speed at the same index.
    std::vector<int> started;
    std::vector<int> startedKbps;
};

TEST_F(OneKeyTest, OnlyTheFirstFiveRegionsAreMeasuredOneAfterAnother) {
    // Regions 6 to 8 are the fastest, so a run that looked past the fifth would show up in the
    // list of measured ids below.
    listRegions({2000, 2000, 2000, 2000, 2000, 9000, 9000, 9000});
    // Held before the dialog opens, so that the run stops inside region 1 and the panel can be
    // looked at in a known state.
    script.holdBandwidth(1);
    SpeedIntelligentDialog* dialog = open(SpeedIntelligentDialog::kKindChoice);
    ASSERT_NE(dialog, nullptr);
    SpeedTestDialogContent* panel = dialog->getPanel();
    ASSERT_TRUE(pumpUntil([&] { return panel->getStatus() == "正在测试“区1”的带宽…"; }));
    EXPECT_EQ(script.running(), 1u);
    // Region 1 is one of five and may fill at most a fifth of the bar: 1 / 5 = 0.2.
    EXPECT_LE(panel->getProgress(), 0.2f);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getStopButton());
    script.release();
    ASSERT_TRUE(finish());
    EXPECT_EQ(script.bandwidths(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The run announces its results with one list update at its end, not with one per region.
    EXPECT_EQ(listUpdates, 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 5; }));
    EXPECT_TRUE(pumpUntilStatistic(63));
}

TEST_F(OneKeyTest, TheFastestAboveAMegabitIsStoredAndShownOrTheFailureWhenItIsTooSlowToPlay) {
    struct Case {
        std::vector<int> kbps;
        int stored;
        bool result;  // else the failure
    };
    // The first case ties regions 2 and 3 at 4000 and the earlier one wins. In the second, 2000 is
    // above a megabit (1024) and is stored, yet the dialog shown is the failure. 900 is below a
    // megabit, so nothing is stored, and an empty list ends in the failure too.
    const Case cases[] = {
        {{900, 4000, 4000}, 2, true},
        {{900, 2000, 2000}, 2, false},
        {{900}, -1, false},
        {{}, -1, false},
    };
    for (const Case& c : cases) {
        // The guard keeps kbps[1] from being read in the cases with one region or none; both are
        // traced as -1.
        SCOPED_TRACE(c.kbps.size() > 1 ? c.kbps[1] : -1);
        UserProfile::getInstance()->setAccountSelectServer(-1, false);
        listRegions(c.kbps);
        // The recorded requests pile up over the cases, so the statistics are compared with the
        // count before this case.
        const size_t chosenBefore = statisticTexts(64).size();
        ASSERT_NE(open(SpeedIntelligentDialog::kKindChoice), nullptr);
        ASSERT_TRUE(finish());
        EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), c.stored);
        if (c.result) {
            Dialog* result = onlyResult();
            ASSERT_NE(result, nullptr);
            EXPECT_TRUE(showsText(result, "已为你选择网络最好的“区2”"));
            // 4000 / 1024 = 3.906, shown as 3.9.
            EXPECT_TRUE(showsText(result, "带宽 3.9"));
            EXPECT_EQ(FocusManager::getFocusedWidget(), buttonTitled(result, "确定"));
            pressEnter();
            EXPECT_TRUE(dialogsWith<SpeedTestDialogSuccess>().empty());
            ASSERT_TRUE(pumpUntil([&] { return statisticTexts(64).size() == chosenBefore + 1; }));
            EXPECT_EQ(statisticTexts(64).back(), "ServerId=2_Speed=4000");
        } else {
            ASSERT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), 1u);
            EXPECT_TRUE(showsText(dialogsWith<SpeedTestDialogFailure>()[0],
                                  "没有找到网络足够好的服务器区，请检查网络后再试"));
            pressEnter();
            // A missing request can't be waited for, so a few frames give an unwanted one the time
            // to turn up.
            pump.frames(5);
            EXPECT_EQ(statisticTexts(64).size(), chosenBefore) << "nothing recorded for a failure";
        }
        // The dialogs of this case must be gone before the next one, whose checks count what is on
        // screen.
        EXPECT_TRUE(pumpUntil([&] { return shown<Dialog>().empty(); }));
    }
    // Two cases store a region, the 4000 and the 2000 one, and both are reported this way,
    // although the 2000 one sends no statistic 64.
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "accept_select_area").size() == 2; }));
}

TEST_F(OneKeyTest, TheLobbyJoinCountsDownThenStartsWithTheRunsOwnRecord) {
    listRegions({900, 4000, 4000});
    script.holdBandwidth(3);
    ASSERT_NE(open(SpeedIntelligentDialog::kKindLobbyJoin), nullptr);
    // The third bandwidth test has started, so regions 1 and 2 are measured and region 2 is
    // already the best when the list is replaced.
    ASSERT_TRUE(pumpUntil([&] { return script.bandwidths().size() == 3; }));
    // A new list without the best region arrives during the test.
    RegionManager::getInstance()->setRegions({region(7)});
    script.release();
    ASSERT_TRUE(finish());
    Dialog* result = onlyResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(showsText(result, "已为你选择网络最好的“区2”，即将开始游戏"));
    cocos2d::ui::Button* start = buttonTitled(result, "开始游戏(2)");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getContentSize(), cocos2d::Size(350, 128));
    // The title starts at 2 and falls by one a second. Reaching 0 does not start the game yet;
    // that takes the third second, advanced after this loop.
    for (const char* title : {"开始游戏(1)", "开始游戏(0)"}) {
        pump.advance(1.0);
        EXPECT_EQ(start->getTitleText(), title);
        EXPECT_TRUE(started.empty());
    }
    pump.advance(1.0);
    EXPECT_EQ(started, std::vector<int>{2});
    // The 4000 comes from the run's own record, since region 2 is no longer in the shared list.
    EXPECT_EQ(startedKbps, std::vector<int>{4000});
    pump.frames(5);
    EXPECT_TRUE(shown<Dialog>().empty());
    pump.advance(2.0);
    EXPECT_EQ(started.size(), 1u) << "the countdown ended with the press";
}

TEST_F(OneKeyTest, AStopInTheLobbyJoinOffersTheBetterMeasuredRegionOrANewRunWithTheSameCallback) {
    listRegions({2000, 3000, 9000, 9000});
    script.holdBandwidth(3);
    SpeedIntelligentDialog* dialog = open(SpeedIntelligentDialog::kKindLobbyJoin);
    ASSERT_NE(dialog, nullptr);
    // Both conditions are needed: three tests begun and one still running means that the stop hits
    // region 3 in the middle of its measurement.
    ASSERT_TRUE(pumpUntil([&] { return script.bandwidths().size() == 3 && script.running() == 1; }));
    tap(dialog->getStopButton());
    // Region 3 is still held here, so the run has to end without waiting for its measurement.
    ASSERT_TRUE(finish());
    EXPECT_EQ(script.bandwidths().size(), 3u) << "no region after the stop";
    Dialog* result = onlyResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(showsText(result, "测速已停止，已测出网络最好的是“区2”"));
    // Region 3 is scripted at 9000 but was not finished, so the best is region 2 with 3000 against
    // region 1 with 2000.
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), 2);
    ASSERT_TRUE(pumpUntilStatistic(64));
    // Region 3 was cut short: not reported.
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 2; }));
    pump.frames(3);
    EXPECT_EQ(requestsOf("Anony", "report").size(), 2u);

    cocos2d::ui::Button* retry = buttonTitled(result, "重新测速");
    EXPECT_EQ(FocusManager::getFocusedWidget(), retry);
    // Region 3 stays held until the new run has been looked at: a run that
    // ends at once would close it first.
    pressEnter();
    EXPECT_TRUE(dialogsWith<SpeedTestDialogSuccess>().empty());
    const std::vector<SpeedIntelligentDialog*> again = shown<SpeedIntelligentDialog>();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->getKind(), SpeedIntelligentDialog::kKindLobbyJoin);
    // The new dialog has to take over the callback of the stopped one, or its start button would
    // have nobody to tell.
    ASSERT_TRUE(again[0]->getCallback());
    script.release();
    ASSERT_TRUE(finish());
    // The new run measures all four and offers region 3.
    Dialog* second = onlyResult();
    ASSERT_NE(second, nullptr);
    tap(buttonTitled(second, "开始游戏(2)"));
    // Regions 3 and 4 tie at 9000 and the earlier one is offered. A single entry also proves that
    // the stopped run never called the callback.
    EXPECT_EQ(started, std::vector<int>{3});
}

TEST_F(OneKeyTest, AStoppedStartOffersTheRegionAndAStopWithoutAnyLeavesTheFailure) {
    listRegions({5000, 9000});
    script.holdBandwidth(2);
    SpeedIntelligentDialog* dialog = open(SpeedIntelligentDialog::kKindLobbyJoin);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return script.running() == 1 && script.bandwidths().size() == 2; }));
    tap(dialog->getStopButton());
    ASSERT_TRUE(finish());
    Dialog* result = onlyResult();
    ASSERT_NE(result, nullptr);
    // After a stop the button's title has no number: nothing counts down and the player has to
    // press it.
    tap(buttonTitled(result, "开始游戏"));
    EXPECT_EQ(started, std::vector<int>{1});
    EXPECT_TRUE(shown<Dialog>().empty());

    // The second half replaces the list and stops inside the first region, so no finished
    // measurement is left to offer.
    listRegions({900});
    script.holdBandwidth(1);
    dialog = open(SpeedIntelligentDialog::kKindLobbyJoin);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return script.running() == 1; }));
    tap(dialog->getStopButton());
    ASSERT_TRUE(finish());
    EXPECT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), 1u);
}

TEST_F(OneKeyTest, AStopFromTheChoiceShowsNothingAndKeepsTheChosenRegion) {
    listRegions({5000, 9000});
    UserProfile::getInstance()->setAccountSelectServer(1, false);
    script.holdBandwidth(2);
    SpeedIntelligentDialog* dialog = open(SpeedIntelligentDialog::kKindChoice);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return script.running() == 1 && script.bandwidths().size() == 2; }));
    // Enter reaches the stop button, which has the focus while the run goes on.
    pressEnter();
    ASSERT_TRUE(finish());
    pump.frames(3);
    EXPECT_TRUE(shown<Dialog>().empty());
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), 1);
    // Region 1 was measured before the stop, so the rows are still told once to list themselves
    // again.
    EXPECT_EQ(listUpdates, 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 1; }))
        << "the region measured before the stop";
}

}  // namespace
