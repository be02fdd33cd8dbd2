/*
 * Makes the stretchable frames used here and by the feedback button, and a list row that shows the
 * text of one entry. The row keeps the whole entry so that a caller can read it back through
 * getType, while the press state only switches the highlight behind the text on and off.
 */
#include "tasks/FeedBackInfoListItem.h"

#include <new>

#include <glog/logging.h>

#include "core/CreateNode.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace feedback_parts {

// A missing picture gives an empty sprite of the same size; null comes back only when even that
// cannot be made, and then the init of the caller fails.
cocos2d::ui::Scale9Sprite* insetFrame(const std::string& frame, const Size& size) {
    auto* sprite = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        // A missing picture leaves the frame empty; the page still opens.
        LOG(WARNING) << "no sprite frame " << frame << " for a feedback frame";
        sprite = cocos2d::ui::Scale9Sprite::create();
        if (!sprite) return nullptr;
    }
    // The four setters share one signature, so a loop can give every side the same inset of 8.
    for (auto set : {&cocos2d::ui::Scale9Sprite::setInsetLeft, &cocos2d::ui::Scale9Sprite::setInsetTop,
                     &cocos2d::ui::Scale9Sprite::setInsetRight, &cocos2d::ui::Scale9Sprite::setInsetBottom}) {
        (sprite->*set)(8);
    }
    sprite->setContentSize(size);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(size.width / 2, size.height / 2));
    return sprite;
}

}  // namespace feedback_parts

FeedBackInfoListItem* FeedBackInfoListItem::create() {
    return createNode<FeedBackInfoListItem>();
}

// Until setData brings an entry, getType reports the id -1.
FeedBackInfoListItem::FeedBackInfoListItem() { type.set_id(-1); }

FeedBackInfoListItem::~FeedBackInfoListItem() = default;

bool FeedBackInfoListItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const Size size(807, 75);
    setContentSize(size);
    highlight = feedback_parts::insetFrame("general_input_selected.png", size);
    if (!highlight) return false;
    highlight->setVisible(false);
    addChild(highlight);
    label = cocos2d::ui::Text::create("", "", 36);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(28, size.height / 2));
    addChild(label);
    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

// Call it after init, which creates the label used here.
void FeedBackInfoListItem::setData(ptc::hint_entity entry) {
    type = std::move(entry);
    label->setString(type.content());
}

void FeedBackInfoListItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    if (!highlight) return;  // the layout's own init asks before the highlight exists
    highlight->setVisible(false);
}

void FeedBackInfoListItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    if (!highlight) return;
    highlight->setVisible(true);
}

void FeedBackInfoListItem::onPressStateChangedToDisabled() {
    cocos2d::ui::Layout::onPressStateChangedToDisabled();
    if (!highlight) return;
    highlight->setVisible(false);
}
