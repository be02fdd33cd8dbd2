/*
 * Builds a fixed-size row with a label, a check box and a highlight panel, and keeps the tick in
 * the box itself. The tick starts from the stored codes during init and afterwards changes through
 * clicks. The press callbacks redraw the box and show or hide the highlight without altering the
 * tick. Children are found again by tag, so those two tags must stay unique within the row.
 */
#include "chat/FriendRelationshipItem.h"

#include <cstdlib>
#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "ui/CheckBoxItem.h"
#include "ui/DetailWidgets.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The child positions in init are worked out for this size: 492.5 and 39 are its middle.
const Size kRowSize(985, 78);


} // namespace

FriendRelationshipItem* FriendRelationshipItem::create(std::string label, std::vector<std::string> selectedCodes,
                                                       int relationCode) {
    return createNode<FriendRelationshipItem>(std::move(label), std::move(selectedCodes), relationCode);
}

bool FriendRelationshipItem::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(kRowSize);

    auto* text = cocos2d::Label::createWithSystemFont(label, "", 36);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(92, 39));
    addChild(text);

    CheckBoxItem* box = CheckBoxItem::create("");
    // The row takes the focus and its click ticks the box: the box is no
    // stop of its own, where the keys would stand with no frame to show.
    box->setFocusEnabled(false);
    box->setTag(kCheckTag);
    box->setAnchorPoint(Vec2(1, 0.5f));
    box->setPosition(Vec2(895, 39));
    addChild(box);

    auto* highlight = detail_widgets::sheetPanel("game_queue_item_press.png", kRowSize, Vec2(0.5f, 0.5f), Vec2(492.5f, 39));
    highlight->setTag(kHighlightTag);
    highlight->setVisible(false);
    addChild(highlight);
    addChild(detail_widgets::sheetPanel("gamedetail_rank_line.png", Size(950, 2), Vec2(0.5f, 0.5f), Vec2(492.5f, 1)));

    // Stored pieces read as numbers: a piece without digits counts as 0.
    for (const std::string& code : selectedCodes) {
        // With the pieces "1" and "3" and relation code 3, the second piece ticks the box and the
        // loop stops. An empty piece would match code 0.
        if (std::atoi(code.c_str()) == relationCode) {
            box->setChecked(true, false);
            break;
        }
    }
    // The box gets the row's current highlight along with the new tick, so a click on a
    // highlighted row keeps the box in its highlighted look.
    addClickEventListener([this](cocos2d::Ref*) {
        if (CheckBoxItem* check = getCheckBox()) check->setChecked(!check->isChecked(), isHighlighted());
    });
    return true;
}

// Gives null until init has added the box. Callers test for that because the engine can ask for
// the normal look while the base class initialises.
CheckBoxItem* FriendRelationshipItem::getCheckBox() const {
    return dynamic_cast<CheckBoxItem*>(getChildByTag(kCheckTag));
}

bool FriendRelationshipItem::isTicked() const {
    const CheckBoxItem* check = getCheckBox();
    return check && check->isChecked();
}

// Passes the box its own tick back: just the look changes here, and the setting the user chose
// survives losing the focus.
void FriendRelationshipItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (CheckBoxItem* check = getCheckBox()) check->setChecked(check->isChecked(), false);
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void FriendRelationshipItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (CheckBoxItem* check = getCheckBox()) check->setChecked(check->isChecked(), true);
    if (Node* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}
