#pragma once

#include "api/records/calls_arena.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

// One player of an arena's ranking, 636 x 100: the place (a medal for the
// first three, digits beyond), the round head picture in its membership
// frame under the title frame, the nickname with the membership mark and the
// faith badge, the level, the sex and the score line (with the ninja-ghost
// total in a card arena's).
class ArenaRankItem : public video_cells::HighlightLayout {
public:
    static ArenaRankItem* create();

    bool init() override;
    void onEnter() override;
    // position counts from 0: the place shown is position + 1.
    void setData(int position, ptc::arena_rank_entity record);
    // Whether the score line gives the player's ninja-ghost total (from the
    // next setData): a figure of the card arena, played with ninjas, which
    // an ordinary arena's ranking leaves out.
    void setShowsNinjaGhosts(bool shown) { showsNinjaGhosts = shown; }

    const ptc::arena_rank_entity& getRecord() const { return record; }
    cocos2d::ui::ImageView* getBackground() const { return highlightFrame; }
    cocos2d::ui::ImageView* getHeadFrame() const { return head.frame; }
    AnyImageView* getAvatar() const { return head.avatar; }
    AnyImageView* getTitleFrame() const { return head.titleFrame; }
    cocos2d::ui::Text* getNickname() const { return nickname; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    AnyImageView* getFaithBadge() const { return faith.icon; }
    cocos2d::ui::ImageView* getPlacePicture() const { return placePicture; }
    cocos2d::LabelAtlas* getPlaceDigits() const { return placeDigits; }
    cocos2d::ui::Button* getLevelBadge() const { return levelBadge; }
    cocos2d::ui::ImageView* getSexIcon() const { return sexIcon; }
    cocos2d::ui::Text* getScore() const { return score; }
    // The first row shows the pressed look with the focus.
    using HighlightLayout::onPressStateChangedToPressed;

private:
    friend struct CreateNodeAccess;
    ArenaRankItem() = default;
    void placeName();
    // The face, the title frame and the membership; the player's own row
    // wears his as they are now, not the ranking's copy of the time the
    // page loaded.
    void showLooks();
    void showMembership();
    bool isOwnRow() const;

    ptc::arena_rank_entity record;
    video_widgets::RoundAvatar head;
    cocos2d::ui::Text* nickname = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::ImageView* placePicture = nullptr;
    cocos2d::LabelAtlas* placeDigits = nullptr;
    cocos2d::ui::Button* levelBadge = nullptr;
    cocos2d::ui::ImageView* sexIcon = nullptr;
    cocos2d::ui::Text* score = nullptr;
    std::string shownFace;
    std::string shownTitle;
    // The shown record's faith badge has its size: the nickname stands past it.
    bool faithSized = false;
    bool showsNinjaGhosts = true;
};
