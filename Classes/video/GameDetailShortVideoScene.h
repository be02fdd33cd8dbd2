#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class Ref;
namespace experimental {
namespace ui {
class VideoPlayer;
}
}  // namespace experimental
namespace extension {
class ControlSlider;
}
}  // namespace cocos2d

// One video of a game's detail page, full screen: the loading layer until
// it plays, the play icon while it stands or has finished, the progress with
// the position and the length at the bottom; a click pauses, resumes or
// replays it, the triggers and a swipe jump forward and back. B leaves.
class GameDetailShortVideoScene : public ZervaScene {
public:
    // RT and a swipe to the right; LT and a swipe to the left jump twice as far.
    static constexpr int kForwardJumpMs = 5800;
    static constexpr int kBackwardJumpMs = 11600;
    static constexpr float kSwipeDistance = 100;
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr int kKeyLT = 1017;
    static constexpr int kKeyRT = 1018;

    static GameDetailShortVideoScene* create(std::string videoUrl);

    bool init() override;
    void onEnter() override;

    const std::string& getVideoUrl() const { return url; }
    bool isCompleted() const { return completed; }
    cocos2d::experimental::ui::VideoPlayer* getPlayer() const { return player; }
    cocos2d::ui::ImageView* getPlayIcon() const { return playIcon; }
    cocos2d::ui::ImageView* getLoadingLayer() const { return loadingLayer; }
    cocos2d::ui::Button* getTouchArea() const { return touchArea; }
    cocos2d::extension::ControlSlider* getProgressSlider() const { return progressSlider; }
    cocos2d::ui::Text* getPositionText() const { return positionText; }
    cocos2d::ui::Text* getDurationText() const { return durationText; }

private:
    friend struct ::CreateNodeAccess;
    explicit GameDetailShortVideoScene(std::string videoUrl) : url(std::move(videoUrl)) {}
    // The pieces that init builds.
    void addPlayer(const cocos2d::Size& visible);
    void addTouchArea(const cocos2d::Size& visible);
    void addControlBar(float width);

    void onPlayerEvent(int event);
    void togglePlay();
    void onKeyUp(int key);
    void onSwipe(int touchEvent);
    void refreshProgress(float dt);
    void jump(int stepMs);

    bool completed = false;
    std::string url;
    cocos2d::experimental::ui::VideoPlayer* player = nullptr;
    cocos2d::ui::ImageView* controlBar = nullptr;
    cocos2d::ui::ImageView* playIcon = nullptr;
    cocos2d::ui::ImageView* loadingLayer = nullptr;
    cocos2d::ui::Button* touchArea = nullptr;
    cocos2d::extension::ControlSlider* progressSlider = nullptr;
    cocos2d::ui::Text* positionText = nullptr;
    cocos2d::ui::Text* durationText = nullptr;
    video_widgets::SwipeDetector swipe{kSwipeDistance};
};
