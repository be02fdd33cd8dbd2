/*
 * Builds a fixed-height button from two stacked backgrounds, a text and an optional arrow, and
 * lets the widget's press state decide which background shows. init creates the parts at 807 x 75,
 * and setWidth later refits them to another width. The three state handlers call the base first
 * and then leave one background visible and the other hidden.
 */
#include "tasks/FeedBackButton.h"

#include <new>

#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "tasks/FeedBackInfoListItem.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr float kHeight = 75;
}  // namespace

FeedBackButton* FeedBackButton::create() {
    return createNode<FeedBackButton>();
}

FeedBackButton::~FeedBackButton() = default;

bool FeedBackButton::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const Size size(807, kHeight);
    setContentSize(size);
    normalBackground = feedback_parts::insetFrame("general_input_normal.png", size);
    selectedBackground = feedback_parts::insetFrame("general_input_selected.png", size);
    if (!normalBackground || !selectedBackground) return false;
    selectedBackground->setVisible(false);
    addChild(normalBackground);
    addChild(selectedBackground);
    label = cocos2d::ui::Text::create("", "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(27, size.height / 2));
    addChild(label);
    arrow = cocos2d::Sprite::createWithSpriteFrameName("pop_list_triangle.png");
    // The arrow is optional: without its sprite frame the pointer stays null and the button works
    // without it, which is why setWidth checks it too.
    if (arrow) {
        arrow->setAnchorPoint(Vec2(1, 0.5f));
        arrow->setPosition(Vec2(size.width - 30, 37.5f));
        addChild(arrow);
    }
    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

// Needs a successful init, because both backgrounds are used unchecked. A width of 500 puts the
// arrow's right edge at x 470 and the centre of the backgrounds at (250, 37.5); the label keeps
// its 27 from the left edge.
void FeedBackButton::setWidth(int width) {
    const Size size(static_cast<float>(width), kHeight);
    setContentSize(size);
    if (arrow) arrow->setPosition(Vec2(size.width - 30, 37.5f));
    for (cocos2d::ui::Scale9Sprite* background : {normalBackground, selectedBackground}) {
        background->setPosition(Vec2(size.width / 2, size.height / 2));
        background->setContentSize(size);
    }
}

void FeedBackButton::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    if (!normalBackground) return;  // the layout's own init asks before the backgrounds exist
    normalBackground->setVisible(true);
    selectedBackground->setVisible(false);
}

void FeedBackButton::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    if (!normalBackground) return;
    normalBackground->setVisible(false);
    selectedBackground->setVisible(true);
}

// A disabled button looks like a resting one.
void FeedBackButton::onPressStateChangedToDisabled() {
    cocos2d::ui::Layout::onPressStateChangedToDisabled();
    if (!normalBackground) return;
    normalBackground->setVisible(true);
    selectedBackground->setVisible(false);
}
