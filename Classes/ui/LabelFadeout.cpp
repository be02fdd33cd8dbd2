/*
 * Keeps one system-font label inside a clipping layout, anchored at its left middle, so text
 * starts at the left edge and long text is cut on the right. The setters pass straight to the
 * label and need init to have run.
 */
#include "ui/LabelFadeout.h"

#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"

LabelFadeout* LabelFadeout::create() {
    return createNode<LabelFadeout>();
}

bool LabelFadeout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setClippingEnabled(true);
    label = cocos2d::Label::createWithSystemFont("", "", 36);
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    label->setPosition(cocos2d::Vec2(0, 1));
    addChild(label);
    setContentSize(cocos2d::Size(2, 2));
    return true;
}

void LabelFadeout::setContentSize(const cocos2d::Size& size) {
    cocos2d::ui::Layout::setContentSize(size);
    // Keeps the label halfway up at each resize; the check covers a call made before init has
    // created it.
    if (label) label->setPosition(cocos2d::Vec2(0, size.height * 0.5f));
}

void LabelFadeout::setTextColor(const cocos2d::Color3B& color) { label->setColor(color); }

void LabelFadeout::setFontSize(int size) { label->setSystemFontSize(static_cast<float>(size)); }

void LabelFadeout::setString(const std::string& text) { label->setString(text); }
