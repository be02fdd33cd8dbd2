/*
 * Makes a chat phrase into a touchable row that sends it to the room and closes the dialog around
 * it. Pressing the row lights its background and, if the text is too long, scrolls it back and
 * forth; the return to normal undoes both. The press handlers find the text again by its tag, so
 * the row keeps no pointer to it.
 */
#include "ingame/GameRoomChatListItem.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ingame/GameChatInputDialog.h"
#include "ingame/GameRoomChatDialog.h"
#include "ingame/InGameWidgets.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "ui/DismissLater.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {
constexpr float kTextLeft = 20;
constexpr float kVisibleWidth = 1035;
constexpr float kScrollSpeed = 80;  // units per second
// The resting place of the text, shared by init(), the scrolling and the reset so that they agree.
const Vec2 kTextHome(kTextLeft, GameRoomChatListItem::kHeight / 2);
} // namespace

GameRoomChatListItem* GameRoomChatListItem::create(const std::string& phrase, bool custom, GameSceneParam* param) {
    return createNode<GameRoomChatListItem>(phrase, custom, param);
}

bool GameRoomChatListItem::init() {
    if (!Layout::init()) return false;
    ingame_widgets::makeFocusable(this, cocos2d::Size(kWidth, kHeight));
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(cocos2d::Color3B(35, 170, 55));
    // The colour is set once and kept invisible; the press handlers change only the opacity.
    setBackGroundColorOpacity(0);
    const std::string shown =
        custom ? phrase + Utils::getString("game_keyboard_input_custom_content_preffix") : phrase;
    auto* text = cocos2d::ui::Text::create(shown, "", 36);
    text->setTextColor(cocos2d::Color4B::WHITE);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(kTextHome);
    text->setTag(kTextTag);
    addChild(text);
    addClickEventListener([this](cocos2d::Ref*) { send(); });
    return true;
}

void GameRoomChatListItem::onPressStateChangedToNormal() {
    setBackGroundColorOpacity(0);
    if (Node* text = getChildByTag(kTextTag)) {
        // The scrolling repeats forever, so it has to be stopped before the text is put back, or
        // it would move it away again.
        text->stopAllActions();
        text->setPosition(kTextHome);
    }
}

void GameRoomChatListItem::onPressStateChangedToPressed() {
    setBackGroundColorOpacity(255);
    auto* text = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTextTag));
    if (!text) return;
    // Measured at 36, the font size given to the text in init(); the two must change together.
    const float width = Utils::getTextWidth(text->getString(), 36);
    if (width <= kVisibleWidth) return;
    // A text 1195 wide overflows by 160, so it moves to x -160 in 2 seconds, which brings its
    // right end to 1035, and takes 2 more to return.
    const float overflow = width - kVisibleWidth;
    const float seconds = overflow / kScrollSpeed;
    // Keeps a repeated press from running a second scroll on top of the first.
    text->stopAllActions();
    text->runAction(cocos2d::RepeatForever::create(
        cocos2d::Sequence::create(cocos2d::MoveTo::create(seconds, Vec2(-overflow, kTextHome.y)),
                                  cocos2d::MoveTo::create(seconds, kTextHome), nullptr)));
}

void GameRoomChatListItem::send() {
    // The phrase goes as stored, without the custom suffix; the lobby's
    // answer is not awaited.
    if (param) GLS::getInstance()->chat(param->getRoomInfoId(), false, phrase);
    // Only the player's own lines are passed on to be remembered, not the game's phrases.
    if (custom) GameChatInputDialog::rememberLine(phrase);
    // Looks the dialog up among the row's parents; a row placed outside such a dialog still sends
    // and closes nothing.
    if (auto* dialog = NodeUtils::findParentOfType<GameRoomChatDialog>(this)) dismissLater(dialog);
}
