/*
 * Keeps two title colours and applies the fitting one whenever the engine reports a new press
 * state. A setter stores its colour and repaints only if that state is showing.
 */
#include "ui/ZervaButton.h"

#include <new>

#include "core/CreateNode.h"

ZervaButton* ZervaButton::create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, TextureResType type,
                                 const cocos2d::Color3B& normalTitleColor, const cocos2d::Color3B& pressedTitleColor) {
    return createNodeWith<ZervaButton>([&](ZervaButton* button) {
        // The colours are stored before init, so a state change during it already finds the
        // requested ones.
        button->normalTitleColor = normalTitleColor;
        button->pressedTitleColor = pressedTitleColor;
        if (!button->init(normalImage, selectedImage, disabledImage, type)) return false;
        button->setTitleColor(normalTitleColor);
        return true;
    });
}

void ZervaButton::setNormalTitleColor(const cocos2d::Color3B& color) {
    normalTitleColor = color;
    if (!isHighlighted()) {
        setTitleColor(color);
    }
}

void ZervaButton::setPressedTitleColor(const cocos2d::Color3B& color) {
    pressedTitleColor = color;
    if (isHighlighted()) {
        setTitleColor(color);
    }
}

void ZervaButton::onPressStateChangedToNormal() {
    // The engine's handler runs first, so the colour set afterwards has the last word.
    Button::onPressStateChangedToNormal();
    setTitleColor(normalTitleColor);
}

void ZervaButton::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    setTitleColor(pressedTitleColor);
}

void ZervaButton::onPressStateChangedToDisabled() {
    Button::onPressStateChangedToDisabled();
    // There is no colour of its own for the disabled state; it shares the normal one.
    setTitleColor(normalTitleColor);
}
