#pragma once

#include "api/records/media.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class AnyImageView;
class LabelFadeout;
namespace cocos2d {
class Label;
}  // namespace cocos2d

// One video of a game's short video list: a short video with its author
// (or its game, on a profile), an advert, or the entry that leads to a
// player's arena videos.
class GameShortVideoListItem : public video_cells::HighlightLayout {
public:
    static constexpr float kWidth = 840;
    static constexpr float kHeight = 190;

    static GameShortVideoListItem* create(bool placeholder);

    bool init() override;
    void onEnter() override;

    void setData(const ptc::short_video_entity* video, bool profileMode);

    bool isPlaceholder() const { return placeholder; }
    LabelFadeout* getTitle() const { return title; }
    LabelFadeout* getAuthor() const { return author; }
    cocos2d::Label* getDescription() const { return description; }
    cocos2d::ui::ImageView* getAdvertBadge() const { return advertBadge; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    const video_widgets::FaithBadge& getFaith() const { return faith; }
    cocos2d::ui::Text* getThumbs() const { return thumbs; }
    AnyImageView* getThumbnail() const { return thumbnail; }

private:
    friend struct CreateNodeAccess;
    explicit GameShortVideoListItem(bool placeholder) : placeholder(placeholder) {}

    void showVideo();
    void showAdvert();
    void writeCounts();

    bool placeholder;
    bool profileMode = false;
    const ptc::short_video_entity* video = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* thumbnail = nullptr;
    LabelFadeout* title = nullptr;
    LabelFadeout* author = nullptr;
    cocos2d::Label* description = nullptr;
    cocos2d::ui::ImageView* advertBadge = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::ImageView* thumbsIcon = nullptr;
    cocos2d::ui::Text* thumbs = nullptr;
    cocos2d::ui::Text* plays = nullptr;
};
