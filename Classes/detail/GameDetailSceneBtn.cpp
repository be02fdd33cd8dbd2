/*
 * Assembles a large button from a title, a press-dependent icon, a sub-text line and a lock mask.
 * The strings given to create are kept as members because init needs them for building the parts
 * and the press handlers need the icon names later. The setters store their value first and then
 * update the part that shows it.
 */
#include "detail/GameDetailSceneBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/DetailWidgets.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

GameDetailSceneBtn::GameDetailSceneBtn(std::string titleText, std::string normal, std::string pressed)
    : title(std::move(titleText)), normalIcon(std::move(normal)), pressedIcon(std::move(pressed)) {}

GameDetailSceneBtn* GameDetailSceneBtn::create(std::string title, std::string normalIcon, std::string pressedIcon) {
    return createNode<GameDetailSceneBtn>(std::move(title), std::move(normalIcon), std::move(pressedIcon));
}

bool GameDetailSceneBtn::init() {
    if (!Button::init("diaphaneity_10.png", "gamedetail_new_btn_press.png", "", TextureResType::PLIST)) {
        return false;
    }
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    titleLabel = text(title, 32, Color4B::WHITE, Vec2(0, 0.5f), Vec2(12, 79));
    addChild(titleLabel);
    iconView = sheetPicture(normalIcon, Vec2(1, 0), Vec2(kWidth, 0));
    addChild(iconView);
    subTextLabel = text(subText, 26, Color4B(188, 188, 188, 255), Vec2(0, 0.5f), Vec2(12, 26));
    addChild(subTextLabel);
    // The mask is centred in the 420 x 110 button, which leaves a border of 2 on each side: (420 -
    // 416) / 2 and (110 - 106) / 2. It is added last so that it covers the title, icon and
    // sub-text.
    lockMask = sheetPanel("diaphaneity_50.png", Size(416, 106), Vec2(0.5f, 0.5f), Vec2(210, 55));
    lockMask->setVisible(false);
    lockMask->addChild(sheetPicture("gamdetail_button_lock_icon.png", Vec2(0.5f, 0.5f), Vec2(208, 53)));
    addChild(lockMask);
    return true;
}

void GameDetailSceneBtn::setSubText(std::string textValue) {
    subText = std::move(textValue);
    if (subTextLabel) subTextLabel->setString(subText);
}

void GameDetailSceneBtn::setIcon(std::string name) {
    // Both names change, otherwise the next press or release would bring an old icon back.
    normalIcon = name;
    pressedIcon = name;
    showFrame(iconView, name);
}

void GameDetailSceneBtn::setLocked(bool value) {
    locked = value;
    if (lockMask) lockMask->setVisible(value);
}

// The base widget runs these before init has made the parts.
void GameDetailSceneBtn::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    showFrame(iconView, normalIcon);
}

void GameDetailSceneBtn::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    showFrame(iconView, pressedIcon);
}
