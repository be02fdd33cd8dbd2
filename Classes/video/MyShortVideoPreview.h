// The preview of "my short videos": the page background with its hole, the
// rounded frame that takes the focus and the clicks, the player, the cover
// over it, the big play icon and the loading panel. A quick-save video is
// downloaded to a local file before it plays; the page keeps the last few
// such files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/records/media.h"
#include "core/LivenessToken.h"
#include "ui/UIVideoPlayer.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class Node;
}  // namespace cocos2d

class MyShortVideoPreview {
public:
    using VideoPlayer = cocos2d::experimental::ui::VideoPlayer;

    static constexpr float kVideoWidth = 912;
    static constexpr float kVideoHeight = 513;
    static constexpr float kVideoY = 349;

    // What the page does on the preview's clicks and the player's events.
    struct Handlers {
        std::function<void()> frameClicked;
        std::function<void()> coverClicked;
        std::function<void()> playIconClicked;
        std::function<void(VideoPlayer::EventType)> playerEvent;
    };

    // The background goes first, under everything of the page.
    void buildBackground(cocos2d::Node* page);
    void build(cocos2d::Node* page, Handlers handlers);

    void showLoading(const std::string& key);
    void setPlayIcon(const char* frame);
    // The empty list's picture on the cover; nothing to play.
    void showEmptyCover();
    // The cover shows the default picture first, then the video's own.
    void showCoverOf(const ptc::MyShortGameVideo& video);
    // A quick-save video plays from its file, which takes the address's place.
    bool hasVideo() const;
    // Downloads the video and plays its file; a failure shows on the loading panel.
    void playVideoUrl(const std::string& url);
    void onVideoFileReady(int code, const std::string& path);

    const std::vector<std::string>& getLocalVideoFiles() const { return localVideoFiles; }
    VideoPlayer* getPlayer() const { return player; }
    cocos2d::ui::Button* getFrame() const { return frame; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::ImageView* getPlayIcon() const { return playIcon; }
    cocos2d::ui::ImageView* getLoadingPanel() const { return loadingPanel; }
    cocos2d::ui::Text* getLoadingText() const { return loadingText; }

private:
    void buildFrame(cocos2d::Node* page, std::function<void()> clicked);

    std::vector<std::string> localVideoFiles;
    int maxLocalVideoFiles = 5;
    // Dropped with the page: a download that ends after it is ignored.
    LivenessToken alive;

    VideoPlayer* player = nullptr;
    cocos2d::ui::Button* frame = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::ImageView* playIcon = nullptr;
    cocos2d::ui::ImageView* loadingPanel = nullptr;
    cocos2d::ui::Text* loadingText = nullptr;
};
