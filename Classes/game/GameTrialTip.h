// The minutes left of a game played on trial, in the top-right corner,
// counting down every 10 s. When the lobby pushes its buy reminder the tip
// offers to buy what is tried: the save's charge point for a save trial, the
// game for a game trial (a save trial wins where both hold).
#pragma once

#include <string>

#include "core/LivenessToken.h"
#include "ui/UILayout.h"

class GameSceneParam;

class GameTrialTip : public cocos2d::ui::Layout {
public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kLabelTag = 101;
    static constexpr float kUpdateSeconds = 10.0f;
    static constexpr int kBuyReminderType = 6;

    static GameTrialTip* create(GameSceneParam* param);
    ~GameTrialTip() override { alive.end(); }

    bool init() override;
    void update(float dt) override;

    float getSecondsLeft() const { return secondsLeft; }
    bool isPromptShown() const { return promptShown; }
    // What the tip says now.
    std::string getText() const;

private:
    friend struct CreateNodeAccess;
    explicit GameTrialTip(GameSceneParam* param) : param(param) {}
    void refreshText();
    void onLobbyEvent(int code, const void* data);
    void showPrompt(bool saveTrial);

    GameSceneParam* param;
    float secondsLeft = -1.0f;
    bool promptShown = false;
    LivenessToken alive;
};
