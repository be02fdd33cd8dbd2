/*
 * Builds the row from a box sprite and a text label and redraws both when the checked flag or the
 * focus changes. A click flips the flag, calls onCheckChanged and redraws, while setChecked sets
 * the flag and redraws without the callback. The drawing is done in onFocusStateChanged, which
 * finds the two children by tag, so it has no effect before init has added them.
 */
#include "ui/CheckBoxItem.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"

namespace {
const cocos2d::Color3B kFocusedLabel(35, 170, 55);
const cocos2d::Color3B kNormalLabel(188, 188, 188);
} // namespace

CheckBoxItem* CheckBoxItem::create(const std::string& text) {
    return createNode<CheckBoxItem>(text);
}

bool CheckBoxItem::init() {
    if (!Layout::init()) {
        return false;
    }
    setTouchEnabled(true);
    setFocusEnabled(true);
    auto* box = cocos2d::Sprite::createWithSpriteFrameName("game_hackmagic_noconfim_normal.png");
    if (!box) {
        // An empty sprite stands in for a missing frame, so the label is still placed, at x = 10.
        box = cocos2d::Sprite::create();
    }
    box->setTag(kTagBox);
    box->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    box->setPosition(cocos2d::Vec2(0, 18));
    addChild(box);
    auto* label = cocos2d::Label::createWithSystemFont(text, "", static_cast<float>(fontSize));
    label->setTag(kTagLabel);
    label->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    // The cast drops fractions to keep the label on a whole coordinate: a box 36.5 wide gives 46.
    const float x = static_cast<float>(static_cast<int>(box->getContentSize().width + 10));
    label->setPosition(cocos2d::Vec2(x, 18));
    addChild(label);
    setContentSize(cocos2d::Size(x + label->getContentSize().width, 36));
    addClickEventListener([this](cocos2d::Ref*) {
        checked = !checked;
        if (onCheckChanged) {
            onCheckChanged(checked);
        }
        // Drawn after the callback, so a value the callback sets through setChecked is the one
        // shown.
        onFocusStateChanged(true);
    });
    // UP goes back where the user came from, even past nearer widgets.
    auto* focus = cocos2d::EventListenerFocus::create();
    focus->onFocusChanged = [this](cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained) {
        // The listener hears focus changes between other widgets too.
        if (gained == this && lost != this) {
            setUpFocusWidget(lost);
        }
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
    return true;
}

void CheckBoxItem::setChecked(bool isOn) { setChecked(isOn, true); }

void CheckBoxItem::setChecked(bool isOn, bool focused) {
    checked = isOn;
    onFocusStateChanged(focused);
}

void CheckBoxItem::onFocusStateChanged(bool focused) {
    if (auto* box = dynamic_cast<cocos2d::Sprite*>(getChildByTag(kTagBox))) {
        // Checked wins over focus: on a checked row only the label colour shows the focus.
        box->setSpriteFrame(checked   ? "game_hackmagic_noconfim_select.png"
                            : focused ? "game_hackmagic_noconfim_focus.png"
                                      : "game_hackmagic_noconfim_normal.png");
    }
    if (auto* label = getChildByTag(kTagLabel)) {
        label->setColor(focused ? kFocusedLabel : kNormalLabel);
    }
}
