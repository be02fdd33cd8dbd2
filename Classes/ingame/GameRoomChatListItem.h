// One phrase of the room chat's list: the phrase on a green bar that shows
// while pressed or focused; a phrase too wide for the bar scrolls back and
// forth while pressed. A click sends it to the room's chat.
#pragma once

#include <string>

#include "ui/UILayout.h"

class GameSceneParam;

class GameRoomChatListItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTextTag = 10;
    static constexpr float kWidth = 1055;
    static constexpr float kHeight = 75;

    // `custom`: the phrase comes from the player's own line history.
    static GameRoomChatListItem* create(const std::string& phrase, bool custom, GameSceneParam* param);
    bool init() override;

    const std::string& getPhrase() const { return phrase; }
    bool isCustom() const { return custom; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    GameRoomChatListItem(const std::string& phrase, bool custom, GameSceneParam* param)
        : phrase(phrase), custom(custom), param(param) {}
    void send();

    std::string phrase;
    bool custom;
    GameSceneParam* param;
};
