#pragma once

#include "api/records/media.h"
#include "detail/PlayerLine.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One player of the last-players dialog, 507 x 102: avatar, nickname with
// his marks, level and what he does now (in a game, watching one, online or
// offline). The state follows the online-status table: every
// "update_friend_online_status" shows it anew.
class GameDetailLastPlayItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 507;
    static constexpr float kHeight = 102;
    enum Tag { kBackgroundTag = 99, kLevelTag = 7, kStatusTag = 9, kRowLineTag = 10, kColumnLineTag = 11 };

    static GameDetailLastPlayItem* create();

    bool init() override;
    void setData(const ptc::game_user_entity& user, int index);

    // What the status table says of the account: the lobby's activity text
    // when there is one, else online or offline by its online flag.
    static std::string statusTextOf(int accountId);

    int getIndex() const { return index; }
    const ptc::game_user_entity& getUser() const { return user; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    const detail_player::PlayerLine& getPlayer() const { return player; }
    cocos2d::ui::Button* getLevelBadge() const { return levelBadge; }
    cocos2d::ui::Text* getStatusText() const { return statusText; }
    cocos2d::ui::ImageView* getRowLine() const { return rowLine; }
    cocos2d::ui::ImageView* getColumnLine() const { return columnLine; }

protected:
    friend struct CreateNodeAccess;
    GameDetailLastPlayItem() = default;
    ~GameDetailLastPlayItem() override = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void refreshStatus();

    int index = -1;
    ptc::game_user_entity user;
    cocos2d::ui::ImageView* background = nullptr;
    detail_player::PlayerLine player;
    cocos2d::ui::Button* levelBadge = nullptr;
    cocos2d::ui::Text* statusText = nullptr;
    cocos2d::ui::ImageView* rowLine = nullptr;
    cocos2d::ui::ImageView* columnLine = nullptr;
};
