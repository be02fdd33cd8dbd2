#pragma once

#include "2d/CCAction.h"

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

namespace cocostudio {
namespace timeline {

// Key-framed animation of a layout file's nodes. Tracks name a node (by its
// name, searched in the target's tree; "" is the target itself) and a
// property; values between two key frames are interpolated linearly,
// "visible" changes at its key frames. Frames run at 60 per second times
// the time speed. The action never finishes by itself: without a loop it
// stays on its last frame until another gotoFrameAndPlay.
class ActionTimeline : public cocos2d::Action {
public:
    struct KeyFrame {
        int frame = 0;
        std::vector<float> values;
    };
    struct Track {
        std::string nodeName;
        std::string property;   // position, x, y, rotation, scale, scalex, scaley, opacity, visible
        std::vector<KeyFrame> keyFrames;   // ascending frames
    };

    static ActionTimeline* create();

    ActionTimeline();
    ~ActionTimeline() override;

    void play(const std::string& animationName, bool loop) { (void)animationName; gotoFrameAndPlay(0, loop); }
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int startIndex);

    void pause();
    void resume();
    bool isPlaying() const { return playing_; }
    void setTimeSpeed(float speed) { timeSpeed_ = speed; }
    float getTimeSpeed() const { return timeSpeed_; }
    void setDuration(int duration) { duration_ = duration; }
    int getDuration() const { return duration_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    void setCurrentFrame(int frameIndex);
    int getCurrentFrame() const { return currentFrame_; }
    void setFrameRate(float fps) { frameRate_ = fps > 0.0f ? fps : 60.0f; }
    float getFrameRate() const { return frameRate_; }

    // Runs each time playing reaches the end frame (every round of a loop).
    void setLastFrameCallFunc(std::function<void()> listener) { lastFrameListener_ = std::move(listener); }
    void clearLastFrameCallFunc() { lastFrameListener_ = nullptr; }

    void addTrack(const Track& track);
    const std::vector<Track>& getTracks() const { return tracks_; }

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void startWithTarget(cocos2d::Node* target) override;
    void step(float delta) override;

private:
    void applyFrame(int frame);
    void emitLastFrame();

    std::vector<Track> tracks_;
    int duration_ = 0;
    int startFrame_ = 0;
    int endFrame_ = 0;
    int currentFrame_ = 0;
    float time_ = 0.0f;
    float timeSpeed_ = 1.0f;
    float frameRate_ = 60.0f;
    bool playing_ = false;
    bool loop_ = false;
    std::function<void()> lastFrameListener_;
};

} // namespace timeline
} // namespace cocostudio
