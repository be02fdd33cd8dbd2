// A task row as the user sees it: which button or progress it shows for a
// record, the rewards it lists and how they wrap, the counts in thousands;
// and its claim against the test web API: the grey button at once, the
// toasts, the advert and the reload, a refusal, a second click.
#include <memory>

#include "TaskPageSupport.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "tasks/TaskItem.h"
#include "tasks/TaskList.h"
#include "tasks/TasksScene.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace help_test {
namespace {

using State = TaskItem::State;

class TaskItemTest : public TaskPageFixture {
protected:
    // A row for the record, on the running page so that it hears its events.
    TaskItem* rowFor(const Json::Value& record) {
        ptc::task_entity task;
        EXPECT_TRUE(task.decode(record));
        TaskItem* row = TaskItem::create();
        row->setTask(task);
        return row;
    }
    // The icons and labels of the reward panel, in the order they were added.
    static std::vector<std::pair<std::string, std::string>> rewardsOf(TaskItem* row) {
        std::vector<std::pair<std::string, std::string>> found;
        const auto& children = row->getRewardPanel()->getChildren();
        for (ssize_t i = 0; i + 1 < children.size(); i += 2) {
            auto* icon = dynamic_cast<cocos2d::ui::ImageView*>(children.at(i));
            auto* label = dynamic_cast<cocos2d::ui::Text*>(children.at(i + 1));
            if (icon && label) found.emplace_back(icon->getFileName(), label->getString());
        }
        return found;
    }
};

TEST_F(TaskItemTest, TheRightHandAreaFollowsTheRecordInOrderOfPrecedence) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> fields;
        State state;
        const char* buttonKey;  // null: no button
        bool shown;
    };
    const Case cases[] = {
        {"claimed wins over not completed", {{"get_reward_date", "2026-12-01"}, {"complete_date", "0"}}, State::Claimed,
         "tasks_taskitem_gained", true},
        {"a claimed grow task is hidden", {{"task_type", "1"}, {"get_reward_date", "2026-12-01"}}, State::Claimed,
         "tasks_taskitem_gained", false},
        {"claim date 0 with a completion", {{"get_reward_date", "0"}, {"complete_date", "2026-12-01"}},
         State::Claimable, "tasks_taskitem_gainreward", true},
        {"an empty claim date is no claim", {{"get_reward_date", ""}, {"complete_date", "2026-12-01"}},
         State::Claimable, "tasks_taskitem_gainreward", true},
        {"empty dates are neither, with an action page",
         {{"get_reward_date", ""}, {"complete_date", ""}, {"action_page", "8"}}, State::ToDo, "tasks_taskitem_todo", true},
        {"neither, with an action page", {{"action_page", "8"}}, State::ToDo, "tasks_taskitem_todo", true},
        {"neither, an empty action page still counts", {{"action_page", ""}}, State::ToDo, "tasks_taskitem_todo", true},
        {"neither, no action page", {}, State::InProgress, nullptr, true},
    };
    for (const Case& c : cases) {
        Json::Value record = taskRecord("9", "2", "任务");
        for (const auto& field : c.fields) record[field.first] = field.second;
        TaskItem* row = rowFor(record);
        EXPECT_EQ(c.state, row->getState()) << c.what;
        EXPECT_EQ(c.shown, row->isVisible()) << c.what;
        cocos2d::ui::Button* button = row->getActionButton();
        EXPECT_EQ(c.buttonKey != nullptr, button->isVisible()) << c.what;
        if (!c.buttonKey) continue;
        EXPECT_EQ(Utils::getString(c.buttonKey), button->getTitleText()) << c.what;
        EXPECT_FLOAT_EQ(1300 - 127 - 40, button->getPositionX()) << c.what;
        EXPECT_EQ(c.state != State::Claimed, button->isEnabled()) << c.what;
        if (c.state == State::Claimed) {
            EXPECT_EQ(169, button->getOpacity()) << c.what;
            EXPECT_EQ(cocos2d::Color3B(188, 188, 188), button->getTitleColor()) << c.what;
        }
        if (c.state == State::Claimable) {
            EXPECT_EQ(cocos2d::Color3B(58, 232, 68), button->getTitleColor()) << c.what;
        }
    }
}

TEST_F(TaskItemTest, ProgressShowsCountsInThousandsOrTheUnfinishedText) {
    const std::pair<int, const char*> counts[] = {{-3, "-3"},       {999, "999"},        {1000, "1K"},
                                                  {1500, "1.5K"},   {12345, "12.34K"},   {123456, "123.4K"},
                                                  {1234567, "1234K"}, {12345678, "12345K"}, {20000, "20K"}};
    for (const auto& c : counts) EXPECT_EQ(c.second, TaskItem::abbreviate(c.first)) << c.first;

    Json::Value record = taskRecord("9", "3", "累计");
    record["accumulate_value"] = "12345";
    record["accumulate_goal"] = "20000";
    TaskItem* inProgress = rowFor(record);
    EXPECT_EQ("12.34K/20K", inProgress->getProgressText()->getString());
    EXPECT_TRUE(inProgress->getProgressText()->isVisible());
    EXPECT_FLOAT_EQ(inProgress->getButton()->getContentSize().height / 2, inProgress->getProgressText()->getPositionY());

    record["accumulate_goal"] = "";
    EXPECT_EQ(Utils::getString("tasks_taskitem_unfinished"), rowFor(record)->getProgressText()->getString());
    record["accumulate_value"] = "abc";
    record["accumulate_goal"] = "3";
    EXPECT_EQ("0/3", rowFor(record)->getProgressText()->getString()) << "letters count as 0";

    // A to-do task with progress lowers its button and shows the count above it.
    record["accumulate_value"] = "1";
    record["action_page"] = "5";
    TaskItem* todo = rowFor(record);
    const float middle = todo->getButton()->getContentSize().height / 2;
    EXPECT_FLOAT_EQ(middle - 40, todo->getActionButton()->getPositionY());
    EXPECT_EQ("1/3", todo->getProgressText()->getString());
    EXPECT_GT(todo->getProgressText()->getPositionY(), todo->getActionButton()->getPositionY() + 40);
}

TEST_F(TaskItemTest, RewardsAreListedByTheirConditionsInTheirOrder) {
    const std::string gold = "zerva_gcoin.png";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Json::Value>> fields;
        std::vector<std::pair<std::string, std::string>> rewards;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"gold 0", {{"gain_gold", "0"}}, {}},
        {"gold -5", {{"gain_gold", "-5"}}, {}},
        {"gold in letters", {{"gain_gold", "abc"}}, {}},
        {"gold as sent", {{"gain_gold", "12 "}}, {{gold, " x 12 "}}},
        {"a scroll without its id", {{"gain_scroll_title", "火遁"}}, {}},
        {"a title with id 0", {{"gain_title_title", "旅人"}, {"gain_title_id", 0}}, {}},
        {"a coupon without its title", {{"gain_coupon_id", 3}}, {}},
        {"a charge point before a user title",
         {{"gain_title", "新星"}, {"gain_chargepoint_name", "畅玩卡"}},
         {{"zerva_chargepoint.png", "畅玩卡"}, {"task_item_user_title_icon.png", "新星"}}},
        {"all eight",
         {{"gain_gold", "1"},
          {"gain_coin", "2"},
          {"gain_exp", "3"},
          {"gain_title_id", 4},
          {"gain_title_title", "称号"},
          {"gain_scroll_id", 5},
          {"gain_scroll_title", "卷轴"},
          {"gain_chargepoint_name", "计费点"},
          {"gain_title", "头衔"},
          {"gain_coupon_id", 6},
          {"gain_coupon_title", "优惠券"}},
         {{gold, " x 1"},
          {"zerva_yuncoin.png", " x 2"},
          {"zerva_exp.png", " x 3"},
          {"task_item_accounttitle_icon.png", " 称号"},
          {"task_item_ninjascroll_icon.png", " 卷轴"},
          {"zerva_chargepoint.png", "计费点"},
          {"task_item_user_title_icon.png", "头衔"},
          {"task_item_coupon_cion.png", "优惠券"}}},
    };
    for (const Case& c : cases) {
        Json::Value record = taskRecord("9", "2", "奖励");
        for (const auto& field : c.fields) record[field.first] = field.second;
        TaskItem* row = rowFor(record);
        EXPECT_EQ(c.rewards, rewardsOf(row)) << c.what;
        if (c.rewards.empty()) {
            EXPECT_EQ(cocos2d::Size(1, row->getRewardTitle()->getContentSize().height),
                      row->getRewardPanel()->getContentSize())
                << c.what << ": an empty panel is one pixel wide and as high as its title";
        }
    }
}

TEST_F(TaskItemTest, RewardsWrapAt700PixelsAndTheRowGrowsWithThem) {
    Json::Value record = taskRecord("9", "2", "很多奖励");
    record["gain_gold"] = "100000";
    record["gain_coin"] = "200000";
    record["gain_exp"] = "300000";
    record["gain_title_id"] = 1;
    record["gain_title_title"] = "一个相当长的称号名字";
    record["gain_chargepoint_name"] = "一张很长名字的畅玩卡";
    TaskItem* row = rowFor(record);
    const auto& children = row->getRewardPanel()->getChildren();
    ASSERT_EQ(10u, children.size());
    const float x0 = static_cast<float>(static_cast<int>(row->getRewardTitle()->getContentSize().width));
    // Rows start at the title's right edge; a new row starts lower.
    std::vector<float> rowYs;
    float widest = 0;
    for (ssize_t i = 0; i < children.size(); i += 2) {
        auto* icon = children.at(i);
        const float left = icon->getPositionX() - icon->getContentSize().width / 2;
        auto* label = children.at(i + 1);
        widest = std::max(widest, label->getPositionX() + label->getContentSize().width / 2 - x0);
        if (rowYs.empty() || icon->getPositionY() < rowYs.back() - 1) {
            EXPECT_FLOAT_EQ(x0, left) << "entry " << i / 2 << " starts a row at the title's edge";
            rowYs.push_back(icon->getPositionY());
        }
        EXPECT_LT(label->getPositionX() + label->getContentSize().width / 2 - x0, 700) << "entry " << i / 2;
    }
    ASSERT_LE(2u, rowYs.size()) << "five entries wider than 700 wrap";
    const float iconH = children.at(0)->getContentSize().height;
    const float labelH = children.at(1)->getContentSize().height;
    const float rowH = static_cast<float>(static_cast<int>(std::max(iconH, labelH)));
    const cocos2d::Size panel = row->getRewardPanel()->getContentSize();
    const float rows = static_cast<float>(rowYs.size());
    EXPECT_FLOAT_EQ(rows * rowH + rows * 10, panel.height) << "the row heights and 10 per row";
    EXPECT_NEAR(widest, panel.width, 1);

    // The stack: the panel 28 above the background's bottom, the title level
    // with its top, the goal and the name 20 above each other.
    const float nameH = row->getNameText()->getContentSize().height;
    const float goalH = row->getGoalText()->getContentSize().height;
    const cocos2d::Size background = row->getButton()->getContentSize();
    EXPECT_EQ(cocos2d::Size(1300, nameH + goalH + panel.height + 96), background);
    EXPECT_EQ(cocos2d::Size(1370, background.height + 70), row->getContentSize());
    EXPECT_FLOAT_EQ(28 + panel.height / 2, row->getRewardPanel()->getPositionY());
    EXPECT_FLOAT_EQ(28 + panel.height, row->getRewardTitle()->getPositionY() +
                                           row->getRewardTitle()->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(28 + panel.height + 20 + goalH / 2, row->getGoalText()->getPositionY());
    EXPECT_FLOAT_EQ(background.height - 28 - nameH / 2, row->getNameText()->getPositionY());

    // A goal wider than 910 pixels wraps and makes the row taller.
    std::string longGoal;
    for (int i = 0; i < 60; ++i) longGoal += "很长";
    record["task_goal"] = longGoal;
    TaskItem* tall = rowFor(record);
    EXPECT_LE(tall->getGoalText()->getContentSize().width, 910);
    EXPECT_GT(tall->getContentSize().height, row->getContentSize().height);
}

class TaskClaimTest : public TaskItemTest {
protected:
    // The page with one claimable daily task and the daily list shown.
    TaskItem* claimableRow(const std::string& type = "2") {
        Json::Value record = taskRecord("41", type, "每日签到");
        record["complete_date"] = "2026-12-27";
        record["gain_gold"] = "10";
        serveTasks({record});
        page = openTasks(type == "1" ? 1 : 2);
        const auto rows = rowsOf(page->listOf(type == "1" ? 1 : 2));
        EXPECT_EQ(1u, rows.size());
        return rows.empty() ? nullptr : rows.front();
    }
    TasksScene* page = nullptr;
};

TEST_F(TaskClaimTest, ASuccessfulClaimGreysTheButtonAtOnceThenReloadsBehindTheWaitingDialog) {
    TaskItem* row = claimableRow();
    ASSERT_NE(nullptr, row);
    const size_t lists = callsOf("Task", "get_task_list").size();
    pressWidget(row->getActionButton());
    ASSERT_TRUE(waitForCalls("Task", "get_task_reward", 1));
    const auto claim = callsOf("Task", "get_task_reward").front();
    EXPECT_EQ("41", claim.param("task_id"));
    EXPECT_EQ(webapi_test::kToken, claim.param("logintoken"));
    EXPECT_TRUE(claim.has("version"));

    // The answer comes as a posted event: the button turns grey before the
    // reload's list is in.
    ASSERT_TRUE(pumpUntil([&] { return !row->getActionButton()->isEnabled(); }));
    EXPECT_EQ(Utils::getString("tasks_taskitem_gained"), row->getActionButton()->getTitleText());
    EXPECT_EQ(169, row->getActionButton()->getOpacity());
    EXPECT_EQ(std::vector<std::string>{Utils::getString("tasks_taskitem_gainrewardok")}, toasts());
    EXPECT_EQ(1, adShows());
    ASSERT_TRUE(waitForCalls("Task", "get_task_list", lists + 1)) << "the list is asked for again";
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    const auto reloaded = rowsOf(page->listOf(2));
    ASSERT_EQ(1u, reloaded.size());
    EXPECT_EQ(TaskItem::State::Claimed, reloaded.front()->getState()) << "the server's list shows it taken";
    EXPECT_TRUE(page->listOf(2)->isVisible()) << "the shown list stays";
}

// The claim's answer names no balance: the account's record is asked
// again after a claim the service took, and only then, so every page shows
// the reward's gold.
TEST_F(TaskClaimTest, ATakenClaimBringsTheRewardToTheAccountsBalance) {
    MyUser::setAccountId(10001);
    MyUser::setGold(1000);
    api.answer("User", "get_users_info", webapitest::WebApiReply::ok(R"("users_info":[{"id":10001,"gold":1010}])"));
    TaskItem* row = claimableRow();
    ASSERT_NE(nullptr, row);
    const size_t lists = callsOf("Task", "get_task_list").size();
    api.answerOnce("Task", "get_task_reward", webapitest::WebApiReply::failure(3, ""));
    pressWidget(row->getActionButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_TRUE(callsOf("User", "get_users_info").empty()) << "a refused claim brings nothing";
    EXPECT_EQ(1000, MyUser::getGold());

    // A refusal reloads the list: its rows are new ones.
    ASSERT_TRUE(waitForCalls("Task", "get_task_list", lists + 1));
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    const auto reloaded = rowsOf(page->listOf(2));
    ASSERT_EQ(1u, reloaded.size());
    row = reloaded.front();
    clearToasts();
    pressWidget(row->getActionButton());
    ASSERT_TRUE(pumpUntil([] { return MyUser::getGold() == 1010; })) << MyUser::getGold();
    EXPECT_EQ("10001", callsOf("User", "get_users_info").front().param("account_ids"));
    EXPECT_TRUE(pumpUntilNoWaiting());
    MyUser::setAccountId(0);
    MyUser::setGold(0);
}

TEST_F(TaskClaimTest, AClaimedGrowRowLeavesItsListAndTheRefreshStillGoesOut) {
    TaskItem* row = claimableRow("1");
    ASSERT_NE(nullptr, row);
    TaskList* list = page->listOf(1);
    const size_t lists = callsOf("Task", "get_task_list").size();
    pressWidget(row->getButton());  // a click on the row is a click on its button
    ASSERT_TRUE(pumpUntil([&] { return list->getItems().empty(); }));
    EXPECT_TRUE(waitForCalls("Task", "get_task_list", lists + 1));
    EXPECT_EQ(1, adShows());
    EXPECT_TRUE(pumpUntilNoWaiting());
}

TEST_F(TaskClaimTest, ARefusalShowsItsTextAndCodeAndAFailedTransferOnlyTheFailure) {
    TaskItem* row = claimableRow();
    ASSERT_NE(nullptr, row);
    const size_t lists = callsOf("Task", "get_task_list").size();
    api.answerOnce("Task", "get_task_reward", webapitest::WebApiReply::failure(3, ""));
    pressWidget(row->getActionButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>{Utils::getString("tasks_taskitem_gainrewardfailed") + "(code:3)"}, toasts());
    EXPECT_TRUE(row->getActionButton()->isEnabled()) << "still claimable";
    EXPECT_EQ(1, adShows());
    EXPECT_TRUE(waitForCalls("Task", "get_task_list", lists + 1)) << "a refusal reloads too";
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    clearToasts();

    row = rowsOf(page->listOf(2)).front();
    const size_t afterRefusal = callsOf("Task", "get_task_list").size();
    api.answerOnce("Task", "get_task_reward", webapitest::WebApiReply::malformed());
    pressWidget(row->getActionButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>{Utils::getString("tasks_taskitem_gainrewardfailed")}, toasts());
    pump.frames(5);
    EXPECT_EQ(1, adShows()) << "no advert after a failed transfer";
    EXPECT_EQ(afterRefusal, callsOf("Task", "get_task_list").size()) << "and no reload";
}

TEST_F(TaskClaimTest, ASecondClickCancelsTheFirstClaimWhichNeverAnswers) {
    TaskItem* row = claimableRow();
    ASSERT_NE(nullptr, row);
    api.answerOnce("Task", "get_task_reward", webapitest::WebApiReply::failure(9, "第一次").delayed(1500));
    pressWidget(row->getActionButton());
    ASSERT_TRUE(waitForCalls("Task", "get_task_reward", 1));
    EXPECT_TRUE(row->hasPendingClaim());
    pressWidget(row->getActionButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>{Utils::getString("tasks_taskitem_gainrewardok")}, toasts());
    // The first answer comes back from the server after the second; the
    // client has dropped it. (The reload has replaced the row meanwhile.)
    EXPECT_TRUE(pumpUntilNoWaiting());
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    for (const std::string& text : toasts()) EXPECT_EQ(std::string::npos, text.find("第一次")) << text;
    EXPECT_EQ(1, adShows());
}

TEST_F(TaskClaimTest, AToDoRowJumpsThroughTheRouterWithItsActionAndParameters) {
    // The registry outlives the case: its pages record into a list they share.
    auto openedPages = std::make_shared<std::vector<std::pair<int, std::string>>>();
    auto& opened = *openedPages;
    for (int action : {8, 5, 63}) {
        registerPage(action, [openedPages, action](const PageParams& params) -> cocos2d::ZervaVirtualScene* {
            openedPages->emplace_back(action, params.json);
            return cocos2d::ZervaVirtualScene::create();
        });
    }
    Json::Value recharge = taskRecord("51", "2", "充值一次");
    recharge["action_page"] = "8";
    recharge["action_params"] = R"({"type":1})";
    Json::Value vip = taskRecord("52", "2", "开通会员");
    vip["action_page"] = "5";
    vip["action_params"] = "{}";
    Json::Value other = taskRecord("53", "2", "看看成就");
    other["action_page"] = "63";
    serveTasks({recharge, vip, other});
    page = openTasks(2);
    ASSERT_EQ(3u, rowsOf(page->listOf(2)).size());

    const std::pair<int, const char*> expected[] = {{8, "EnterRechargeSceneWithTask"},
                                                    {5, "EnterBuyvipSceneWithTask"},
                                                    {63, nullptr}};
    for (size_t i = 0; i < 3; ++i) {
        const size_t before = analyticsEvents().size();
        opened.clear();
        // Each return to the page reloads its rows.
        const auto rows = rowsOf(page->listOf(2));
        ASSERT_EQ(3u, rows.size());
        pressWidget(rows[i]->getActionButton());
        ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); })) << "row " << i;
        EXPECT_EQ(expected[i].first, opened.front().first);
        if (i == 0) {
            EXPECT_EQ(R"({"type":1})", opened.front().second) << "the parameters as the task has them";
        }
        const auto events = analyticsEvents();
        const std::vector<std::string> sent(events.begin() + static_cast<long>(before), events.end());
        const bool named = std::find(sent.begin(), sent.end(), expected[i].second ? expected[i].second : "") != sent.end();
        EXPECT_EQ(expected[i].second != nullptr, named) << "row " << i << ": " << ::testing::PrintToString(sent);
        const size_t lists = callsOf("Task", "get_task_list").size();
        director()->popScene();
        ASSERT_TRUE(waitForCalls("Task", "get_task_list", lists + 1));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
    }
    EXPECT_TRUE(callsOf("Task", "get_task_reward").empty()) << "a to-do row claims nothing";
}

}  // namespace
}  // namespace help_test
