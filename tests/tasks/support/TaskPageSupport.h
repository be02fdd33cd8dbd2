// The task and achievement pages on a pumped director against the test web
// API: the task list, its claims, view reports and red points answered by a
// small server state that changes as a user's claims would change it; the
// achievement tabs and each tab's content chosen by the request's "type";
// the pictures served by the HTTP test server.
#pragma once

#include <json/value.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "HelpTestSupport.h"

class GameAchievementScene;
class TasksScene;
class TaskItem;
class TaskList;

namespace help_test {

// A task record as the server sends it: every field a text, as there.
Json::Value taskRecord(const std::string& id, const std::string& type, const std::string& name);

class TaskPageFixture : public HelpFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the server's task list holds from now on.
    void serveTasks(const std::vector<Json::Value>& list);
    // The six red point counters of "type5" (grow, daily, activity unreward,
    // then grow, daily, activity unread); a value of -1 leaves the key out.
    void serveRedPoints(const std::vector<int>& counters);

    // Pushes the task page (with the type given, unless -1) and waits until
    // its list has been handled.
    TasksScene* openTasks(int taskTypeId = -1);
    // The rows of a list.
    static std::vector<TaskItem*> rowsOf(TaskList* list);
    // Waits until the number of requests of (m, a) reaches count.
    bool waitForCalls(const std::string& module, const std::string& action, size_t count);

    // The achievement tabs and what each type answers.
    void serveTabs(const std::vector<std::pair<std::string, std::string>>& tabs);
    void serveAchievements(const std::string& type, const Json::Value& content);
    GameAchievementScene* openAchievements(int accountId);

    // The "ad_show" events and the analytics events sent since SetUp.
    int adShows() const { return adShowCount; }
    std::vector<std::string> analyticsEvents() const;

    // A PNG served at /pictures/NAME, and its address.
    std::string servePicture(const std::string& name, int width, int height, unsigned char r, unsigned char g,
                             unsigned char b);

    mutable std::mutex serverMutex;
    std::vector<Json::Value> serverTasks;
    Json::Value redPoints;
    std::vector<std::string> claimed;
    std::map<std::string, Json::Value> achievementContent;
    int adShowCount = 0;
    size_t analyticsMark = 0;
};

}  // namespace help_test
