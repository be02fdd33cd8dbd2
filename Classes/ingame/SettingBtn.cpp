/*
 * Sets up a choice button whose tick is a hidden child sprite found by name. A click ticks the
 * button and then sends an event carrying its own pointer, and every other listening button clears
 * its tick on receiving it.
 */
#include "ingame/SettingBtn.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ingame/InGameWidgets.h"

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr char kTick[] = "tick";
} // namespace

SettingBtn* SettingBtn::create() { return createNode<SettingBtn>(); }

bool SettingBtn::init() {
    if (!Button::init()) return false;
    loadTextures("game_menu_button_background.png", "safetyscene_btn_press.png", "", kSheet);
    setScale9Enabled(true);
    setCapInsets(cocos2d::Rect(40, 40, 2, 2));
    setContentSize(cocos2d::Size(546, 135));
    setAnchorPoint(cocos2d::Vec2::ZERO);
    setTitleFontSize(36);
    if (auto* tick = cocos2d::Sprite::createWithSpriteFrameName("game_menu_tick.png")) {
        tick->setName(kTick);
        tick->setPosition(cocos2d::Vec2(145, 135 / 2.0f));
        tick->setVisible(false);
        addChild(tick);
    }
    addClickEventListener([this](cocos2d::Ref*) {
        // Clicking a button that is already ticked leaves it ticked.
        setTicked(true);
        ui_thread::dispatch(kClickEvent, this);
    });
    auto* others = cocos2d::EventListenerCustom::create(kClickEvent, [this](cocos2d::EventCustom* event) {
        // The pointer is only compared, never dereferenced.
        if (event->getUserData() != this) setTicked(false);
    });
    // Tying the listener to this node removes it together with the button.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(others, this);
    return true;
}

// Sends no event, so ticking a button from code leaves the others as they are.
void SettingBtn::setTicked(bool ticked) {
    if (Node* tick = getChildByName(kTick)) tick->setVisible(ticked);
}

bool SettingBtn::isTicked() const {
    const Node* tick = getChildByName(kTick);
    return tick && tick->isVisible();
}
