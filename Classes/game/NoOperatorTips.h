// Watches a running game for a player who has stopped playing: after more
// than 300 s without a keyboard key or a controller button it asks whether he
// is still there. Any key or button closes the question, and the game server
// then gets an empty input so that it keeps the seat. Draws nothing itself.
#pragma once

#include "core/LivenessToken.h"
#include "game/OverlayClock.h"
#include "ui/UILayout.h"

class NoOperatorTips : public cocos2d::ui::Layout {
public:
    static constexpr double kIdleSeconds = 300.0;

    static NoOperatorTips* create();
    ~NoOperatorTips() override { alive.end(); }

    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    bool isPromptShown() const { return promptShown; }
    bool isPaused() const { return paused; }

private:
    friend struct CreateNodeAccess;
    NoOperatorTips() = default;
    void listen();
    void showPrompt();

    OverlayClock::Stopwatch idle;
    bool promptShown = false;
    // Between a kick or drop (notification 0) and the stream running again
    // (notification 3): nobody can play, so nobody is asked.
    bool paused = false;
    LivenessToken alive;
};
