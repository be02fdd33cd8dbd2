#pragma once

#include "game/GameBitrateChange.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace cocos2d {
class EventListenerCustom;
}

// Watches the network delay the game server measures once a second while a
// game streams and proposes bitrate steps to the game scene: a fast step
// down when slow samples gather within the last minute, a slow step up or
// down from a running score. It only proposes; the scene applies a step or
// not, and an applied change comes back as the game command
// "GAME_STANDARD_CHANGE_BITRATE", which also wipes the history (samples
// from before a change say nothing about the new bitrate).
//
// Made on the UI thread (it reads the preferences and listens to the
// preference and command events); samples arrive on the streaming layer's
// thread; proposals cross to the UI thread by posted callables holding
// copies.
class GameAutoBitrate {
public:
    // 100-nanosecond ticks of a steady clock.
    using Clock = std::function<int64_t()>;
    // Runs a callable on the UI thread.
    using Post = std::function<void(std::function<void()>)>;
    struct Environment {
        Clock clock;    // empty: GTimer::now
        Post post;      // empty: the director's scheduler
        bool listen = true; // install the preference and command listeners
    };

    GameAutoBitrate();
    explicit GameAutoBitrate(Environment environment);
    ~GameAutoBitrate();
    GameAutoBitrate(const GameAutoBitrate&) = delete;
    GameAutoBitrate& operator=(const GameAutoBitrate&) = delete;

    // The streaming layer's thread. The frame rate is not used.
    void OnSample(int delay, int framesPerSecond);
    // Forgets every sample and the score (an applied bitrate change).
    void reset();

    float getRate() const { return rate; }
    // "%d(300) %d(600) %d(1000) %.2f(Rate) [%d]" of the counts now.
    std::string debugText() const;
    int getSlowScore() const;
    std::size_t getHistorySize() const;

    // Delays from these on count towards the fast step.
    static constexpr int kSlowDelay = 300;
    static constexpr int kSlowerDelay = 600;
    static constexpr int kSlowestDelay = 1000;
    static constexpr int kScoreLimit = 10000;

private:
    struct Sample {
        int delay;
        int64_t stamp;
    };

    void count(int delay, int by);
    std::string debugTextLocked() const;
    void propose(bool announce, int step);
    void readDebugFlag();

    Environment env;
    std::vector<Sample> history;
    int slowCount = 0;     // 300 <= delay < 600
    int slowerCount = 0;   // 600 <= delay < 1000
    int slowestCount = 0;  // delay >= 1000
    int slowScore = 0;
    bool debug = false;
    float rate = 1.0f;
    cocos2d::EventListenerCustom* profileListener = nullptr;
    cocos2d::EventListenerCustom* commandListener = nullptr;
    mutable std::mutex mutex;
};
