#include "account/SafetyItem.h"

#include <new>

#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

SafetyItem* SafetyItem::create() {
    return createNode<SafetyItem>();
}

SafetyItem::~SafetyItem() = default;

bool SafetyItem::init() {
    if (!cocos2d::ui::Button::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setTitleText("");

    pressImage = cocos2d::ui::ImageView::create("safetyscene_btn_press.png", TextureResType::PLIST);
    pressImage->setScale9Enabled(true);
    pressImage->setCapInsets(cocos2d::Rect(36, 36, 28, 28));
    pressImage->ignoreContentAdaptWithSize(false);
    pressImage->setContentSize(Size(kWidth + 70, kHeight + 70));
    pressImage->setPosition(Vec2(kWidth / 2, kHeight / 2));
    pressImage->setVisible(false);
    addChild(pressImage);

    titleText = cocos2d::ui::Text::create("", "", 36);
    titleText->setAnchorPoint(Vec2(0, 0.5f));
    titleText->setPosition(Vec2(40, 80));
    addChild(titleText);

    tipText = cocos2d::ui::Text::create("", "", 26);
    tipText->setTextColor(cocos2d::Color4B(188, 188, 188, 188));
    tipText->setAnchorPoint(Vec2(0, 0.5f));
    tipText->setPosition(Vec2(40, 32));
    addChild(tipText);

    stateText = cocos2d::ui::Text::create("", "", 36);
    stateText->setAnchorPoint(Vec2(0, 0.5f));
    stateText->setPosition(Vec2(1200, kHeight / 2));
    addChild(stateText);

    arrowImage = cocos2d::ui::ImageView::create();
    arrowImage->setPosition(Vec2(1360, kHeight / 2));
    addChild(arrowImage);

    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (key == Key::KEY_RIGHT_ARROW || key == Key::KEY_KP_RIGHT || key == Key::KEY_DPAD_RIGHT) onRight();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == cocos2d::Controller::BUTTON_DPAD_RIGHT) onRight();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void SafetyItem::setTitle(const std::string& text) { titleText->setString(text); }

void SafetyItem::setTip(const std::string& text) { tipText->setString(text); }

void SafetyItem::setState(const std::string& text, const cocos2d::Color4B& colour) {
    stateText->setString(text);
    stateText->setTextColor(colour);
}

void SafetyItem::setArrow(const std::string& file, TextureResType type) {
    arrowImage->setVisible(true);
    if (!file.empty()) arrowImage->loadTexture(file, type);
}

void SafetyItem::onPressStateChangedToNormal() {
    setLocalZOrder(1);
    if (pressImage) pressImage->setVisible(false);
}

void SafetyItem::onPressStateChangedToPressed() {
    setLocalZOrder(2);
    if (pressImage) pressImage->setVisible(true);
}

void SafetyItem::onRight() {
    if (!isFocused()) return;
    // A copy: the listener may replace itself (or the page) while it runs.
    const ccWidgetClickCallback listener = getClickEventListener();
    if (listener) listener(this);
}
