/*
 * Declares a ranking row of fixed size, 840 by 190, as a highlightable layout. Its widget pointers
 * start null and are handed out through const getters, while setVideo ties the row to a record and
 * a place index.
 */
#pragma once

#include <functional>

#include "api/records/media.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class AnyImageView;
class LabelFadeout;

// One place of a challenge ranking: the cover with the player's avatar and
// the place's rank picture, the player's name with badges, the time, and
// the thumbs and plays.
class GameChallengeVideoListItem : public video_cells::HighlightLayout {
public:
    static constexpr float kWidth = 840;
    static constexpr float kHeight = 190;

    static GameChallengeVideoListItem* create();

    bool init() override;
    void onEnter() override;

    void setVideo(ptc::short_video_entity* video, int index);

    LabelFadeout* getNameLine() const { return name; }
    LabelFadeout* getTime() const { return time; }
    cocos2d::ui::ImageView* getRank() const { return rank; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    const video_widgets::FaithBadge& getFaith() const { return faith; }
    const video_widgets::RoundAvatar& getAvatar() const { return avatar; }
    cocos2d::ui::Text* getThumbs() const { return thumbs; }
    cocos2d::ui::Text* getPlays() const { return plays; }

private:
    // The constructor is private, so apart from the class itself only this friend can build a row.
    friend struct CreateNodeAccess;
    GameChallengeVideoListItem() = default;

    void writeCounts();

    // A plain pointer to a record held elsewhere, null until one is set. The record has to stay at
    // its address for as long as the row reads it.
    ptc::short_video_entity* video = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* cover = nullptr;
    LabelFadeout* name = nullptr;
    LabelFadeout* time = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    video_widgets::FaithBadge faith;
    video_widgets::RoundAvatar avatar;
    cocos2d::ui::ImageView* rank = nullptr;
    cocos2d::ui::Text* thumbs = nullptr;
    cocos2d::ui::Text* plays = nullptr;
};
