// The screen of the full-screen video player, without its button column:
// the video, the transparent surface over it that takes touches and swipes,
// the home background cut out around the video, the name bar, the back icon
// and the title, the progress bar with its two times, the loading panel,
// the big play icon and the gamepad hints. The player page builds it in
// steps so that its own layers (the bullet comments, the buttons) fall in
// between, and reads the widgets directly.
#pragma once

#include <functional>
#include <string>

#include "ui/WidgetsForward.h"

class DanmakuView;
namespace cocos2d {
class Node;
class ProgressTimer;
class Ref;
namespace experimental {
namespace ui {
class VideoPlayer;
}
}  // namespace experimental
}  // namespace cocos2d

class ShortVideoPlayerScreen {
public:
    static constexpr float kVideoX = 89;
    static constexpr float kVideoY = 152;
    static constexpr float kVideoWidth = 1440;
    static constexpr float kVideoHeight = 810;

    // The player's events, as their numbers.
    void buildPlayer(cocos2d::Node* page, std::function<void(cocos2d::Ref*, int)> onEvent);
    // The bullet-comment layer over the video, in its place between the
    // video and the frame (buildPlayer makes the place); a new one per video.
    DanmakuView* addDanmakuView();
    // The surface (touch events as their numbers, and its click), the cut-out
    // background, the title, the progress and the loading panel.
    void buildFrame(cocos2d::Node* page, std::function<void(cocos2d::Ref*, int)> onTouch,
                    std::function<void(cocos2d::Ref*)> onClick);
    void buildPlayIcon(cocos2d::Node* page);
    void buildHints(cocos2d::Node* page, int keyLT, int keyA, int keyB, int keyRT);

    void showLoading(const std::string& text);
    // The bar and both times back at the start.
    void resetProgress();
    void showProgress(int positionMs, int durationMs);

    cocos2d::experimental::ui::VideoPlayer* videoPlayer = nullptr;
    cocos2d::ui::ImageView* touchSurface = nullptr;
    cocos2d::ui::Layout* backgroundLayer = nullptr;
    cocos2d::ui::ImageView* nameBar = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ProgressTimer* progressBar = nullptr;
    cocos2d::ui::Text* currentTime = nullptr;
    cocos2d::ui::Text* totalTime = nullptr;
    cocos2d::ui::ImageView* loadingPanel = nullptr;
    cocos2d::ui::Text* loadingText = nullptr;
    cocos2d::ui::ImageView* playIcon = nullptr;

private:
    // Holds the bullet-comment layer, so that the layer of the next video
    // draws where the first one did: under the end panels and the frame.
    cocos2d::Node* danmakuPlace = nullptr;

    void buildBackground(cocos2d::Node* page);
    void buildProgress(cocos2d::Node* page);
    void buildLoadingPanel(cocos2d::Node* page);
};
