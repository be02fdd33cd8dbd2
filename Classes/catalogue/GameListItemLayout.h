#pragma once

#include <functional>
#include <string>

#include "api/records/catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

class AnyImageView;

// The tile of one game in the catalogue's grids and lists (410 x 290): the
// cover, the name with a VIP or SVIP mark, the "new" mark at the top right
// and a badge at the top left. The list that owns the tile decides the badge
// (a discount, an advert, the expired look); the marks of the record itself
// are decided here. The tile takes the focus and lets its touches through to
// the list behind it, so a drag that starts on a tile scrolls the list.
class GameListItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 410;
    static constexpr float kHeight = 290;

    static GameListItemLayout* create();

    bool init() override;
    void onEnter() override;

    // Shows a game; a recycled tile is filled anew, its badge hidden and its
    // expired look off.
    void setGameEntity(const ptc::game_entity& game);
    // Runs on every change of the press state with (pressed, this tile):
    // a touch, or the focus arriving or leaving.
    void setPressCallback(std::function<void(bool, GameListItemLayout*)> callback) {
        pressCallback = std::move(callback);
    }
    void setSuperscriptText(std::string text);
    // The grey cover and the "expired" badge of an own game whose time ran out.
    void setExpired(bool expired);

    int getGameId() const { return gameId; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getNewMark() const { return newMark; }
    cocos2d::ui::ImageView* getBadge() const { return badge; }
    cocos2d::ui::Text* getBadgeText() const { return badgeText; }
    AnyImageView* getCover() const { return cover; }
    AnyImageView* getGreyCover() const { return greyCover; }
    cocos2d::Label* getTitle() const { return title; }
    cocos2d::ui::ImageView* getVipMark() const { return vipMark; }

protected:
    friend struct CreateNodeAccess;
    GameListItemLayout() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    // The new mark from the red-dot store; `reddot` is the record's own flag.
    void showNewMark(bool reddot);
    void fitBadge();

    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* cover = nullptr;
    AnyImageView* greyCover = nullptr;
    cocos2d::ui::ImageView* newMark = nullptr;
    cocos2d::Label* title = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    cocos2d::ui::ImageView* badge = nullptr;
    cocos2d::ui::Text* badgeText = nullptr;
    int gameId = -1;
    std::function<void(bool, GameListItemLayout*)> pressCallback;
};
