#pragma once

#include <string>

#include "api/records/media.h"
#include "detail/PlayerLine.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One player of the rank preview on the detail page, 393 x 100: avatar,
// nickname with his marks, level and his play time of the game (or the
// server's rank text). The whole row is one button, which the page binds.
class GamedetailRankUserItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 393;
    static constexpr float kHeight = 100;
    static const detail_player::Style& playerStyle();

    static GamedetailRankUserItem* create();

    bool init() override;
    void setData(ptc::game_user_entity user);

    // The play-time text of a ranked player: the server's rank text when it
    // sends one, else his total play time in its largest unit ("0" for a
    // row without an account).
    static std::string playTimeTextOf(const ptc::game_user_entity& user);

    // A ranked player's press: the analytics event, then his profile; a row
    // without an account (-1) opens none. True when a profile was opened.
    static bool openProfile(int accountId);

    cocos2d::ui::Button* getSelectButton() const { return selectButton; }
    const detail_player::PlayerLine& getPlayer() const { return player; }
    cocos2d::ui::ImageView* getBottomLine() const { return bottomLine; }
    cocos2d::ui::Button* getLevelBadge() const { return levelBadge; }
    cocos2d::ui::Text* getPlayTimeText() const { return playTimeText; }

protected:
    friend struct CreateNodeAccess;
    GamedetailRankUserItem() = default;

private:
    cocos2d::ui::Button* selectButton = nullptr;
    detail_player::PlayerLine player;
    cocos2d::ui::ImageView* bottomLine = nullptr;
    cocos2d::ui::Button* levelBadge = nullptr;
    cocos2d::ui::Text* playTimeText = nullptr;
};
