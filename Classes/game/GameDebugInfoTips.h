// The testers' block of stream figures in the lower right corner of a running
// game: traffic, delay and frame counters from the game server's statistics,
// the bitrate, the automatic bitrate's state, the voice chat and the decoder.
// Shown while the debug-log preference is on; it gathers the values from
// their events and redraws at most every 2 s, and only after a change.
#pragma once

#include <string>

#include "game/OverlayClock.h"
#include "ui/UILayout.h"

class GameSceneParam;

class GameDebugInfoTips : public cocos2d::ui::Layout {
public:
    static constexpr int kTextTag = 100;
    static constexpr double kRedrawSeconds = 2.0;

    static GameDebugInfoTips* create(GameSceneParam* params);
    ~GameDebugInfoTips() override = default;

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void setVisible(bool visible) override;

    // While the block shows, toasts stand above it, not over its lines.
    static constexpr float kToastBottom = 380;

    // The figures as last stored (what the next redraw shows).
    float getTrafficReceivedKb() const { return trafficA; }
    float getTrafficSentKb() const { return trafficB; }
    int getBitrate() const { return bitrate; }
    const std::string& getDecoder() const { return decoder; }
    bool isDirty() const { return dirty; }

private:
    friend struct CreateNodeAccess;
    explicit GameDebugInfoTips(GameSceneParam* params);
    void listen();
    void storeText(std::string& field, const void* data);
    void clearFigures();

    bool dirty = true;
    OverlayClock::Stopwatch redrawTimer;
    float trafficA = 0.0f;
    float trafficB = 0.0f;
    int counterA = 0;
    int counterB = 0;
    int counterC = 0;
    int bitrate = 0;
    std::string autoBitrate;
    std::string voiceRoom;
    std::string microphone;
    std::string speaker;
    std::string decoder;
};
