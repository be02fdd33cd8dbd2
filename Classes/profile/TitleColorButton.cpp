#include "profile/TitleColorButton.h"

#include <new>

TitleColorButton* TitleColorButton::create(const std::string& normalImage, const std::string& pressedImage,
                                           const std::string& disabledImage) {
    auto* button = new (std::nothrow) TitleColorButton();
    if (button && button->init(normalImage, pressedImage, disabledImage, TextureResType::PLIST)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

void TitleColorButton::setTitleColor(const cocos2d::Color3B& color) {
    normalColor = color;
    if (!isHighlighted()) Button::setTitleColor(color);
}

void TitleColorButton::setPressedTitleColor(const cocos2d::Color3B& color) {
    pressedColor = color;
    if (isHighlighted()) Button::setTitleColor(color);
}

void TitleColorButton::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    Button::setTitleColor(normalColor);
}

void TitleColorButton::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    Button::setTitleColor(pressedColor);
}
