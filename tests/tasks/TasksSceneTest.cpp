// The task page as a user meets it: the first list on the daily tab, the
// tab asked for by the router, the delayed switch while walking the tabs,
// the view reports and the red points they bring, the way back from a row,
// paging with LT and RT, and the failures of the list.
#include "base/CCScheduler.h"
#include "TaskPageSupport.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "tasks/TaskItem.h"
#include "tasks/TaskList.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace help_test {
namespace {

using cocos2d::EventKeyboard;

const cocos2d::Color3B kSelected(35, 170, 55);
const cocos2d::Color3B kNormal(188, 188, 188);

// Grow, daily and promotion tasks: `daily` of them daily, two of the others.
std::vector<Json::Value> someTasks(int daily) {
    std::vector<Json::Value> list;
    list.push_back(taskRecord("1", "1", "成长一"));
    list.push_back(taskRecord("2", "1", "成长二"));
    for (int i = 0; i < daily; ++i) list.push_back(taskRecord(std::to_string(10 + i), "2", "每日 " + std::to_string(i)));
    list.push_back(taskRecord("30", "3", "活动一"));
    list.push_back(taskRecord("31", "3", "活动二"));
    list.push_back(taskRecord("40", "4", "第四类"));
    list.push_back(taskRecord("41", "", "没有类别"));
    Json::Value untyped = taskRecord("42", "", "无类别字段");
    untyped.removeMember("task_type");
    list.push_back(untyped);
    return list;
}

class TasksSceneTest : public TaskPageFixture {
protected:
    int shownKind(TasksScene* page) const {
        int shown = 0;
        for (int kind = 1; kind <= 3; ++kind) {
            if (page->listOf(kind)->isVisible()) shown = shown ? -1 : kind;
        }
        return shown;
    }
    std::vector<long long> viewReports() const {
        std::vector<long long> kinds;
        for (const auto& call : callsOf("Task", "view_task_list")) kinds.push_back(call.intParam("task_type", 0));
        return kinds;
    }
    // Leaves the page for another one and comes back, as a row's jump does.
    void leaveAndReturn(TasksScene* page) {
        const size_t lists = callsOf("Task", "get_task_list").size();
        director()->pushScene(cocos2d::ZervaVirtualScene::create());
        pump.frames(2);
        director()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == page; }));
        ASSERT_TRUE(waitForCalls("Task", "get_task_list", lists + 1));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
    }
};

TEST_F(TasksSceneTest, TheFirstListShowsTheDailyTabAndAnEmptyOneSendsNoViewReport) {
    serveTasks(someTasks(0));
    TasksScene* page = openTasks();
    const auto query = callsOf("Task", "get_task_list").back();
    EXPECT_EQ(webapi_test::kDevice, query.param("deviceid"));
    EXPECT_TRUE(query.has("pid"));
    EXPECT_TRUE(query.has("version"));

    EXPECT_EQ(2, shownKind(page));
    EXPECT_EQ(page->listOf(2), page->getCurrentList());
    EXPECT_TRUE(page->getEmptyView()->isVisible());
    EXPECT_TRUE(page->getDailyTip()->isVisible());
    EXPECT_EQ(page->tabOf(2), FocusManager::getFocusedWidget());
    EXPECT_EQ(kSelected, page->tabOf(2)->getTitleColor());
    EXPECT_EQ(kNormal, page->tabOf(1)->getTitleColor());
    // Types "4", empty and absent are in no list.
    EXPECT_EQ(2u, page->listOf(1)->getItems().size());
    EXPECT_EQ(2u, page->listOf(3)->getItems().size());
    pump.frames(5);
    EXPECT_TRUE(viewReports().empty());
    EXPECT_TRUE(callsOf("Banner", "get_reddot_list").empty());
    for (int kind = 1; kind <= 3; ++kind) EXPECT_FALSE(page->redPointOf(kind)->isVisible()) << kind;
}

TEST_F(TasksSceneTest, TheRoutersTaskTypeChoosesTheFirstTab) {
    struct Case {
        int taskTypeId;
        int shown;            // 0: none
        bool dailyFocused;
    };
    const Case cases[] = {{3, 3, false}, {1, 1, false}, {4, 0, false}, {0, 2, true}, {-1, 2, true}};
    serveTasks(someTasks(2));
    for (const Case& c : cases) {
        TasksScene* page = openTasks(c.taskTypeId);
        EXPECT_EQ(c.shown, shownKind(page)) << c.taskTypeId;
        EXPECT_EQ(std::min(c.taskTypeId, 0), page->getTaskTypeId()) << c.taskTypeId << ": the first list consumes a type";
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        if (c.shown && !c.dailyFocused) {
            EXPECT_EQ(page->tabOf(c.shown), focused) << c.taskTypeId;
            EXPECT_EQ(kSelected, page->tabOf(c.shown)->getTitleColor()) << c.taskTypeId;
        }
        if (c.dailyFocused) {
            EXPECT_EQ(page->tabOf(2), focused) << c.taskTypeId;
        }
        if (!c.shown) {
            for (int kind = 1; kind <= 3; ++kind) {
                EXPECT_FALSE(page->tabOf(kind)->isFocused()) << "4 clears the tabs' focus";
                EXPECT_FALSE(page->tabOf(kind)->isHighlighted()) << "and their highlights";
            }
            // The next list shows the daily tab.
            leaveAndReturn(page);
            EXPECT_EQ(2, shownKind(page));
        }
        director()->popScene();
        pump.frames(2);
    }
}

TEST_F(TasksSceneTest, RestingOnATabShowsItsListAndReportsItMovingOnSoonerDoesNot) {
    serveTasks(someTasks(2));
    TasksScene* page = openTasks();
    ASSERT_TRUE(pumpUntil([&] { return viewReports().size() == 1; }));
    EXPECT_EQ(std::vector<long long>{2}, viewReports());

    // The column runs daily, grow, promotion from the top.
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(page->tabOf(1), FocusManager::getFocusedWidget());
    pump.advance(0.5);
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(page->tabOf(3), FocusManager::getFocusedWidget());
    pump.advance(0.6);
    EXPECT_EQ(2, shownKind(page)) << "1.1 s after the first move, 0.6 s after the last";
    pump.advance(0.3);
    EXPECT_EQ(3, shownKind(page));
    EXPECT_EQ(kSelected, page->tabOf(3)->getTitleColor());
    EXPECT_FALSE(page->getDailyTip()->isVisible());
    EXPECT_FALSE(page->getEmptyView()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return viewReports().size() == 2; }));
    EXPECT_EQ(3, viewReports().back()) << "only the list shown is reported";

    // Up and down again within 0.8 s: nothing new.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    pump.advance(0.3);
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    pump.advance(0.5);
    EXPECT_EQ(3, shownKind(page));
    pump.advance(0.5);
    pump.frames(3);
    EXPECT_EQ(2u, viewReports().size()) << "resting on the shown tab shows nothing new";
}

TEST_F(TasksSceneTest, RedPointsFollowTheCountersAfterEachViewReport) {
    struct Case {
        std::vector<int> counters;  // unreward grow, daily, activity; unread grow, daily, activity
        bool grow, daily, promotion;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 0}, true, false, false},
        {{0, 0, 0, 0, 2, 0}, false, true, false},
        {{0, 0, 0, 0, 0, 3}, false, false, true},
        {{-1, -1, -1, -1, -1, -1}, false, false, false},
        {{0, 4, 2, 1, -1, 0}, true, true, true},
    };
    serveTasks(someTasks(1));
    serveRedPoints(cases[0].counters);
    TasksScene* page = openTasks();
    for (const Case& c : cases) {
        serveRedPoints(c.counters);
        const size_t before = callsOf("Banner", "get_reddot_list").size();
        // The first list's report brings the first red points; every return
        // reports the shown list again.
        if (&c != &cases[0]) leaveAndReturn(page);
        ASSERT_TRUE(waitForCalls("Banner", "get_reddot_list", &c == &cases[0] ? 1 : before + 1));
        EXPECT_EQ(5, callsOf("Banner", "get_reddot_list").back().intParam("type", 0));
        ASSERT_TRUE(pumpUntil([&] {
            return page->redPointOf(1)->isVisible() == c.grow && page->redPointOf(2)->isVisible() == c.daily &&
                   page->redPointOf(3)->isVisible() == c.promotion;
        })) << ::testing::PrintToString(c.counters);
    }

    // A refused view report asks for no red points; a failed red point
    // request shows the transfer error with its code, never the body.
    const size_t dots = callsOf("Banner", "get_reddot_list").size();
    api.answerOnce("Task", "view_task_list", webapitest::WebApiReply::failure(2, "稍后再试"));
    leaveAndReturn(page);
    pump.frames(5);
    EXPECT_EQ(dots, callsOf("Banner", "get_reddot_list").size());
    EXPECT_TRUE(page->redPointOf(1)->isVisible()) << "the points stay as they were";
    api.answerOnce("Banner", "get_reddot_list", webapitest::WebApiReply::withStatus(502, "<html>bad gateway</html>"));
    leaveAndReturn(page);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    const std::string shownText = toasts().front();
    EXPECT_EQ(std::string::npos, shownText.find("bad gateway")) << shownText;
    const std::string httpError = Utils::getString("common_http_error");
    EXPECT_EQ(httpError.substr(0, httpError.find('(')), shownText.substr(0, httpError.find('('))) << shownText;
}

TEST_F(TasksSceneTest, FromARowTheColumnIsEnteredOnTheShownTabAndBackLeavesInTwoSteps) {
    serveTasks(someTasks(3));
    TasksScene* page = openTasks(3);
    ASSERT_EQ(3, shownKind(page));
    // A click on the tab goes into its list.
    pressWidget(page->tabOf(3));
    TaskItem* first = rowsOf(page->listOf(3)).front();
    ASSERT_EQ(first->getButton(), FocusManager::getFocusedWidget());
    EXPECT_TRUE(first->getFocusFrame()->isVisible());

    // Left from the top row lands on whichever tab is nearest; the page
    // takes the focus on to the promotion tab.
    stroke(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    pump.frames(2);
    EXPECT_EQ(page->tabOf(3), FocusManager::getFocusedWidget());
    EXPECT_FALSE(first->getFocusFrame()->isVisible());
    pump.advance(1.0);
    EXPECT_EQ(3, shownKind(page)) << "the shown list stays";

    FocusManager::setFocus(rowsOf(page->listOf(3)).back()->getButton());
    padStroke(1005);
    EXPECT_EQ(page->tabOf(3), FocusManager::getFocusedWidget()) << "back from a row: the tab";
    EXPECT_EQ(page, director()->getRunningVirtualScene());
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; })) << "back again leaves";
}

TEST_F(TasksSceneTest, TabsTakeTapsFromARowAndTheWheelScrollsTheListUnderTheCursor) {
    std::vector<Json::Value> list;
    for (int i = 0; i < 14; ++i) list.push_back(taskRecord(std::to_string(100 + i), "1", "成长 " + std::to_string(i)));
    list.push_back(taskRecord("200", "2", "每日"));
    list.push_back(taskRecord("300", "3", "活动"));
    serveTasks(list);
    TasksScene* page = openTasks();
    auto* input = cocos2d::InputInjector::getInstance();
    auto centreOf = [](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return cocos2d::Vec2(frame.centerX, frame.centerY);
    };
    // A click: the button goes down in one frame and up a few later, as a
    // mouse's does.
    auto tapOn = [&](cocos2d::Node* node) {
        input->touchBegan(0, centreOf(node));
        pump.frames(3);
        input->touchEnded(0, centreOf(node));
        pump.frames(3);
    };

    // A tap on a tab shows its list and goes into it; a tap on another tab
    // from that row shows the other list.
    tapOn(page->tabOf(3));
    ASSERT_EQ(3, shownKind(page));
    ASSERT_EQ(rowsOf(page->listOf(3)).front()->getButton(), FocusManager::getFocusedWidget());
    tapOn(page->tabOf(1));
    EXPECT_EQ(1, shownKind(page)) << "the tap on the grow tab counts";
    TaskList* grow = page->listOf(1);
    ASSERT_TRUE(grow->isVisible());
    pump.frames(2);

    // The wheel over the list moves it a notch at a time, never past the
    // top; over the tab column it leaves the list alone.
    grow->forceDoLayout();
    grow->stopAutoScroll();
    const float top = grow->getInnerContainerPosition().y;
    const float lowest = grow->getContentSize().height - grow->getInnerContainerSize().height;
    ASSERT_LT(lowest, -TaskList::kWheelStep * 2) << "the list is taller than its view";
    ASSERT_NEAR(lowest, top, 1.0f) << "a tapped grow list starts at its top";
    const cocos2d::Vec2 overList = centreOf(grow);
    const struct {
        const char* name;
        cocos2d::Vec2 at;
        float notches;
        float expected;
    } steps[] = {
        {"towards the top from the top", overList, -1, top},
        {"a notch down", overList, 1, top + TaskList::kWheelStep},
        {"another", overList, 1, top + 2 * TaskList::kWheelStep},
        {"over the tabs", centreOf(page->tabOf(2)), 1, top + 2 * TaskList::kWheelStep},
        {"a notch back", overList, -1, top + TaskList::kWheelStep},
    };
    for (const auto& step : steps) {
        input->mouseScrolled(step.at, 0, step.notches);
        pump.frames(1);
        EXPECT_NEAR(step.expected, grow->getInnerContainerPosition().y, 0.5f) << step.name;
    }
}

TEST_F(TasksSceneTest, TheGrowTabScrollsToItsTopAndLtRtPageTheShownList) {
    std::vector<Json::Value> list;
    for (int i = 0; i < 14; ++i) list.push_back(taskRecord(std::to_string(100 + i), "1", "成长 " + std::to_string(i)));
    list.push_back(taskRecord("200", "2", "每日"));
    serveTasks(list);
    TasksScene* page = openTasks(1);
    TaskList* grow = page->listOf(1);
    grow->forceDoLayout();
    const float height = grow->getContentSize().height;
    const float lowest = static_cast<float>(static_cast<int>(height - grow->getInnerContainerSize().height));
    ASSERT_LT(lowest, -height) << "the grow list is more than two views long";
    auto settledY = [&] {
        pump.advance(0.7);
        return grow->getInnerContainerPosition().y;
    };
    const float start = settledY();
    const float slack = grow->getItem(1)->getContentSize().height;
    padStroke(1018);
    EXPECT_NEAR(std::min(start + height, 0.0f), settledY(), slack) << "RT: one view towards the end";
    for (int i = 0; i < 5; ++i) padStroke(1018);
    EXPECT_NEAR(0, settledY(), slack) << "the end";
    padStroke(1017);
    EXPECT_NEAR(-height, settledY(), slack) << "LT: one view back";

    // A click on the grow tab brings its list back to the top at once.
    pressWidget(page->tabOf(1));
    EXPECT_FLOAT_EQ(lowest, grow->getInnerContainerPosition().y);
    EXPECT_EQ(rowsOf(grow).front()->getButton(), FocusManager::getFocusedWidget());

    // The daily list fits: LT and RT leave it alone.
    pressWidget(page->tabOf(2));
    TaskList* daily = page->listOf(2);
    daily->forceDoLayout();
    pump.advance(0.7);
    const float still = daily->getInnerContainerPosition().y;
    padStroke(1018);
    pump.advance(0.7);
    EXPECT_FLOAT_EQ(still, daily->getInnerContainerPosition().y);
}

TEST_F(TasksSceneTest, AFailedOrRefusedListShowsItsToastAndKeepsTheListsAsTheyWere) {
    serveTasks(someTasks(2));
    TasksScene* page = openTasks();
    ASSERT_EQ(2u, page->listOf(2)->getItems().size());
    struct Case {
        webapitest::WebApiReply reply;
        std::string toast;
    };
    const Case cases[] = {
        {webapitest::WebApiReply::failure(5, ""), Utils::getString("tasks_task_getlistfailed") + "(code:5)"},
        {webapitest::WebApiReply::failure(6, "维护中"), "维护中(code:6)"},
        {webapitest::WebApiReply::malformed(), Utils::getString("tasks_task_getlistfailed")},
        {webapitest::WebApiReply::dropped(), Utils::getString("tasks_task_getlistfailed")},
    };
    for (const Case& c : cases) {
        clearToasts();
        api.answerOnce("Task", "get_task_list", c.reply);
        leaveAndReturn(page);
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); })) << c.toast;
        EXPECT_EQ(std::vector<std::string>{c.toast}, toasts());
        EXPECT_EQ(2u, page->listOf(2)->getItems().size()) << c.toast;
        EXPECT_EQ(2, shownKind(page)) << c.toast;
    }
}

// A page opened while the service cannot be reached would stand empty: the
// failure offers to ask again, and the answer that comes then fills it.
TEST_F(TasksSceneTest, AFirstListThatCannotBeHadOffersToAskAgain) {
    serveTasks(someTasks(2));
    api.answerOnce("Task", "get_task_list", webapitest::WebApiReply::dropped());
    TasksScene* page = openTasks();
    DialogMessage* failed = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (DialogMessage* message : messages()) failed = message;
        return failed != nullptr;
    }));
    EXPECT_EQ(webapi_test::messageOf(failed), Utils::getString("tasks_task_getlistfailed"));
    EXPECT_EQ(webapi_test::buttonTitles(failed),
              (std::vector<std::string>{Utils::getString("common_retry"), Utils::getString("common_sure")}));
    EXPECT_TRUE(page->listOf(2)->getItems().empty());
    EXPECT_TRUE(toasts().empty()) << "the message says it, not a toast as well";

    const size_t asked = callsOf("Task", "get_task_list").size();
    click(failed->getButton(0));
    ASSERT_TRUE(waitForCalls("Task", "get_task_list", asked + 1));
    ASSERT_TRUE(pumpUntil([&] { return page->listOf(2)->getItems().size() == 2; }));
    EXPECT_TRUE(messages().empty());
}

TEST_F(TasksSceneTest, AShownListComesToRestAndAPageTurnWakesItUntilTheListStandsStill) {
    std::vector<Json::Value> list;
    for (int i = 0; i < 14; ++i) list.push_back(taskRecord(std::to_string(100 + i), "1", "成长 " + std::to_string(i)));
    serveTasks(list);
    TasksScene* page = openTasks(1);
    TaskList* grow = page->listOf(1);
    cocos2d::Scheduler* scheduler = director()->getScheduler();
    auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "the rows leave the loop free once shown";
    const float start = grow->getInnerContainerPosition().y;
    padStroke(1018);
    pump.frames(1);
    ASSERT_TRUE(pumpUntil(rests));
    EXPECT_GT(grow->getInnerContainerPosition().y, start) << "RT turned a view towards the end";
}

}  // namespace
}  // namespace help_test
