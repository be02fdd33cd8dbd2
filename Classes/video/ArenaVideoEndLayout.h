#pragma once

#include "api/records/media.h"
#include "ui/VideoWidgets.h"

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The panel over an arena fight video that has played to its end: the two
// fighters side by side on the VS board (avatar, nickname, membership and
// faith badges, arena score, motto), the winner marked, and a button under
// each that opens his profile. It fills itself and slides down into place
// the first time it enters; later entries change nothing.
class ArenaVideoEndLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1440;
    static constexpr float kHeight = 840;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr const char* kAnalyticsEvent = "PlayVideoToUserProfile";
    static constexpr const char* kBoardPicture = "image/arena_video_player_vs_bk.png";
    static constexpr const char* kRightWonBoardPicture = "image/arena_video_player_vs_2pwin_bk.png";

    static ArenaVideoEndLayout* create(ptc::arena_video_entity video);

    bool init() override;
    void onEnter() override;

    // One fighter's widgets, for the page and its tests.
    struct Side : video_widgets::FighterLine {
        cocos2d::ui::ImageView* mottoBubble = nullptr;
        cocos2d::ui::Text* motto = nullptr;
        cocos2d::ui::Button* profileButton = nullptr;
    };
    const Side& left() const { return sides[0]; }
    const Side& right() const { return sides[1]; }
    cocos2d::ui::ImageView* getBoard() const { return board; }
    cocos2d::ui::ImageView* getWinnerIcon() const { return winnerIcon; }

protected:
    friend struct CreateNodeAccess;
    explicit ArenaVideoEndLayout(ptc::arena_video_entity video) : video(std::move(video)) {}

private:
    enum class Hand { Left, Right };

    void buildSide(Hand hand);
    void fill();
    void fillSide(Hand hand, const ptc::fight_account_entity& player);

    bool needsFill = true;
    ptc::arena_video_entity video;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* board = nullptr;
    cocos2d::ui::ImageView* winnerIcon = nullptr;
    Side sides[2];
};
