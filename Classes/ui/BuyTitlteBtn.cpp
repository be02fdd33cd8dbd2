#include "ui/BuyTitlteBtn.h"

#include <new>

namespace {
const cocos2d::Color3B kPressedTitle(37, 174, 60);
}

BuyTitlteBtn* BuyTitlteBtn::create(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, TextureResType type) {
    auto* button = new (std::nothrow) BuyTitlteBtn();
    if (button && button->init(normalImage, selectedImage, disabledImage, type)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

void BuyTitlteBtn::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    setTitleColor(cocos2d::Color3B::WHITE);
}

void BuyTitlteBtn::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    setTitleColor(kPressedTitle);
}

void BuyTitlteBtn::onPressStateChangedToDisabled() {
    Button::onPressStateChangedToDisabled();
    setTitleColor(cocos2d::Color3B::WHITE);
}
