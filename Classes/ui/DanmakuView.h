#pragma once

#include <string>
#include <vector>

#include "ui/UIWidget.h"

// The bullet-comment overlay over a video. This desktop build draws no
// comments (the viewer reads them in the comment list); the view keeps what
// it is given, so an overlay that draws can take its place behind the same
// calls: the video's timeline, the comments sent while it is up, whether it
// runs, stands paused or stopped, and the second it was moved to.
//
// pause() and resume() are the overlay's; the scene graph's own pause of a
// node that leaves the stage does not change its state.
class DanmakuView : public cocos2d::ui::Widget {
public:
    enum class State { Stopped, Running, Paused };

    static DanmakuView* create();

    bool init() override;

    // The timeline as the service sends it ("[]" when there is none).
    void setDanmakuJson(std::string timeline);
    const std::string& getDanmakuJson() const { return timeline; }
    // A comment the viewer has just sent.
    void addDanmaku(std::string text);
    const std::vector<std::string>& getAddedDanmakus() const { return added; }

    void start();
    void stop();
    void pause() override;
    void resume() override;
    bool isPaused() const { return state == State::Paused; }
    State getState() const { return state; }
    void seekTo(int seconds);
    int getSecond() const { return second; }

    void onEnter() override;
    void onExit() override;

private:
    std::string timeline;
    std::vector<std::string> added;
    State state = State::Stopped;
    int second = 0;
    bool inNodeLifecycle = false;
};
