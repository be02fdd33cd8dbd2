#pragma once

#include "api/records/calls_catalogue.h"
#include "api/records/calls_media.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class TaskList;
namespace cocos2d {
class Controller;
class Event;
}  // namespace cocos2d

// The user's tasks in three tabs: daily (on top, the default), grow and
// promotion. Every entry loads the whole task list behind a waiting dialog;
// a red point marks a tab holding unclaimed rewards or unseen tasks, and
// showing a tab tells the server it was seen. Walking the tab column shows
// a tab's list once the focus has rested on it for 0.8 s; LT and RT page the
// shown list; back from a row returns to its tab, back again leaves.
class TasksScene : public ZervaScene {
public:
    // The kinds, as the server numbers them.
    enum Kind { kGrow = 1, kDaily = 2, kPromotion = 3 };

    static constexpr const char* kRefreshEvent = "tasks_event_refreshtasklist";
    static constexpr const char* kListOkEvent = "tasks_event_list_ok";
    static constexpr const char* kListFailedEvent = "tasks_event_list_failed";
    static constexpr const char* kRedPointOkEvent = "tasks_event_redpoint_ok";
    static constexpr const char* kRedPointFailedEvent = "tasks_event_redpoint_failed";
    static constexpr const char* kViewOkEvent = "tasks_event_view_ok";
    static constexpr const char* kViewFailedEvent = "tasks_event_view_failed";
    static constexpr const char* kChangeListTimer = "tasks_timer_changetasklist";
    static constexpr float kChangeListDelay = 0.8f;
    static constexpr int kRequestTimeoutMs = 10000;
    static constexpr int kPageBuiltAction = 5;
    static constexpr int kTaskRedPoints = 5;

    static TasksScene* create();

    // The tab the first list opens on (1 to 3); 0 or less: none. Set
    // before the page is pushed.
    void setTaskTypeId(int id) { taskTypeId = id; }
    int getTaskTypeId() const { return taskTypeId; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void requestTaskList();
    void showTaskList(TaskList* list);
    void reportTaskListViewed(int kind);
    void requestRedPoints();
    void scheduleChangeTaskList();

    cocos2d::ui::Button* tabOf(int kind) const;
    cocos2d::ui::ImageView* redPointOf(int kind) const;
    TaskList* listOf(int kind) const;
    TaskList* getCurrentList() const { return currentList; }
    cocos2d::ui::Text* getDailyTip() const { return dailyTip; }
    cocos2d::ui::Layout* getEmptyView() const { return emptyView; }

protected:
    friend struct CreateNodeAccess;
    TasksScene() = default;
    ~TasksScene() override;

private:
    void addTab(int kind, const char* title, float y);
    void addEmptyView();
    void onTaskListOk(ptc::tasklist::response* response);
    void onRedPointOk(ptc::get_reddot_list::response* response);
    void onTabClicked(int kind);
    void onTabFocusChanged(int kind, cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);
    // Back from a row: the focus goes to the shown list's tab first.
    bool returnToColumn();
    void onControllerKeyUp(cocos2d::Controller* controller, int key, cocos2d::Event* event);
    void colourTabs(int selectedKind);
    int kindOf(const TaskList* list) const;
    int focusedTabKind() const;
    // The kind of the shown list (0: none).
    int shownKind() const;
    // The tab of the shown list, looked for from `kind`'s point of view
    // (0: in the order grow, daily, promotion); null when none is shown.
    cocos2d::ui::Button* shownTab(int kind) const;

    cocos2d::ui::Button* growTab = nullptr;
    cocos2d::ui::ImageView* growRedPoint = nullptr;
    TaskList* growList = nullptr;
    cocos2d::ui::Button* dailyTab = nullptr;
    cocos2d::ui::ImageView* dailyRedPoint = nullptr;
    TaskList* dailyList = nullptr;
    cocos2d::ui::Button* promotionTab = nullptr;
    cocos2d::ui::ImageView* promotionRedPoint = nullptr;
    TaskList* promotionList = nullptr;
    cocos2d::ui::Text* dailyTip = nullptr;
    cocos2d::ui::Layout* emptyView = nullptr;
    int taskTypeId = -1;
    // An accepted list has been shown since the page was made.
    bool listShown = false;
    TaskList* currentList = nullptr;
};
