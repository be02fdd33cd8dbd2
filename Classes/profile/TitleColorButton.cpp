/*
 * Keeps two title colours and shows the one that fits the press state. The setters store their
 * colour and repaint only if it is the one on show; the press-state overrides repaint at each
 * change.
 */
#include "profile/TitleColorButton.h"

#include <new>

#include "core/CreateNode.h"

TitleColorButton* TitleColorButton::create(const std::string& normalImage, const std::string& pressedImage,
                                           const std::string& disabledImage) {
    return createNodeWith<TitleColorButton>(
        [&](TitleColorButton* node) {
            return node->init(normalImage, pressedImage, disabledImage, TextureResType::PLIST);
        });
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
    // The base class goes first, so nothing it does to the title can outlast the colour set here.
    Button::onPressStateChangedToNormal();
    Button::setTitleColor(normalColor);
}

void TitleColorButton::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    Button::setTitleColor(pressedColor);
}
