#pragma once

#include <string>
#include <vector>

#include "ui/DanmakuTimeline.h"
#include "ui/UIWidget.h"

namespace cocos2d {
class Label;
namespace ui {
class Layout;
}
}  // namespace cocos2d

// The bullet-comment overlay over a video. It draws the video's timeline:
// each comment enters at the right edge when the overlay's clock reaches
// its second and crosses to the left in kCrossSeconds, in the first free
// lane from the top, clipped to the overlay's rectangle. A comment the
// viewer has just sent enters at once, framed, and comes again at the same
// second when the timeline starts over.
//
// The clock runs only while the overlay runs: start() starts it from 0,
// seekTo() moves it (and clears the screen), pause() and resume() hold and
// release it with the comments on screen, stop() clears the screen.
// pause() and resume() are the overlay's; the scene graph's own pause of a
// node that leaves the stage does not change its state.
class DanmakuView : public cocos2d::ui::Widget {
public:
    enum class State { Stopped, Running, Paused };

    static constexpr float kCrossSeconds = 8.0f;
    static constexpr float kFontSize = 36.0f;
    static constexpr float kLaneHeight = 52.0f;
    // Lanes take the upper part of the picture, where bullet comments go.
    static constexpr float kLaneShare = 0.6f;

    static DanmakuView* create();

    bool init() override;
    void update(float dt) override;

    // The timeline as the service sends it ("[]" when there is none).
    void setDanmakuJson(std::string timeline);
    const std::string& getDanmakuJson() const { return timeline; }
    // A comment the viewer has just sent; a stopped overlay starts running.
    void addDanmaku(std::string text);
    const std::vector<std::string>& getAddedDanmakus() const { return added; }

    void start();
    void stop();
    void pause() override;
    void resume() override;
    bool isPaused() const { return state == State::Paused; }
    State getState() const { return state; }
    void seekTo(int seconds);
    int getSecond() const { return static_cast<int>(clockMs / 1000); }

    // Nothing to draw: no comment in the timeline and none sent.
    bool isEmpty() const { return comments.empty(); }
    const std::vector<DanmakuComment>& getComments() const { return comments; }
    // The comments on screen now, by their labels.
    struct Flying {
        cocos2d::Label* label = nullptr;
        int lane = 0;
        bool own = false;
    };
    const std::vector<Flying>& getFlying() const { return flying; }
    int laneCount() const;

    void onEnter() override;
    void onExit() override;

protected:
    void onSizeChanged() override;

private:
    void launch(const DanmakuComment& comment);
    int freeLane() const;
    void clearScreen();
    // The next comment to enter is the first at or after the clock.
    void rewindToClock();
    float speed() const;

    std::string timeline;
    std::vector<std::string> added;
    std::vector<DanmakuComment> comments;
    size_t nextComment = 0;
    std::vector<Flying> flying;
    cocos2d::ui::Layout* stage = nullptr;
    State state = State::Stopped;
    double clockMs = 0;
    bool inNodeLifecycle = false;
};
