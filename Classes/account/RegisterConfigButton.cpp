#include "account/RegisterConfigButton.h"

#include <new>

#include "2d/CCSprite.h"
#include "account/RegisterParts.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

RegisterConfigButton* RegisterConfigButton::create() {
    return createNode<RegisterConfigButton>();
}

bool RegisterConfigButton::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    normalBackground = register_parts::insetFrame("general_input_normal.png", 8, getContentSize());
    selectedBackground = register_parts::insetFrame("general_input_selected.png", 8, getContentSize());
    for (cocos2d::ui::Scale9Sprite* background : {normalBackground, selectedBackground}) {
        if (!background) return false;
        background->setPosition(Vec2(kWidth / 2, kHeight / 2));
        addChild(background);
    }
    setLooks(selectedBackground, normalBackground);

    iconView = AnyImageView::create(false);
    iconView->ignoreContentAdaptWithSize(false);
    iconView->setContentSize(Size(50, 40));
    iconView->setAnchorPoint(Vec2(0, 0.5f));
    iconView->setPosition(Vec2(35, kHeight / 2));
    iconView->setVisible(false);
    addChild(iconView);

    label = cocos2d::ui::Text::create("", "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    register_parts::place(label, this, Vec2(0, 0.5f), Vec2(100, kHeight / 2));

    triangle = cocos2d::Sprite::createWithSpriteFrameName("pop_list_triangle.png");
    if (triangle) {
        register_parts::place(triangle, this, Vec2(1, 0.5f), Vec2(kWidth - 10, kHeight / 2));
    }
    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void RegisterConfigButton::setWidth(int width) {
    const Size size(static_cast<float>(width), kHeight);
    setContentSize(size);
    if (triangle) triangle->setPosition(Vec2(size.width - 10, kHeight / 2));
    for (cocos2d::ui::Scale9Sprite* background : {normalBackground, selectedBackground}) {
        background->setContentSize(size);
        background->setPosition(Vec2(size.width / 2, kHeight / 2));
    }
}

void RegisterConfigButton::setContent(std::string iconName, std::string labelText, bool iconIsFrame) {
    icon = std::move(iconName);
    if (iconView) {
        if (iconIsFrame) {
            iconView->loadTexture(icon, TextureResType::PLIST);
        } else if (!icon.empty()) {
            iconView->loadImage(icon, nullptr, true);
        }
        // A country without a flag shows its code alone.
        iconView->setVisible(!icon.empty());
    }
    if (label) label->setString(labelText);
}

std::string RegisterConfigButton::getLabelText() const { return label ? label->getString() : std::string(); }
