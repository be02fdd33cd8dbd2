// The spectate list as a user meets it against the scripted lobby and the
// test web API: how it is opened, the series and what each lists, the
// regions asked, the refresh every 15 seconds and on Y, the waits that end
// without an answer, the categories and one game's sessions, the back key,
// resting on a series and the question bubble.
#include <algorithm>

#include <gtest/gtest.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

#include "SpectateTestSupport.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "battle/BattlePages.h"
#include "battle/ObverseListLayer.h"
#include "battle/ObverseListScene.h"
#include "battle/ObverseSeries.h"
#include "core/Utils.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace spectate_test;
using lobby_test::kGame;
using lobby_test::kOtherRegion;
using lobby_test::kRegion;
using webapi_test::descendantsOf;
using webapi_test::buttonTitles;
using webapi_test::messageOf;
using Key = cocos2d::EventKeyboard::KeyCode;

// The helpers pair an action with the wait it needs. Requests are counted before the action, then
// the wait is for a higher count and for the cycle to end, so the checks see a settled list.
class SpectateList : public SpectateFixture {
protected:
    // Opens the list and waits until the first series' cycle has filled it.
    void openAndSettle(size_t seriesCount = 3, std::vector<int> regionIds = {}, int gameId = -1) {
        // A failed assertion leaves this helper only and the calling test runs on, with the
        // failure recorded.
        ASSERT_NE(open(std::move(regionIds), gameId), nullptr);
        ASSERT_TRUE(waitForSeries(seriesCount));
        ASSERT_TRUE(waitForIdle());
    }
    // Only for a series that is not selected yet and while no answer is awaited: a tap on the
    // selected one moves the focus, and a tap during a cycle sends nothing, so the wait for a new
    // query would fail.
    void choose(size_t index) {
        const size_t before = queries();
        tap(series().at(index));
        ASSERT_TRUE(waitForQueries(before + 1));
        ASSERT_TRUE(waitForIdle());
    }
    // Message boxes anywhere on the stage (the list's own stand on its layer).
    std::vector<DialogMessage*> shownMessages() const {
        // The page stands inside the one real scene.
        return descendantsOf<DialogMessage>(cocos2d::Director::getInstance()->getRunningScene());
    }
    // A missing text reads as "(none)", which fails a comparison without touching null.
    static std::string textAt(cocos2d::Node* parent, int tag) {
        auto* text = dynamic_cast<cocos2d::ui::Text*>(parent->getChildByTag(tag));
        return text ? text->getString() : "(none)";
    }
    // Looks below the list's layer only; a waiting dialog standing elsewhere is not seen.
    bool waitingShown() const { return !descendantsOf<DialogWaiting>(layer).empty(); }
    // Searches the whole scene stack and not just the running scene, so a list covered by another
    // page still counts as open.
    bool onStack() const {
        for (auto* scene : cocos2d::Director::getInstance()->getSceneStack()) {
            if (dynamic_cast<ObverseListScene*>(scene)) return true;
        }
        return false;
    }
    // The answer of a query the lobby was told to leave unanswered.
    bool answerWith(const std::vector<ObservableGame>& games) {
        // Answers one outstanding query, so a cycle over two regions needs two calls. The event
        // count is read before the push, and the helper returns true only when the client has
        // received the answer, which lets the caller check at once. If the push fails it does not
        // wait.
        Tarnix::GlsObservableGameList list;
        list.result = 0;
        list.games = games;
        const size_t before = eventCount(Tarnix::GlsEvent_ObservableGames);
        return server.pushRecord(lobby_test::kAccount, Tarnix::GlsEvent_ObservableGames, list) &&
               pump.settleUntil([&] { return eventCount(Tarnix::GlsEvent_ObservableGames) > before; });
    }
};

TEST_F(SpectateList, TheRouterOpensTheListForAGameAndRegionsOnlyWhenItNamesThem) {
    // makePage can build the page only after the battle pages are registered.
    registerBattlePages();
    struct Case {
        const char* json;
        std::vector<int> regionIds;
        int gameId;
    };
    // Missing fields and text that is not JSON give the same defaults, no regions and game -1. A
    // game_id of 0 is kept as 0 and not turned into -1, and game_id works without region_id.
    const Case cases[] = {
        {R"({"region_id":[],"game_id":-1})", {}, -1},
        {"{}", {}, -1},
        {"not json", {}, -1},
        {R"({"region_id":[3,7],"game_id":0})", {3, 7}, 0},
        {R"({"game_id":120})", {}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto* page = dynamic_cast<ObverseListScene*>(makePage(11, PageParams::fromJson(c.json)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getRegionIds(), c.regionIds);
        EXPECT_EQ(page->getGameId(), c.gameId);
    }
}

TEST_F(SpectateList, EachSeriesListsItsGamesOfFiveMinutesOrMoreFromTheFastRegions) {
    // The first series keeps only the listed game, the second leaves it out and the third has no
    // filter. The page adds the exact search after them, so four series are awaited.
    api.answer("setting", "peek_setting",
               seriesAnswer(R"({"id":"1","title":"太空","is_include":1,"id_list":[1001]},)"
                            R"({"id":"2","title":"其他","is_include":0,"id_list":[1001]},)"
                            R"({"id":"3","title":"全部"})"));
    // Each entry tests one rule: 299 s and 300 s stand on both sides of the five minutes, entry 2
    // belongs to another game, and entry 5 is long enough but in a region that is not asked.
    addGame(makeGame(1, kGame, kRegion, 600));
    addGame(makeGame(2, 1002, kRegion, 900));
    addGame(makeGame(3, kGame, kOtherRegion, 299));
    addGame(makeGame(4, kGame, kOtherRegion, 300));
    addGame(makeGame(5, 1002, 9, 3000));  // a region nobody measured is not asked
    openAndSettle(4);
    EXPECT_EQ(seriesTitles(), (std::vector<std::string>{"太空", "其他", "全部", Utils::getString("obverselist_exact_search")}));
    EXPECT_EQ(selectedSeries(), series().front()) << "the first series is chosen at once";
    EXPECT_EQ(FocusManager::getFocusedWidget(), series().front());
    EXPECT_EQ(queriedRegions(), (std::vector<int>{kRegion, kOtherRegion}));
    EXPECT_TRUE(layer->getGameList()->isVisible());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1, 4}));

    // What series two and three list; the loop starts at 1, hence expected[i - 1]. The second
    // drops the games of the first and leaves entry 2. The third shows all that passed, the 900 s
    // game first, and entry 3 with 299 s is in neither.
    const std::vector<std::vector<int>> expected = {{2}, {2, 1, 4}};
    for (size_t i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        choose(i);
        EXPECT_EQ(selectedSeries(), series().at(i));
        EXPECT_EQ(shownWatchIds(), expected[i - 1]);
    }
    EXPECT_TRUE(shownMessages().empty()) << "regions are measured: no speed test is offered";
}

TEST_F(SpectateList, OnlyRegionsMeasuredAt3072OrMoreAreAskedAndWithoutAnyTheSpeedTestIsOffered) {
    // 3071 is one below the limit and 3072 is on it. The last region is built by hand so that its
    // speed is not set at all, which differs from a speed of 0 and must also keep it from being
    // asked.
    RegionManager::getInstance()->setRegions(
        {region(3, 3071), region(kRegion, 3072), region(kOtherRegion, 20000), []() {
             ptc::Region never;
             never.set_id(6);
             return never;
         }()});
    openAndSettle();
    EXPECT_EQ(queriedRegions(), (std::vector<int>{kRegion, kOtherRegion}));
    EXPECT_TRUE(messages().empty());
    // The page is closed before the regions change, so the second part starts from a new page with
    // only the speeds 0 and -1.
    close();

    RegionManager::getInstance()->setRegions({region(3, 0), region(kRegion, -1)});
    // Queries of the first page stay in the log, so the check is that the count does not grow.
    const size_t before = queries();
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForSeries(3));
    DialogMessage* offer = waitForMessage(Utils::getString("speed_test_all_tips"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(buttonTitles(offer),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}));
    EXPECT_EQ(queries(), before) << "no region to ask";
    EXPECT_TRUE(waitForIdle()) << "no cycle waits";
    EXPECT_FALSE(emptyShown()) << "a cycle that sent nothing fills nothing";
}

TEST_F(SpectateList, OpenedForAGameItAsksItsRegionsMeasuredOrNotAndListsOnlyThatGame) {
    // Entry 2 is in an asked region but of another game, and entry 4 is the right game in a region
    // that is not asked. The other two remain, the 500 s one before the 400 s one.
    addGame(makeGame(1, 7, 3, 400));
    addGame(makeGame(2, 8, 3, 400));
    addGame(makeGame(3, 7, 5, 500));
    addGame(makeGame(4, 7, kRegion, 500));
    // Opened for a game, the page has one series of its own, the custom search, in place of the
    // usual three.
    openAndSettle(1, {3, 5}, 7);
    EXPECT_EQ(seriesTitles(), (std::vector<std::string>{Utils::getString("obverselist_custom_search")}));
    EXPECT_EQ(queriedRegions(), (std::vector<int>{3, 5}));
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{3, 1}));
    close();

    // With no game the regions are not used: the measured ones are asked.
    const size_t before = queries();
    // Game 0 counts as no game here, although regions are given. Passing the earlier count to
    // queriedRegions leaves out what the first page asked.
    openAndSettle(3, {3, 5}, 0);
    EXPECT_EQ(queriedRegions(before), (std::vector<int>{kRegion, kOtherRegion}));
}

TEST_F(SpectateList, TheListRefreshesAfterFifteenSecondsAndOnYOnlyWhenNoAnswerIsAwaited) {
    addGame(makeGame(1, kGame, kRegion, 600));
    // The server keeps silent, so the test decides when each answer comes and can look at the page
    // between them.
    server.ignoreRequests(kQueryOp);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForSeries(3));
    ASSERT_TRUE(waitForQueries(2));
    // The later steps measure from this moment, so the time spent handling answers does not move
    // the limits.
    const double asked = pump.now();
    EXPECT_TRUE(waitingShown()) << "the series' cycle waits behind the dialog";
    // One query for each of the two measured regions.
    EXPECT_EQ(layer->getPendingQueries(), 2);
    padStroke(kPadY);
    EXPECT_EQ(queries(), 2u) << "Y while answers are awaited";
    ASSERT_TRUE(answerWith({makeGame(1, kGame, kRegion, 600)}));
    EXPECT_EQ(layer->getPendingQueries(), 1);
    EXPECT_TRUE(shownWatchIds().empty()) << "the list fills once every answer is in";
    // An answer without games counts like any other: it brings the pending number to 0 and lets
    // the list fill.
    ASSERT_TRUE(answerWith({}));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1}));

    // The clock: 15 s after the cycle nothing yet; past them a cycle
    // without the waiting dialog.
    pump.advance(14.8 - (pump.now() - asked));
    EXPECT_EQ(queries(), 2u);
    // 14.8 s had passed since the queries; with these 0.5 s it is 15.3 s, past the refresh time.
    // Two more queries make four.
    pump.advance(0.5);
    ASSERT_TRUE(waitForQueries(4));
    EXPECT_FALSE(waitingShown());
    padStroke(kPadY);
    EXPECT_EQ(queries(), 4u) << "Y while the refresh's answers are awaited";
    // Nothing was removed from the lobby's own games. The list becomes empty because both answers
    // are given by hand without a game.
    ASSERT_TRUE(answerWith({}));
    ASSERT_TRUE(answerWith({}));
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(shownWatchIds().empty());
    EXPECT_TRUE(emptyShown()) << "a cycle with no game shows the empty list";
    EXPECT_EQ(layer->getEmptyText()->getString(), Utils::getString("obverselist_region_no_games"));

    // The server answers by itself again. With no answer awaited, Y starts a cycle at once and
    // does not wait for the 15 seconds.
    server.ignoreRequests(kQueryOp, false);
    padStroke(kPadY);
    ASSERT_TRUE(waitForQueries(6));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1}));
    EXPECT_FALSE(emptyShown()) << "the next cycle with games hides it";
}

TEST_F(SpectateList, AnAnswerThatNeverComesIsGivenUpAfterTenSecondsAndALobbyDropEndsTheCycle) {
    addGame(makeGame(1, kGame, kRegion, 600));
    server.ignoreRequests(kQueryOp);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForQueries(2));
    const double asked = pump.now();
    ASSERT_TRUE(answerWith({makeGame(1, kGame, kRegion, 600)}));
    // Reaches 9.5 s after the queries, with one of two answers in: the page still waits. The next
    // second passes the ten seconds and the cycle ends with what it has.
    pump.advance(9.5 - (pump.now() - asked));
    EXPECT_EQ(layer->getPendingQueries(), 1);
    EXPECT_TRUE(waitingShown());
    pump.advance(1);
    ASSERT_TRUE(waitForIdle()) << "the wait ends without the lost answer";
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1})) << "what did answer is shown";

    // An answer nobody on this page asked for while it is idle is not counted.
    ASSERT_TRUE(answerWith({makeGame(9, kGame, kRegion, 600)}));
    // Counting this answer would take the pending number below 0, and showing it would put game 9
    // into a list that nobody refreshed.
    EXPECT_EQ(layer->getPendingQueries(), 0);
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1}));

    padStroke(kPadY);
    ASSERT_TRUE(waitForQueries(4));
    // Two answers are outstanding when the connection goes. If they stayed counted, Y and the
    // timed refresh would find the page still waiting.
    ASSERT_EQ(layer->getPendingQueries(), 2);
    ASSERT_TRUE(server.drop(lobby_test::kAccount));
    ASSERT_TRUE(pump.settleUntil([&] { return layer->getPendingQueries() == 0; })) << "the drop releases the cycle";
    EXPECT_TRUE(waitForIdle());
}

// The list rests between its cycles: the rests it takes (each as long as
// the scheduler allows) reach the refresh, and while answers are awaited
// they reach the time the answers are given up at; each rest's end does
// its work.
TEST_F(SpectateList, BetweenCyclesTheListRestsUntilTheRefreshOrTheAnswersTimeIsUp) {
    addGame(makeGame(1, kGame, kRegion, 600));
    openAndSettle();
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // Rests up to `span` from now, as the window's loop would: each as long
    // as the scheduler allows; the frames between them (what the page's own
    // timers start) stay few.
    const auto restFor = [&](double span) {
        const double end = pump.now() + span;
        int awake = 0;
        while (pump.now() < end) {
            // More than 0 means nothing is due yet and the window's loop could sleep. The step
            // goes 0.01 s past the due time so that the timer fires, and is cut at the end of the
            // span: with 2 s until due and 5 s left it advances 2.01 s, with 1 s left just 1 s.
            const double due = scheduler->secondsUntilDue();
            if (due > 0) {
                pump.advance(std::min(due + 0.01, end - pump.now()));
            } else if (++awake > 30) {
                // The frames in which something was due are counted over the whole span, not in a
                // row. More than 30 mean that the page keeps the loop awake, and the caller's
                // assertion fails.
                return false;
            } else {
                pump.frames(1);
            }
        }
        return true;
    };
    // Opening leaves work that is due at once, so the test first waits until the page rests at
    // all.
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; })) << "the shown list rests";
    const size_t before = queries();
    // Set before the refresh comes, so that its cycle stays open for the second half of the test.
    server.ignoreRequests(kQueryOp);
    ASSERT_TRUE(restFor(ObverseListLayer::kRefreshSeconds - 0.5));
    EXPECT_EQ(queries(), before) << "not yet";
    pump.advance(1);
    ASSERT_TRUE(waitForQueries(before + 2)) << "the refresh";

    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; })) << "awaiting answers it rests too";
    // Stops short of the time at which the answers are given up; both are still awaited. The 1.5 s
    // after that take it past the limit, and the pending number drops to 0 with no answer
    // received.
    ASSERT_TRUE(restFor(ObverseListLayer::kAnswerTimeoutSeconds - 1));
    EXPECT_EQ(layer->getPendingQueries(), 2);
    pump.advance(1.5);
    EXPECT_EQ(layer->getPendingQueries(), 0) << "the answers' time ran out";
    EXPECT_TRUE(waitForIdle());
}

TEST_F(SpectateList, AFailedSeriesRequestSaysWhyLeavesTheColumnEmptyAndBackLeaves) {
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::string message;  // empty: none shown
    };
    // A refusal shows its text with the code in brackets. Code 100000005 is passed over without a
    // message. "network" is a marker for the loop below and not the text that is expected.
    const Case cases[] = {
        {"refused", webapitest::WebApiReply::failure(5, "维护中"), "维护中(5)"},
        {"passed over", webapitest::WebApiReply::failure(100000005, "x"), ""},
        {"dropped", webapitest::WebApiReply::dropped(), "network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply holds for one request only, so each round sets its own.
        api.answerOnce("setting", "peek_setting", c.reply);
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return api.requests().size() > 0 && DialogWaiting::workingCount() == 0; }));
        pump.frames(3);
        EXPECT_TRUE(series().empty());
        if (c.message.empty()) {
            EXPECT_TRUE(shownMessages().empty());
        } else {
            ASSERT_EQ(shownMessages().size(), 1u);
            const std::string text = messageOf(shownMessages().front());
            if (c.message == "network") {
                // rfind with position 0 is a test for the beginning of the text. Only the first 12
                // bytes of the pattern are compared, as what follows may differ.
                EXPECT_EQ(text.rfind(Utils::getString("common_http_error").substr(0, 12), 0), 0u) << text;
            } else {
                EXPECT_EQ(text, c.message);
            }
            EXPECT_EQ(buttonTitles(shownMessages().front()), (std::vector<std::string>{Utils::getString("common_sure")}));
            // The message has to be gone before B is pressed below, since that press is meant for
            // the list and not for the box.
            press(shownMessages().front(), Utils::getString("common_sure"));
            ASSERT_TRUE(pumpUntil([&] { return shownMessages().empty(); }));
        }
        EXPECT_EQ(queries(), 0u) << "no series, no region to ask";
        EXPECT_FALSE(emptyShown());
        padStroke(kPadB);
        ASSERT_TRUE(pumpUntil([&] { return !onStack(); })) << "back leaves an empty list";
        // The page has left the stack, so the fixture's pointer to its layer must not be used
        // again. The next round opens a new page.
        layer = nullptr;
        clearDialogs();
    }
}

TEST_F(SpectateList, ExactSearchGroupsTheGamesAndACategoryShowsOneGameUntilBack) {
    // Five sessions of game 12 against two of game 30 put 12 first. Entry 6 is added before entry
    // 7 but has run for less time, which separates the order of arrival from the order by time.
    for (int id = 1; id <= 5; ++id) addGame(makeGame(id, 12, kRegion, 400 + id));
    ObservableGame other = makeGame(6, 30, kOtherRegion, 400);
    other.game.description = "第三十";
    addGame(other);
    ObservableGame second = makeGame(7, 30, kOtherRegion, 500);
    second.game.description = "不同的名字";
    addGame(second);
    openAndSettle();
    // Index 2 is the exact search, which stands after the fixture's first two series.
    choose(2);
    ASSERT_TRUE(layer->getCateList()->isVisible());
    EXPECT_FALSE(layer->getGameList()->isVisible());
    const std::vector<ObverseGameCateItem*> categories = categoryTiles();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->getCategory().gameId, 12);
    EXPECT_EQ(textAt(categories[0], ObverseGameCateItem::kTagCount),
              Utils::format(Utils::getString("obverselist_game_count").c_str(), 5));
    EXPECT_EQ(categories[1]->getCategory().gameCount, 2);
    // The name comes from entry 6, the first to arrive, although entry 7 has run longer and leads
    // the grid of sessions further down.
    EXPECT_EQ(textAt(categories[1], ObverseGameCateItem::kTagTitle), "第三十")
        << "the first listed game names the category";

    // A category: that game's sessions in the game list, the series as it was.
    const size_t before = queries();
    // Opening a category starts a cycle of its own, one query for each region.
    tap(categories[1]);
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(layer->getCurrentSeries().title(), obverse_events::kCustomFindName);
    // The page works with a temporary series that filters on game 30, while the column keeps the
    // exact search selected, so Back has a series to return to.
    EXPECT_EQ(layer->getCurrentSeries().id_list(), (std::vector<int>{30}));
    EXPECT_TRUE(layer->getGameList()->isVisible());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{7, 6}));
    EXPECT_EQ(selectedSeries(), series().at(2));

    // Back: the categories again, the page stays, and the focus is on the
    // category chosen.
    padStroke(kPadB);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(onStack());
    EXPECT_TRUE(layer->getCateList()->isVisible());
    EXPECT_EQ(categoryTiles().size(), 2u);
    // categories was read before the category was opened. The same pointer having the focus shows
    // that its tile was kept and not built anew.
    EXPECT_EQ(FocusManager::getFocusedWidget(), categories[1]);
}

// By the pad: 按游戏查找, its first category and A. The list shown now is
// that game's sessions, and the focus, drawn, is on its first card (not on
// the category, hidden with its list); B brings it back to the category.
// Once that game's sessions are all gone at a refresh, it is on the series.
TEST_F(SpectateList, AChosenCategoryDrawsTheFocusOnItsFirstGameAndBackOnTheCategory) {
    for (int id = 1; id <= 3; ++id) addGame(makeGame(id, 12, kRegion, 400 + id));
    addGame(makeGame(4, 30, kOtherRegion, 400));
    openAndSettle();
    // Owning the focus is not enough for the user to see it: the widget must also be highlighted
    // and have no hidden parent. A category keeps its place in the hidden list, which is the case
    // this catches.
    const auto drawnOn = [](cocos2d::ui::Widget* widget) {
        return widget && FocusManager::getFocusedWidget() == widget && widget->isHighlighted() &&
               FocusManager::isVisibleInTree(widget);
    };
    ASSERT_EQ(FocusManager::getFocusedWidget(), series().at(0));
    padStroke(kPadDown);
    padStroke(kPadDown);
    size_t before = queries();
    // Two strokes down only move the focus. One second of rest there is what selects the exact
    // search and starts its cycle.
    pump.advance(1.0);
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(series().at(2)->isSelected());
    padStroke(kPadRight);
    const std::vector<ObverseGameCateItem*> categories = categoryTiles();
    ASSERT_EQ(categories.size(), 2u);
    ASSERT_EQ(categories[0]->getCategory().gameId, 12);
    ASSERT_TRUE(drawnOn(categories[0]));

    // The count is taken again before each action that starts a cycle, as the wait is for two more
    // queries than before it.
    before = queries();
    padStroke(kPadA);
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(waitForIdle());
    // The running times are 403, 402 and 401 s, so the longest, entry 3, is the first card.
    ASSERT_EQ(shownWatchIds(), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(drawnOn(tile(0, 1))) << "the first card of the game chosen";
    padStroke(kPadRight);
    EXPECT_TRUE(drawnOn(tile(0, 2))) << "the keys go on from the first card";

    padStroke(kPadB);
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(layer->getCateList()->isVisible());
    EXPECT_TRUE(drawnOn(categories[0])) << "back on the category chosen";

    before = queries();
    padStroke(kPadA);
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(drawnOn(tile(0, 1)));
    // The lobby still has the three games, so it is silenced and the refresh is answered by hand
    // without games. The cards vanish with no key pressed, while one of them has the focus.
    server.ignoreRequests(kQueryOp);
    before = queries();
    pump.advance(ObverseListLayer::kRefreshSeconds + 0.5f);
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(answerWith({}));
    ASSERT_TRUE(answerWith({}));
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(emptyShown());
    EXPECT_TRUE(drawnOn(series().at(2))) << "no card left: the series chosen";
}

TEST_F(SpectateList, ExactSearchWithoutRunningGamesShowsNoCategoryAndTheEmptyList) {
    // No game is added, so both regions answer with empty lists and there is nothing to group.
    openAndSettle();
    choose(2);
    EXPECT_TRUE(categoryTiles().empty());
    EXPECT_TRUE(emptyShown());
}

TEST_F(SpectateList, BackFromTheGridGoesToTheSelectedSeriesAndFromTheColumnLeaves) {
    // Four games give the grid a second tile to the right of the first, which the step off the
    // first card needs.
    for (int id = 1; id <= 4; ++id) addGame(makeGame(id, kGame, kRegion, 600 + id));
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "B");
        openAndSettle();
        ObverseSeries* first = series().front();
        ASSERT_EQ(FocusManager::getFocusedWidget(), first);
        // Clicking the selected series sends the focus to the grid.
        padStroke(kPadA);
        ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == tile(0, 1); }));
        padStroke(kPadRight);
        ASSERT_EQ(FocusManager::getFocusedWidget(), tile(0, 2));
        const auto back = [&] { escape ? keyStroke(Key::KEY_ESCAPE) : padStroke(kPadB); };
        // The first back only moves the focus from the grid to the column. Only the second, with
        // the focus already there, leaves the page.
        back();
        EXPECT_TRUE(onStack());
        EXPECT_EQ(FocusManager::getFocusedWidget(), first) << "the focus goes back to the selected series";
        back();
        ASSERT_TRUE(pumpUntil([&] { return !onStack(); }));
        // The layer belonged to the page that just left; the next round opens its own.
        layer = nullptr;
        clearDialogs();
    }
}

TEST_F(SpectateList, MovingIntoTheColumnLandsOnTheSelectedSeriesAndRestingSelects) {
    // The third series lists only game 1002, and the lobby has a session of kGame alone. An empty
    // grid therefore proves that the third series was really applied.
    api.answer("setting", "peek_setting",
               seriesAnswer(R"({"title":"一"},{"title":"二"},{"title":"三","is_include":1,"id_list":[1002]})"));
    addGame(makeGame(1, kGame, kRegion, 600));
    openAndSettle(4);
    ObverseSeries* first = series().at(0);
    ASSERT_TRUE(first->isSelected());

    // Down twice quickly: the series passed over are not chosen.
    const size_t before = queries();
    ASSERT_EQ(FocusManager::getFocusedWidget(), first);
    padStroke(kPadDown);
    ASSERT_EQ(FocusManager::getFocusedWidget(), series().at(1));
    pump.advance(0.4);
    padStroke(kPadDown);
    ASSERT_EQ(FocusManager::getFocusedWidget(), series().at(2));
    // 0.9 s have passed since the first stroke, but only 0.5 s on the third series, so the second
    // stroke started the wait anew. The 0.4 s further down bring it to 0.9 s, past the 0.8 s
    // needed.
    pump.advance(0.5);
    EXPECT_TRUE(first->isSelected()) << "0.8 s had not passed on either";
    EXPECT_EQ(queries(), before);
    pump.advance(0.4);
    ASSERT_TRUE(waitForQueries(before + 2));
    EXPECT_TRUE(series().at(2)->isSelected());
    EXPECT_FALSE(first->isSelected());
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(shownWatchIds().empty()) << "series three lists game 1002 only";

    // Resting on the selected series schedules nothing.
    const size_t rested = queries();
    // A second is longer than the wait for selecting, so a cycle started by resting would show up
    // in the count.
    pump.advance(1.0);
    EXPECT_EQ(queries(), rested);

    // From the question button the move into the column lands on the
    // selected series, whichever is nearest.
    FocusManager::setFocus(layer->getQuestionButton());
    padStroke(kPadDown);
    EXPECT_EQ(FocusManager::getFocusedWidget(), series().at(2));

    // With the mouse, focus alone never chooses.
    FocusManager::setInputMode(0);
    FocusManager::setFocus(series().at(1));
    // The same second of rest that selects a series in pad mode must do nothing here.
    pump.advance(1.0);
    EXPECT_FALSE(series().at(1)->isSelected());
    // The input mode is static in FocusManager, so it is set back for the tests that follow.
    FocusManager::setInputMode(1);
}

TEST_F(SpectateList, TheQuestionButtonShowsItsTipsOnClickOnFocusAndHidesThemOnATouchOutside) {
    openAndSettle();
    TipsLayout* bubble = layer->getTipsBubble();
    cocos2d::ui::Button* button = layer->getQuestionButton();
    ASSERT_FALSE(bubble->isVisible());
    tap(button);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(button->isHighlighted());
    tap(button);
    EXPECT_FALSE(bubble->isVisible()) << "a second click hides it";
    EXPECT_FALSE(button->isHighlighted());

    // The focus is first moved elsewhere, so that giving it to the button is a real change,
    // whatever the taps before left behind.
    FocusManager::setFocus(series().front());
    FocusManager::setFocus(button);
    EXPECT_TRUE(bubble->isVisible()) << "the focus on the button shows the tips";
    FocusManager::setFocus(series().front());
    EXPECT_FALSE(bubble->isVisible()) << "and leaving it hides them";

    tap(button);
    ASSERT_TRUE(bubble->isVisible());
    // The point must miss the button as well as the bubble, since a touch on the button would be a
    // click that toggles the tips. After it the button has lost its focus too.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(1500, 200));
    pump.frames(2);
    EXPECT_FALSE(bubble->isVisible()) << "a touch outside the bubble hides it";
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isFocused());

    // A touch that starts on the button and is dragged away leaves the
    // focus alone until the next click.
    const cocos2d::Vec2 onButton = button->convertToWorldSpace(
        cocos2d::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
    // Starts in the middle of the button and ends as cancelled, so it is a press that never
    // becomes a click.
    cocos2d::InputInjector::getInstance()->touchBegan(1, onButton);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchMoved(1, cocos2d::Vec2(900, 400));
    cocos2d::InputInjector::getInstance()->touchCancelled(1, cocos2d::Vec2(900, 400));
    pump.frames(1);
    FocusManager::setFocus(button);
    // The same setFocus call showed the tips earlier in this test; the unfinished press makes the
    // difference.
    EXPECT_FALSE(bubble->isVisible());
}

TEST_F(SpectateList, ASeriesChosenDuringACycleFiltersWhatIsStillToComeAndAReturnAsksNoSeriesAgain) {
    addGame(makeGame(1, kGame, kRegion, 600));
    addGame(makeGame(2, 1002, kOtherRegion, 600));
    openAndSettle();
    ASSERT_EQ(shownWatchIds(), (std::vector<int>{1}));

    // The second series is chosen while the refresh's answers are awaited:
    // no new cycle; the answer still to come is filtered by it.
    server.ignoreRequests(kQueryOp);
    pump.advance(ObverseListLayer::kRefreshSeconds + 0.5);
    ASSERT_TRUE(waitForQueries(4));
    // This answer comes while the first series is still selected and is filtered by it at once,
    // which keeps game 1.
    ASSERT_TRUE(answerWith({makeGame(1, kGame, kRegion, 600)}));
    tap(series().at(1));
    EXPECT_TRUE(series().at(1)->isSelected());
    EXPECT_EQ(queries(), 4u) << "no cycle while one is outstanding";
    // Under the second series this answer adds only game 2. Its game 1 is filtered out, so the 1
    // in the list comes from the first answer and stands there once.
    ASSERT_TRUE(answerWith({makeGame(1, kGame, kRegion, 600), makeGame(2, 1002, kOtherRegion, 600)}));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{1, 2})) << "the first answer passed the first series";
    server.ignoreRequests(kQueryOp, false);

    // Another page over the list and back: the series are not asked again,
    // and the list refreshes on its own once 15 s have passed.
    const size_t seriesAsked = api.requests().size();
    const size_t before = queries();
    auto* over = ZervaScene::create();
    cocos2d::Director::getInstance()->pushScene(over);
    // The covered layer must have stopped running before the clock moves on, or the refresh could
    // still fire.
    ASSERT_TRUE(pumpUntil([&] { return !layer->isRunning(); }));
    // One second more than the refresh time, so a timer that ran on under the other page would
    // have sent queries. After the return the overdue cycle starts without a key.
    pump.advance(ObverseListLayer::kRefreshSeconds + 1);
    EXPECT_EQ(queries(), before) << "no cycle while the list is covered";
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return layer->isRunning(); }));
    ASSERT_TRUE(waitForQueries(before + 2));
    ASSERT_TRUE(waitForIdle());
    // Only the requests made since the page was covered are looked at; the one from opening the
    // page comes before seriesAsked.
    for (size_t i = seriesAsked; i < api.requests().size(); ++i) {
        EXPECT_NE(api.requests()[i].action(), "peek_setting") << "the series are asked once";
    }
    // This whole cycle ran under the second series, so game 1, left from the mixed cycle, is gone.
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{2}));

    // The lobby gone: a forced refresh sends nothing and shows no dialog.
    ASSERT_TRUE(server.drop(lobby_test::kAccount));
    // The page must have heard of the disconnection before Y is pressed, or the refresh would be
    // tried on a connection it still takes for open.
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_Disconnected));
    const size_t offline = queries();
    padStroke(kPadY);
    pump.frames(3);
    EXPECT_EQ(queries(), offline);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(shownWatchIds(), (std::vector<int>{2})) << "the list keeps what it shows";
}

}  // namespace
