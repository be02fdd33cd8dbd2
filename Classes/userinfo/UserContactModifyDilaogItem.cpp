/*
 * Builds the kind picker and the rows of its list, two widgets of the same size that share their
 * press-state hooks and setText. Each init creates its own children and gives them the tags
 * through which the shared methods find them. A child that one of the two lacks is skipped, so the
 * hooks serve both.
 */
#include "userinfo/UserContactModifyDilaogItem.h"

#include <new>

#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Size kSize(260, 75);

// Returns null when the frame is missing, so a caller that goes on to use the picture must check.
// A negative tag means the picture is never looked up and keeps the node's default tag.
cocos2d::ui::Scale9Sprite* addPicture(cocos2d::Node* item, const char* frame, const Size& size, const Vec2& at,
                                      int tag) {
    auto* picture = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!picture) return nullptr;
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(at);
    if (tag >= 0) picture->setTag(tag);
    item->addChild(picture);
    return picture;
}

}  // namespace

UserContactModifyDilaogItem* UserContactModifyDilaogItem::create(std::string text) {
    return createNode<UserContactModifyDilaogItem>(std::move(text));
}

bool UserContactModifyDilaogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(kSize);
    setFocusEnabled(true);
    setTouchEnabled(true);
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    label->setAnchorPoint(Vec2(0, 0.5f));
    // 37.5 is half of the 75 high box, which with the 0.5 anchor centres the text vertically.
    label->setPosition(Vec2(40, 37.5f));
    label->setTag(kTagLabel);
    addChild(label);
    if (auto* highlight = addPicture(this, "general_input_selected.png", kSize, Vec2(0, 2), kTagHighlight)) {
        highlight->setVisible(false);
    }
    addPicture(this, "general_input_normal.png", kSize, Vec2(0, 2), -1);
    if (auto* triangle = cocos2d::Sprite::createWithSpriteFrameName("pop_list_triangle.png")) {
        triangle->setAnchorPoint(Vec2(0, 0.5f));
        triangle->setPosition(Vec2(200, 37.5f));
        addChild(triangle);
    }
    return true;
}

// Keeps the stored text and the label in step, so getText returns what is on screen. It works for
// a list row too, because both init methods tag their label with kTagLabel.
void UserContactModifyDilaogItem::setText(const std::string& value) {
    text = value;
    if (auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagLabel))) label->setString(value);
}

void UserContactModifyDilaogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(false);
    // The picker creates no child with this tag, so the divider lines here and below take effect
    // on list rows only.
    if (Node* divider = getChildByTag(kTagDivider)) divider->setVisible(true);
}

void UserContactModifyDilaogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (Node* highlight = getChildByTag(kTagHighlight)) highlight->setVisible(true);
    if (Node* divider = getChildByTag(kTagDivider)) divider->setVisible(false);
}

// Needed beside the inherited create, which would build a picker instead of a row.
UserContactModifyDilaogListItem* UserContactModifyDilaogListItem::create(std::string text) {
    return createNode<UserContactModifyDilaogListItem>(std::move(text));
}

bool UserContactModifyDilaogListItem::init() {
    // Calls Layout::init and not the picker's init, which would add the box and the triangle to
    // every row.
    if (!Layout::init()) return false;
    setContentSize(kSize);
    setFocusEnabled(true);
    setTouchEnabled(true);
    auto* label = cocos2d::ui::Text::create(text, "", 36);
    // With the default centre anchor, 130 and 37.5 put the text in the middle of the 260 by 75
    // row.
    label->setPosition(Vec2(130, 37.5f));
    label->setTag(kTagLabel);
    addChild(label);
    if (auto* highlight = addPicture(this, "general_input_selected.png", kSize, Vec2::ZERO, kTagHighlight)) {
        highlight->setVisible(false);
    }
    addPicture(this, "gamedetail_rank_line.png", Size(260, 2), Vec2(0, 2), kTagDivider);
    return true;
}
