#include "ui/BuyTitlteBtn.h"

#include <new>

#include "core/CreateNode.h"

namespace {
const cocos2d::Color3B kPressedTitle(37, 174, 60);
}

BuyTitlteBtn* BuyTitlteBtn::create(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, TextureResType type) {
    return createNodeWith<BuyTitlteBtn>(
        [&](BuyTitlteBtn* node) { return node->init(normalImage, selectedImage, disabledImage, type); });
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
