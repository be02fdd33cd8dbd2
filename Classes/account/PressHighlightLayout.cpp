#include "account/PressHighlightLayout.h"

#include "account/RegisterParts.h"
#include "ui/UIScale9Sprite.h"

void PressHighlightLayout::setLooks(cocos2d::Node* pressed, cocos2d::Node* plain) {
    pressedLook = pressed;
    plainLook = plain;
    showPressed(isHighlighted());
}

void PressHighlightLayout::showPressed(bool pressed) {
    if (pressedLook) pressedLook->setVisible(pressed);
    if (plainLook) plainLook->setVisible(!pressed);
}

cocos2d::ui::Scale9Sprite* PressHighlightLayout::addSelectedFrame() {
    const cocos2d::Size size = getContentSize();
    cocos2d::ui::Scale9Sprite* frame = register_parts::insetFrame("general_input_selected.png", 8, size);
    if (!frame) return nullptr;
    frame->setPosition(cocos2d::Vec2(size.width / 2, size.height / 2));
    addChild(frame);
    setLooks(frame, nullptr);
    return frame;
}
