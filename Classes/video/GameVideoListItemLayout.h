#pragma once

#include <functional>
#include <string>

#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "ui/UILayout.h"
#include "video/VideoCellParts.h"

// One cell of the video centre's grid. The grid fills it again for every
// entry the table shows in it; what it shows depends on the tab: a short
// video with its uploader and count or date, a game with its video counts,
// a challenge stage, an advert, or an arena fight video.
class GameVideoListItemLayout : public video_cells::HighlightLayout {
public:
    static constexpr float kWidth = 410;
    static constexpr float kHeight = 369;

    using FocusCallback = std::function<void(bool focused, GameVideoListItemLayout* item)>;

    static GameVideoListItemLayout* create();

    bool init() override;
    void onEnter() override;

    // Exactly one of the two is set by the grid; both point into its lists.
    void fill(ptc::short_video_entity* video, ptc::arena_video_entity* arenaVideo, ptc::tab_entity tab);
    void setFocusCallback(FocusCallback callback) { focusCallback = std::move(callback); }

    const video_cells::Parts& getParts() const { return parts; }
    cocos2d::ui::ImageView* getNewFlag() const { return newFlag; }
    cocos2d::ui::ImageView* getTitleVipIcon() const { return titleVipIcon; }
    ptc::short_video_entity* getVideo() const { return video; }
    ptc::arena_video_entity* getArenaVideo() const { return arenaVideo; }
    int getGameId() const { return gameId; }

protected:
    void onHighlightChanged(bool highlighted) override;

private:
    friend struct CreateNodeAccess;
    GameVideoListItemLayout() = default;

    void showGame();
    void showStage();
    void showVideo();
    void showAdvert();
    void showArena();
    void showCorner(const std::string& text);
    // The title's badge and the faith badge beside it (game cells).
    void placeGameTitle();
    void refreshCounts();
    // The stage and fight-game cells are shorter.
    void shorten();

    std::string tabType;
    video_cells::Parts parts;
    cocos2d::ui::ImageView* newFlag = nullptr;
    cocos2d::ui::ImageView* titleVipIcon = nullptr;
    ptc::short_video_entity* video = nullptr;
    ptc::arena_video_entity* arenaVideo = nullptr;
    int gameId = -1;
    FocusCallback focusCallback;
};
