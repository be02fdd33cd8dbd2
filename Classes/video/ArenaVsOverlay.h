#pragma once

#include <string>

#include "api/records/media.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

// The two fighters drawn over a running arena video at the places its
// record names for the game's own VS screen ("fight_screen_pos": the VS
// mark, and each player's avatar, nickname and score as "x,y"): avatar with
// membership and title frames, nickname with membership and faith badges,
// score, and in a column near the top corner the ninja token and stars.
// A refresh never hides the overlay or clears a side: what it does not touch
// keeps what the previous video showed.
class ArenaVsOverlay {
public:
    // The player scene's arena source: 1 when it shows the user's own
    // arena videos, whose owner's nickname carries a tag.
    static constexpr int kOwnVideos = 1;

    struct Side : video_widgets::FighterLine {
        cocos2d::ui::Layout* ninjaColumn = nullptr;
    };

    // Builds the widgets on `surface` (the scene's touch surface over the
    // video), in drawing order.
    void build(cocos2d::Node* surface);
    void refresh(const ptc::arena_video_entity& video, int arenaSource);

    cocos2d::ui::ImageView* getVsMark() const { return vsMark; }
    const Side& left() const { return sides[0]; }
    const Side& right() const { return sides[1]; }

    // "x,y" of two whole numbers; anything else is no point.
    static bool parsePoint(const std::string& text, cocos2d::Vec2& point);

private:
    void buildSide(cocos2d::Node* surface, int hand);
    void refreshSide(int hand, const ptc::fight_account_entity& player, const ptc::fight_player_entity& places,
                     const ptc::arena_video_entity& video, int arenaSource);
    void refreshNinjaColumn(Side& side, const ptc::fight_account_entity& player);

    cocos2d::ui::ImageView* vsMark = nullptr;
    Side sides[2];
};
