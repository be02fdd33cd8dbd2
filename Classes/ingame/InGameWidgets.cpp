/*
 * Builds the panels and buttons that give the in-game dialogs a common look, and works out where
 * an option's tick goes. Each builder returns a new autoreleased widget, so the caller has to add
 * it to a parent or retain it.
 */
#include "ingame/InGameWidgets.h"

#include "2d/CCLabel.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace ingame_widgets {

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kTitleHeight = 77;
} // namespace

cocos2d::ui::Layout* framedPanel(const Size& size, const std::string& title) {
    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(size);
    // A missing sprite frame only leaves out that picture; the title is still added. Children are
    // added from back to front: frame, strip, title.
    if (auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(Vec2::ZERO);
        panel->addChild(frame);
    }
    if (auto* band = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_title_background.png")) {
        band->setContentSize(Size(size.width, kTitleHeight));
        band->setAnchorPoint(Vec2::ZERO);
        // Positions count from the bottom: in a panel 600 high the strip starts at 523 and the
        // title is centred at 561.5.
        band->setPosition(Vec2(0, size.height - kTitleHeight));
        panel->addChild(band);
    }
    auto* label = cocos2d::ui::Text::create(title, "", 36);
    label->setPosition(Vec2(size.width / 2, size.height - kTitleHeight / 2));
    panel->addChild(label);
    return panel;
}

cocos2d::ui::Button* choiceButton(const Size& size, const std::string& title) {
    auto* button = cocos2d::ui::Button::create("game_menu_button_background.png", "safetyscene_btn_press.png", "", kSheet);
    button->setScale9Enabled(true);
    // Only the 2 by 2 middle stretches in both directions, so the corners keep their shape at any
    // button size.
    button->setCapInsets(cocos2d::Rect(40, 40, 2, 2));
    button->setContentSize(size);
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

cocos2d::ui::Button* rowButton(const std::string& title) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    button->setScale9Enabled(true);
    button->setContentSize(Size(303, 90));
    button->setTitleText(title);
    button->setTitleFontSize(36);
    return button;
}

// Assumes a button anchored at its centre with a centred title. At x 500 with a title 120 wide the
// result is 500 - 60 - 16 = 424; the point is in the coordinates of the button's parent.
Vec2 tickPlace(cocos2d::ui::Button* button) {
    const float titleWidth = button->getTitleRenderer() ? button->getTitleRenderer()->getContentSize().width : 0;
    return Vec2(button->getPositionX() - titleWidth / 2 - 16, button->getPositionY());
}

} // namespace ingame_widgets
