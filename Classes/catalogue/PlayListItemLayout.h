#pragma once

#include <functional>
#include <string>

#include "api/records/account.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// One game on the played-games timeline (487 x 433): its picture, name and
// VIP mark, a corner mark for a new save, and under it a stretch of the
// timeline. The first game of each day also shows the day's date with a dot
// and a marker on the line. The node's name is the tile's day key.
class PlayListItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 487;
    static constexpr float kHeight = 433;

    static PlayListItemLayout* create();

    bool init() override;
    void onEnter() override;

    // The day of a played game: its local date, "%02d-%02d-%02d" with the
    // four-digit year.
    static std::string dayKeyOf(const ptc::history_game_entity& game);

    // Shows the record; the tile keeps the pointer, the caller the record.
    void setData(const ptc::history_game_entity* game);
    // A day's first game shows its date, the dot and the marker, and its
    // line starts after the dot; the other games' lines run across.
    void setDateVisible(bool show);
    // The dot of the day that holds the focused game.
    void setCurrentPoint(bool current);
    void setFocusCallback(std::function<void(bool, PlayListItemLayout*)> callback) {
        focusCallback = std::move(callback);
    }

    int getGameId() const { return gameId; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getNewSaveFlag() const { return newSaveFlag; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::ImageView* getVipMark() const { return vipMark; }
    cocos2d::ui::ImageView* getTimelineLine() const { return timelineLine; }
    cocos2d::ui::ImageView* getTimelineDot() const { return timelineDot; }
    cocos2d::ui::ImageView* getDayMarker() const { return dayMarker; }
    cocos2d::ui::Text* getDateText() const { return date; }

protected:
    friend struct CreateNodeAccess;
    PlayListItemLayout() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void refreshNewSaveFlag();

    const ptc::history_game_entity* record = nullptr;
    std::function<void(bool, PlayListItemLayout*)> focusCallback;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* newSaveFlag = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    cocos2d::ui::ImageView* timelineLine = nullptr;
    cocos2d::ui::ImageView* timelineDot = nullptr;
    cocos2d::ui::ImageView* dayMarker = nullptr;
    cocos2d::ui::Text* date = nullptr;
    int gameId = -1;
};
