#include "ingame/InGameWidgets.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCEventMouse.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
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

void scrollByWheel(cocos2d::ui::ScrollView* list, float step) {
    auto* wheel = cocos2d::EventListenerMouse::create();
    wheel->onMouseScroll = [list, step](cocos2d::EventMouse* event) {
        const float notches = event->getScrollY();
        if (notches == 0 || !list->isVisible()) return;
        const Vec2 cursor = list->convertToNodeSpace(event->getLocation());
        const Size view = list->getContentSize();
        if (cursor.x < 0 || cursor.y < 0 || cursor.x > view.width || cursor.y > view.height) return;
        // The rows' container stands at (view height - content height) when
        // the first row is at the top and at 0 when the last is at the bottom.
        const float lowest = std::min(0.0f, view.height - list->getInnerContainerSize().height);
        Vec2 at = list->getInnerContainerPosition();
        at.y = std::clamp(at.y + notches * step, lowest, 0.0f);
        list->stopAutoScroll();
        list->setInnerContainerPosition(at);
        event->stopPropagation();
    };
    list->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, list);
}

cocos2d::ui::Layout* framedPanel(const Size& size, const std::string& title) {
    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(size);
    if (auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(Vec2::ZERO);
        panel->addChild(frame);
    }
    if (auto* band = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_title_background.png")) {
        band->setContentSize(Size(size.width, kTitleHeight));
        band->setAnchorPoint(Vec2::ZERO);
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

Vec2 tickPlace(cocos2d::ui::Button* button) {
    const float titleWidth = button->getTitleRenderer() ? button->getTitleRenderer()->getContentSize().width : 0;
    return Vec2(button->getPositionX() - titleWidth / 2 - 16, button->getPositionY());
}

} // namespace ingame_widgets
