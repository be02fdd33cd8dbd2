// The all-region test with a scripted measurement: five ping workers, the
// bandwidth phase in order of ping, the reports and events, the stop, and
// what each mode does after: the best-region choice, the arena choice, the
// failure dialog or nothing.
#include "speedtest/SpeedAllTestDialog.h"
#include "testing/Patience.h"

#include <algorithm>

#include "SpeedDialogSupport.h"
#include "arena/ArenaPages.h"
#include "arena/ArenaServerDialog.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedTestDialogContent.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

using namespace speedtest_test;
using Result = SpeedTest::SpeedTestResult;

// Cases script their results first and then open the dialog, since the test starts when it is
// shown. The checks read the dialogs on screen, the events and the requests the service received.
class AllTest : public SpeedDialogFixture {
protected:
    // The arena's server choice is the arena's.
    void SetUp() override {
        SpeedDialogFixture::SetUp();
        registerArenaPages();
    }
    // Regions 1..count, each pinging at 10 ms times its id.
    std::vector<ptc::Region> regions(int count) {
        std::vector<ptc::Region> list;
        for (int id = 1; id <= count; ++id) {
            list.push_back(region(id));
            // The pair is ping and bandwidth, and the ping phase knows no bandwidth yet: region 3
            // answers with 30 ms and -1.
            script.ping(id, {10 * id, -1});
        }
        return list;
    }
    // Bandwidths by region id; regions without one fail their bandwidth test.
    void measure(const std::vector<std::pair<int, int>>& kbpsById) {
        // This ping belongs to the bandwidth result and is again ten times the id; it does not
        // change a ping that a case scripted separately.
        for (const auto& [id, kbps] : kbpsById) script.bandwidth(id, {10 * id, kbps});
    }
    SpeedAllTestDialog* open(std::vector<ptc::Region> list, int mode,
                             SpeedAllTestDialog::Callback callback = nullptr) {
        SpeedAllTestDialog* dialog = SpeedAllTestDialog::create(std::move(list), mode, nullptr);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        // The callback is set before the dialog is shown, so it is in place before the test can
        // end.
        dialog->setCallback(std::move(callback));
        dialog->show();
        return dialog;
    }
    // The ids of the best-region choice's cards, in card order.
    std::vector<int> offered() const {
        // Joins the cards of all open choices. The result is also empty when no choice is open, so
        // cases that care check the number of dialogs as well.
        std::vector<int> ids;
        for (SpeedBestRegionSelectDialog* choice : shown<SpeedBestRegionSelectDialog>()) {
            for (const ptc::Region& r : choice->getRegions()) ids.push_back(r.id());
        }
        return ids;
    }
    std::vector<std::string> reportedRegions() const {
        std::vector<std::string> ids;
        for (const auto& request : requestsOf("Anony", "report")) ids.push_back(request.param("region_id") + ":" + request.param("kbps"));
        // Sorted because reports may arrive in any order. The order is that of text, so "10:"
        // would come before "2:" once a case uses ids of two digits.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(AllTest, AnEmptyListEndsAtOnceWithTheFailureOrWithNothingForTheWatchList) {
    // Nothing was measured: the words do not send the player to his network.
    for (int mode : {SpeedAllTestDialog::kModeRegionList, SpeedAllTestDialog::kModeWatchList}) {
        SCOPED_TRACE(mode);
        ASSERT_NE(open({}, mode), nullptr);
        ASSERT_TRUE(pumpUntilTestEnds());
        // The dialog that follows a test opens a frame after the test has ended.
        pump.frames(1);
        EXPECT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), mode == SpeedAllTestDialog::kModeWatchList ? 0u : 1u);
        for (Dialog* failure : dialogsWith<SpeedTestDialogFailure>()) {
            EXPECT_TRUE(showsText(failure, "暂时没有可以测速的服务器区，请稍后再试"));
            EXPECT_FALSE(showsText(failure, "没有找到网络足够好的服务器区，请检查网络后再试"));
            EXPECT_EQ(FocusManager::getFocusedWidget(), buttonTitled(failure, "确定"));
            // The failure's button has the focus, so Enter closes it and the next mode starts
            // without a dialog left over.
            pressEnter();
        }
        EXPECT_TRUE(script.pinged().empty());
        EXPECT_TRUE(dialogsWith<SpeedTestDialogFailure>().empty());
    }
    // One update per run, including the watch list's run that shows nothing.
    EXPECT_EQ(listUpdates, 2);
    EXPECT_TRUE(pumpUntilStatistic(61));
}

TEST_F(AllTest, ThePingPhaseFillsTheFirstTenthThenBandwidthsRunInOrderOfPing) {
    // Region 3 pings fastest, then 1, then 2.
    std::vector<ptc::Region> list = regions(3);
    // Overrides the 30 ms from regions(), so the pings are 5 for region 3, 10 for region 1 and 20
    // for region 2. Bandwidths must then run in the order 3, 1, 2 and not in list order.
    script.ping(3, {5, -1});
    measure({{1, 2000}, {2, 1500}, {3, 3000}});
    // Holding the first bandwidth test freezes the dialog at the border between the phases, so the
    // status and the tenth of the bar can be read while they stand still. Without the release
    // further down the test would not end.
    script.holdBandwidth(3);
    SpeedAllTestDialog* dialog = open(list, SpeedAllTestDialog::kModeRegionList);
    ASSERT_NE(dialog, nullptr);
    SpeedTestDialogContent* panel = dialog->getPanel();
    ASSERT_TRUE(pumpUntil([&] { return script.bandwidths().size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return panel->getStatus() == "正在测试“区3”的带宽…"; }));
    EXPECT_FLOAT_EQ(panel->getProgress(), 0.1f) << "all three pinged";
    EXPECT_EQ(script.pinged().size(), 3u) << "two workers found nothing to ping";
    script.release();
    ASSERT_TRUE(pumpUntilTestEnds());
    EXPECT_EQ(script.bandwidths(), (std::vector<int>{3, 1, 2}));
    pump.frames(1);
    EXPECT_EQ(offered(), (std::vector<int>{3, 1, 2}));
}

TEST_F(AllTest, EveryMeasuredRegionIsReportedAndAnnouncedAndFailuresAreReportedToo) {
    std::vector<ptc::Region> list = regions(4);
    // Regions 3 and 4 fail in the ping phase, so they get no bandwidth test and no event. They are
    // still reported, with their failure code as the bandwidth: "3:-2" and "4:-1".
    script.ping(3, {-2, -2});
    script.ping(4, {-1, -1});
    measure({{1, 900}, {2, 1000}});
    ASSERT_NE(open(list, SpeedAllTestDialog::kModeRegionList), nullptr);
    ASSERT_TRUE(pumpUntilTestEnds());
    pump.frames(1);
    // None reaches 1,024 kbit/s.
    EXPECT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), 1u);
    EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
    // Events follow the order of the bandwidth tests, region 1 at 10 ms before region 2 at 20 ms,
    // so they can be checked by position, unlike the reports.
    ASSERT_EQ(speedEvents.size(), 2u);
    EXPECT_EQ(speedEvents[0].regionId, 1);
    EXPECT_EQ(speedEvents[0].ping, 10);
    EXPECT_EQ(speedEvents[0].kbps, 900);
    EXPECT_EQ(speedEvents[1].regionId, 2);
    EXPECT_EQ(listUpdates, 1);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 4; }));
    EXPECT_EQ(reportedRegions(), (std::vector<std::string>{"1:900", "2:1000", "3:-2", "4:-1"}));
}

TEST_F(AllTest, TheBestListHoldsUpToThreeRegionsFromOneMegabitDown) {
    std::vector<ptc::Region> list = regions(5);
    // Region 3 with 900 falls below the limit. That leaves four regions for three places, so
    // region 5 with 6000, the slowest of them, drops out and 1, 2 and 4 remain.
    measure({{1, 9000}, {2, 8000}, {3, 900}, {4, 7000}, {5, 6000}});
    ASSERT_NE(open(list, SpeedAllTestDialog::kModeRegionList), nullptr);
    ASSERT_TRUE(pumpUntilTestEnds());
    pump.frames(1);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(shown<SpeedBestRegionSelectDialog>().size(), 1u);
    // The regions went in without a last test, so the 9000 can only come from this run.
    EXPECT_EQ(shown<SpeedBestRegionSelectDialog>()[0]->getRegions()[0].last_speed_test().kbps(), 9000)
        << "the cards carry the reported results";
}

TEST_F(AllTest, TheModeDecidesWhatABestOfTwoMegabitsLeadsTo) {
    struct Case {
        int mode;
        bool choice;
        bool failure;
    };
    // The same results, 2000 and 1500 kbit/s, lead to three outcomes: too little for the game
    // detail, which shows the failure; enough for the lobby join, which offers a choice; and no
    // dialog at all for the watch list.
    const Case cases[] = {
        {SpeedAllTestDialog::kModeGameDetail, false, true},
        {SpeedAllTestDialog::kModeLobbyJoin, true, false},
        {SpeedAllTestDialog::kModeWatchList, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::vector<ptc::Region> list = regions(2);
        measure({{1, 2000}, {2, 1500}});
        ASSERT_NE(open(list, c.mode, [](const ptc::Region*) {}), nullptr);
        ASSERT_TRUE(pumpUntilTestEnds());
        pump.frames(1);
        EXPECT_EQ(shown<SpeedBestRegionSelectDialog>().size(), c.choice ? 1u : 0u);
        EXPECT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), c.failure ? 1u : 0u);
        // Clears the screen so that the next mode's counts start from zero.
        for (Dialog* left : shown<Dialog>()) left->dismiss();
    }
}

TEST_F(AllTest, AStopInTheBandwidthPhaseOffersWhatWasMeasuredOnlyToTheLobbyJoin) {
    for (int mode : {SpeedAllTestDialog::kModeLobbyJoin, SpeedAllTestDialog::kModeGameDetail}) {
        SCOPED_TRACE(mode);
        std::vector<ptc::Region> list = regions(3);
        // Region 1 measured, region 2 stopped midway, region 3 never reached;
        // region 3's old last test must not count.
        list[2] = region(3, "", 9000);
        measure({{1, 4000}, {2, 5000}, {3, 6000}});
        script.holdBandwidth(2);
        // The script keeps its record across both modes, so the wait counts from here: two more
        // bandwidth tests begun and one still running means region 1 is done and region 2 is held.
        const size_t before = script.bandwidths().size();
        SpeedAllTestDialog* dialog = open(list, mode, [](const ptc::Region*) {});
        ASSERT_NE(dialog, nullptr);
        // Region 2 is under way.
        ASSERT_TRUE(pumpUntil([&] { return script.bandwidths().size() == before + 2 && script.running() == 1; }));
        // The held test is not released by the case, so the stop itself has to end it; otherwise
        // the wait below would time out.
        tap(dialog->getStopButton());
        ASSERT_TRUE(pumpUntilTestEnds());
        pump.frames(1);
        if (mode == SpeedAllTestDialog::kModeLobbyJoin) {
            EXPECT_EQ(offered(), std::vector<int>{1});
            ASSERT_EQ(shown<SpeedBestRegionSelectDialog>().size(), 1u);
            EXPECT_TRUE(showsText(shown<SpeedBestRegionSelectDialog>()[0], "测速已停止，以下是已测出网络最好的服务器区"));
            EXPECT_TRUE(showsText(shown<SpeedBestRegionSelectDialog>()[0], "请选择一个区开始游戏"));
        } else {
            // A stopped game detail test closes without a choice and also without the failure that
            // a finished but too slow test would show.
            EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
            EXPECT_TRUE(dialogsWith<SpeedTestDialogFailure>().empty());
        }
        for (Dialog* left : shown<Dialog>()) left->dismiss();
    }
    // Region 2 was stopped in both runs: never reported.
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Anony", "report").size() == 2; }));
    EXPECT_EQ(reportedRegions(), (std::vector<std::string>{"1:4000", "1:4000"}));
}

TEST_F(AllTest, AStopEndsEveryPingWorkerAndStartsNoFurtherRegion) {
    // Twelve regions are more than the five workers can take at once, so seven are still waiting
    // at the stop and must not be pinged.
    std::vector<ptc::Region> list = regions(12);
    script.holdEveryPing();
    SpeedAllTestDialog* dialog = open(list, SpeedAllTestDialog::kModeLobbyJoin);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(script.waitForRunning(5, cocos2d::testing::kPatience));
    pump.frames(1);
    // The stop button has the focus while the test runs, so Enter is enough to stop it.
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getStopButton());
    pressEnter();
    ASSERT_TRUE(pumpUntilTestEnds());
    EXPECT_EQ(script.pinged().size(), 5u) << "the five under way, no more";
    EXPECT_TRUE(script.bandwidths().empty());
    pump.frames(2);
    EXPECT_TRUE(requestsOf("Anony", "report").empty()) << "stopped pings are no measurements";
    // Nothing was measured: the lobby join learns it from the failure.
    EXPECT_EQ(dialogsWith<SpeedTestDialogFailure>().size(), 1u);
    EXPECT_EQ(listUpdates, 1);
}

// Only region 1 meets both conditions: it lists the game and reaches 4000 kbit/s. Region 2 lists
// the game but has only 2000, and region 3 is the fastest with 8000 but does not list the game.
TEST_F(AllTest, TheArenaChoiceOffersTheGamesRegionsFromThreeMegabits) {
    constexpr int kGame = 1013;
    std::vector<ptc::Region> list = regions(3);
    for (ptc::Region& r : list) {
        if (r.id() != 3) r.set_fight_game_list({kGame, 2000});
    }
    RegionManager::getInstance()->setRegions(list);
    measure({{1, 4000}, {2, 2000}, {3, 8000}});
    ptc::game_entity game;
    game.set_game_id(kGame);
    SpeedAllTestDialog* dialog = SpeedAllTestDialog::create(list, SpeedAllTestDialog::kModeArena, game, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntilTestEnds());
    pump.frames(1);
    const std::vector<ArenaServerDialog*> arena = shown<ArenaServerDialog>();
    ASSERT_EQ(arena.size(), 1u);
    EXPECT_EQ(arena[0]->getRegions(), (std::map<int, bool>{{1, true}}));
    EXPECT_EQ(arena[0]->getGame().game_id(), kGame);
    EXPECT_TRUE(shown<SpeedBestRegionSelectDialog>().empty());
}

}  // namespace
