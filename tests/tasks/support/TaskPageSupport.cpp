#include "TaskPageSupport.h"

#include <algorithm>

#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/TaskItem.h"
#include "tasks/TaskList.h"
#include "tasks/TasksScene.h"

namespace help_test {

namespace {
cocos2d::EventListenerCustom* adListener = nullptr;
}  // namespace

Json::Value taskRecord(const std::string& id, const std::string& type, const std::string& name) {
    Json::Value task;
    task["id"] = id;
    task["task_type"] = type;
    task["task_name"] = name;
    task["task_goal"] = "目标 " + id;
    return task;
}

void TaskPageFixture::SetUp() {
    HelpFixture::SetUp();
    if (HasFatalFailure()) return;
    redPoints = Json::Value(Json::objectValue);
    api.handle("Task", "get_task_list", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value body;
        body["ret"] = 0;
        body["msg"] = "ok";
        body["task_list"] = Json::Value(Json::arrayValue);
        for (const Json::Value& task : serverTasks) body["task_list"].append(task);
        return webapitest::WebApiReply::json(jsonText(body));
    });
    // A claim takes the reward: the next list shows it taken.
    api.handle("Task", "get_task_reward", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(serverMutex);
        const std::string id = request.param("task_id");
        claimed.push_back(id);
        for (Json::Value& task : serverTasks) {
            if (task["id"].asString() == id) task["get_reward_date"] = "2026-12-27";
        }
        return webapitest::WebApiReply::ok();
    });
    api.answer("Task", "view_task_list", webapitest::WebApiReply::ok());
    api.handle("Banner", "get_reddot_list", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value body;
        body["ret"] = 0;
        body["msg"] = "ok";
        body["red_dot_list"]["type5"] = redPoints;
        return webapitest::WebApiReply::json(jsonText(body));
    });
    api.handle("achievement", "get_achievement_by_type", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(serverMutex);
        auto found = achievementContent.find(request.param("type"));
        if (found == achievementContent.end()) return webapitest::WebApiReply::failure(7, "没有这一类");
        Json::Value body;
        body["ret"] = 0;
        body["msg"] = "ok";
        body["content"] = found->second;
        return webapitest::WebApiReply::json(jsonText(body));
    });
    adShowCount = 0;
    adListener = director()->getEventDispatcher()->addCustomEventListener(
        "ad_show", [this](cocos2d::EventCustom*) { ++adShowCount; });
    Tarnix::GoogleAnalytics* analytics = Tarnix::GoogleAnalytics::Instance();
    if (!analytics->isInitialized()) {
        analytics->Init("1", "UA-1", "c", "u", "agent", "1920x1080", "zh", "Zerva", "id", "1.0", "linux");
    }
    analyticsMark = analytics->hits().size();
}

void TaskPageFixture::TearDown() {
    if (adListener) director()->getEventDispatcher()->removeEventListener(adListener);
    adListener = nullptr;
    HelpFixture::TearDown();
}

void TaskPageFixture::serveTasks(const std::vector<Json::Value>& list) {
    std::lock_guard<std::mutex> lock(serverMutex);
    serverTasks = list;
}

void TaskPageFixture::serveRedPoints(const std::vector<int>& counters) {
    static const char* const keys[] = {"grow_task_unreward_count", "daily_task_unreward_count",
                                       "activity_task_unreward_count", "grow_task_unread",
                                       "daily_task_unread", "activity_task_unread"};
    std::lock_guard<std::mutex> lock(serverMutex);
    redPoints = Json::Value(Json::objectValue);
    for (size_t i = 0; i < counters.size() && i < 6; ++i) {
        if (counters[i] != -1) redPoints[keys[i]] = counters[i];
    }
}

TasksScene* TaskPageFixture::openTasks(int taskTypeId) {
    const size_t before = callsOf("Task", "get_task_list").size();
    TasksScene* page = TasksScene::create();
    if (taskTypeId != -1) page->setTaskTypeId(taskTypeId);
    director()->pushScene(page);
    EXPECT_TRUE(waitForCalls("Task", "get_task_list", before + 1));
    // The list comes as a posted event, the waiting dialog closes after it.
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    return page;
}

std::vector<TaskItem*> TaskPageFixture::rowsOf(TaskList* list) {
    std::vector<TaskItem*> rows;
    for (cocos2d::ui::Widget* item : list->getItems()) rows.push_back(static_cast<TaskItem*>(item));
    return rows;
}

bool TaskPageFixture::waitForCalls(const std::string& module, const std::string& action, size_t count) {
    return pumpUntil([&] { return callsOf(module, action).size() >= count; });
}

void TaskPageFixture::serveTabs(const std::vector<std::pair<std::string, std::string>>& tabs) {
    Json::Value body;
    body["ret"] = 0;
    body["msg"] = "ok";
    body["content"] = Json::Value(Json::arrayValue);
    for (const auto& tab : tabs) {
        Json::Value entry;
        entry["title"] = tab.first;
        entry["type"] = tab.second;
        body["content"].append(entry);
    }
    api.answer("achievement", "get_achievement_tabs", jsonText(body));
}

void TaskPageFixture::serveAchievements(const std::string& type, const Json::Value& content) {
    std::lock_guard<std::mutex> lock(serverMutex);
    achievementContent[type] = content;
}

GameAchievementScene* TaskPageFixture::openAchievements(int accountId) {
    const size_t before = callsOf("achievement", "get_achievement_tabs").size();
    GameAchievementScene* page = GameAchievementScene::create(accountId);
    director()->pushScene(page);
    EXPECT_TRUE(waitForCalls("achievement", "get_achievement_tabs", before + 1));
    EXPECT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    return page;
}

std::vector<std::string> TaskPageFixture::analyticsEvents() const {
    std::vector<std::string> labels;
    const auto hits = Tarnix::GoogleAnalytics::Instance()->hits();
    for (size_t i = analyticsMark; i < hits.size(); ++i) {
        if (hits[i].kind == Tarnix::GoogleAnalytics::Hit::Event) labels.push_back(hits[i].label);
    }
    return labels;
}

std::string TaskPageFixture::servePicture(const std::string& name, int width, int height, unsigned char r,
                                          unsigned char g, unsigned char b) {
    pages.setReply("/pictures/" + name,
                   testserver::HttpTestReply::text(200, webapi_test::solidPng(width, height, r, g, b)));
    return pages.url("/pictures/" + name);
}

}  // namespace help_test
