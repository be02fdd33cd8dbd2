#pragma once

#include "api/records/media.h"
#include "arena/ArenaFighter.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

// One battle video of the arena video scene, 900 x 215: the cover, the two
// fighters (round head in its membership frame, title frame, arena score)
// with the VS mark between them, the thumbs-up count and the new mark.
class AreanVideoListItemLayout : public video_cells::HighlightLayout {
public:
    using Fighter = arena_fighter::Fighter;

    static AreanVideoListItemLayout* create();

    bool init() override;
    void setData(ptc::arena_video_entity video);

    const ptc::arena_video_entity& getVideo() const { return video; }
    const Fighter& getFighter(int index) const { return fighters[index]; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::ImageView* getVs() const { return vs; }
    cocos2d::ui::ImageView* getNewMark() const { return newMark; }
    cocos2d::ui::ImageView* getThumbsIcon() const { return thumbsIcon; }
    cocos2d::ui::Text* getThumbs() const { return thumbs; }

private:
    friend struct CreateNodeAccess;
    AreanVideoListItemLayout() = default;

    ptc::arena_video_entity video;
    AnyImageView* cover = nullptr;
    Fighter fighters[2];
    cocos2d::ui::ImageView* vs = nullptr;
    cocos2d::ui::ImageView* thumbsIcon = nullptr;
    cocos2d::ui::Text* thumbs = nullptr;
    cocos2d::ui::ImageView* newMark = nullptr;
};
