/*
 * Builds a row from two texts, a label and a greyer hint behind it, and on activation sends the
 * keyboard command with the value true.
 */
#include "ingame/GameMenuSettingOpenKeyboard.h"

#include "core/Utils.h"
#include "ui/UIText.h"

GameMenuSettingOpenKeyboard* GameMenuSettingOpenKeyboard::create() { return createNode<GameMenuSettingOpenKeyboard>(); }

bool GameMenuSettingOpenKeyboard::init() {
    if (!GameMenuItem::init()) return false;
    auto* label = addLabel("game_setting_keyboard");
    auto* hint = cocos2d::ui::Text::create(Utils::getString("game_setting_keyboard2"), "", 36);
    hint->setTextColor(cocos2d::Color4B(168, 174, 183, 255));
    hint->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    // The hint starts where the label ends: a label at 30 and 200 wide puts it at 230.
    hint->setPosition(cocos2d::Vec2(label->getPositionX() + label->getContentSize().width, 38));
    addChild(hint);
    return true;
}

bool GameMenuSettingOpenKeyboard::activate() {
    sendSceneCommandWith("GAME_SCENE_STANDARD_KEYBOARD", true);
    return true;
}
