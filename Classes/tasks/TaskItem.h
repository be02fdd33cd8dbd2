#pragma once

#include <string>

#include "api/records/calls_catalogue.h"
#include "api/records/calls_pages.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class Http;
namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

// One row of the task page: the task's name and goal, the rewards it gives
// (an icon and a label each, flowing into rows 700 pixels wide) and on the
// right a claim, claimed or to-do button, or the progress. A claim asks the
// web API for the reward; a to-do button jumps to the task's page through the
// action router. The row answers the page only through events: after every
// claim answer that reached the server it sends "tasks_event_refreshtasklist".
class TaskItem : public cocos2d::ui::Layout {
public:
    static constexpr const char* kRefreshEvent = "tasks_event_refreshtasklist";
    static constexpr const char* kActivityPrefix = "taskitem_activity_";
    static constexpr const char* kCompleteOkPrefix = "taskitem_complete_ok_";
    static constexpr const char* kCompleteFailedPrefix = "taskitem_complete_failed_";
    static constexpr int kClaimAction = 49;
    static constexpr int kClaimTimeoutMs = 10000;
    static constexpr float kRowWidth = 1370;
    static constexpr float kBackgroundWidth = 1300;
    static constexpr float kRewardWrap = 700;

    // The row's right-hand area, in order of precedence.
    enum class State { Claimed, Claimable, ToDo, InProgress };

    static TaskItem* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setTask(const ptc::task_entity& task);
    void setHighlighted(bool highlighted) override;
    void requestReward();

    cocos2d::ui::Button* getButton() const { return background; }
    cocos2d::ui::Button* getActionButton() const { return actionButton; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Text* getGoalText() const { return goalText; }
    cocos2d::ui::Text* getRewardTitle() const { return rewardTitle; }
    cocos2d::ui::Layout* getRewardPanel() const { return rewardPanel; }
    cocos2d::ui::Text* getProgressText() const { return progressText; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }
    const ptc::task_entity& getTask() const { return task; }
    State getState() const { return stateOf(task); }
    bool hasPendingClaim() const { return pendingClaim != nullptr; }

    static State stateOf(const ptc::task_entity& task);
    // A count as the row shows it: below 1000 in full, else in thousands
    // ("1.5K", "12.34K", "12345K").
    static std::string abbreviate(int value);
    // A number sent as text, read as atoi reads it (blanks, a sign, leading
    // digits; 0 without any), clamped to int.
    static int readInt(const std::string& text);

protected:
    friend struct CreateNodeAccess;
    TaskItem() = default;
    ~TaskItem() override;

private:
    void addRewards();
    void showClaimed();
    void onClaimAnswer(cocos2d::EventCustom* event);
    void onClaimFailed();
    void leaveList();
    void onActivity();
    void dropPendingClaim();
    float buttonX() const;
    std::string progress() const;

    cocos2d::ui::Button* background = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Text* goalText = nullptr;
    cocos2d::ui::Text* rewardTitle = nullptr;
    cocos2d::ui::Layout* rewardPanel = nullptr;
    cocos2d::ui::Text* progressText = nullptr;
    cocos2d::ui::Button* actionButton = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    ptc::task_entity task;
    Http* pendingClaim = nullptr;
};
