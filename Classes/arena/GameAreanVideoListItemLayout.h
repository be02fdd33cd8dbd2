#pragma once

#include "api/records/media.h"
#include "arena/ArenaFighter.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

// One battle video of an arena hall's video page, 637 x 179: the cover and
// the two fighters (round head picture in its membership frame, title
// frame, arena score) with the VS mark between them.
class GameAreanVideoListItemLayout : public video_cells::HighlightLayout {
public:
    using Fighter = arena_fighter::Fighter;

    static GameAreanVideoListItemLayout* create();

    bool init() override;
    void setData(ptc::arena_video_entity video);

    const ptc::arena_video_entity& getVideo() const { return video; }
    const Fighter& getFighter(int index) const { return fighters[index]; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::ImageView* getBackground() const { return highlightFrame; }

private:
    friend struct CreateNodeAccess;
    GameAreanVideoListItemLayout() = default;

    ptc::arena_video_entity video;
    AnyImageView* cover = nullptr;
    Fighter fighters[2];
    float centres[2] = {352.5f, 558.5f};
};
