#include "account/PressHighlightLayout.h"

void PressHighlightLayout::setLooks(cocos2d::Node* pressed, cocos2d::Node* plain) {
    pressedLook = pressed;
    plainLook = plain;
    showPressed(isHighlighted());
}

void PressHighlightLayout::showPressed(bool pressed) {
    if (pressedLook) pressedLook->setVisible(pressed);
    if (plainLook) plainLook->setVisible(!pressed);
}
