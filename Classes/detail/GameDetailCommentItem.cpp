/*
 * Draws one comment in widgets that are built once and refilled for each record, so a list can
 * reuse the item for another comment. setComment is the single way in: it stores the record,
 * writes the texts and then places the bottom row, whose positions depend on the widths of those
 * texts. A reported laud takes the same path, through a changed copy of the record held.
 */
#include "detail/GameDetailCommentItem.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {

const char* const kLaudEvent = "update_comment_list";
const Color4B kGrey(188, 188, 188, 255);
constexpr float kRowY = 165;
constexpr float kLaudCountRight = 603;

// Built on first use and then shared by the items, since the values are the same for each.
const detail_player::Style& playerStyle() {
    static const detail_player::Style style = [] {
        detail_player::Style s;
        s.avatarCentre = Vec2(47, 190);
        s.left = 97;
        s.lineY = 206;
        s.gapAfterVip = 5;
        s.nameFontSize = 32;
        s.vipNameColour = cocos2d::Color3B(255, 244, 66);
        return s;
    }();
    return style;
}

// Holds only for nodes anchored at their right edge, where the position is that edge: x 603 with a
// width of 30 gives 573.
float leftOf(cocos2d::Node* node) { return node->getPositionX() - node->getContentSize().width; }

}  // namespace

GameDetailCommentItem* GameDetailCommentItem::create() {
    return createNode<GameDetailCommentItem>();
}

bool GameDetailCommentItem::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));
    // Lets a touch on the item reach the list beneath as well, so a drag may start on an item.
    setSwallowTouches(false);
    // Hidden until the item is pressed or focused.
    const FramedPanel frame = addFramedPanel(this, Size(kWidth, kHeight), Size(kWidth - 4, kHeight - 4));
    highlight = frame.highlight;
    // Replaces the highlight picture that addFramedPanel gives by default.
    highlight->loadTexture("gamedetail_new_btn_press.png", cocos2d::ui::Widget::TextureResType::PLIST);

    player = detail_player::PlayerLine::build(this, playerStyle());
    date = text("", 32, kGrey, Vec2::ZERO, Vec2(97, 152));
    addChild(date);

    contentBox = sheetPanel("game_comment_list_item_str_bk.png", Size(524, 120), Vec2::ZERO, Vec2(90, 18));
    contentBox->setCapInsets(cocos2d::Rect(40, 20, 10, 10));
    addChild(contentBox);
    // The fixed size makes the text wrap inside the box: from x 27 it ends at 511 of 524. The top
    // left anchor keeps a short text at the top.
    content = cocos2d::Label::createWithSystemFont("", "", 26, Size(484, 98));
    content->setTextColor(Color4B::WHITE);
    content->setAnchorPoint(Vec2(0, 1));
    content->setPosition(Vec2(27, 109));
    contentBox->addChild(content);

    // The x values of the icons and the play time are only starting places; layoutBottomRow sets
    // them with each record.
    laudIcon = sheetPicture("gamevideocenter_support_icon.png", Vec2(1, 0.5f), Vec2(820, kRowY));
    addChild(laudIcon);
    laudCount = text("", 26, kGrey, Vec2(1, 0.5f), Vec2(kLaudCountRight, kRowY));
    addChild(laudCount);
    clockIcon = sheetPicture("game_comment_list_date_icon.png", Vec2(1, 0.5f), Vec2(843, kRowY));
    addChild(clockIcon);
    playTime = text("", 26, kGrey, Vec2(1, 0.5f), Vec2(843, kRowY));
    addChild(playTime);

    // The listener is bound to this node and is removed with it, so the captured pointer does not
    // outlive the item. It is paused while the item is out of the running scene.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kLaudEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 // Works on a copy and hands it to setComment, so the
                                                 // stored record and the shown count change together.
                                                 // The event's user data must be a
                                                 // ptc::comment_entity or null.
                                                 ptc::comment_entity changed = comment;
                                                 if (applyLaud(changed, static_cast<const ptc::comment_entity*>(
                                                                            event->getUserData()))) {
                                                     setComment(changed);
                                                 }
                                             }),
        this);
    return true;
}

// Only the flag is copied; the count moves by one from the held value, so a held count of 5
// becomes 6 with the flag set and 4 without. One laud must therefore be reported once, as a
// repeated event would count again.
bool GameDetailCommentItem::applyLaud(ptc::comment_entity& held, const ptc::comment_entity* changed) {
    if (!changed || changed->id() != held.id()) return false;
    held.set_is_laud(changed->is_laud());
    held.set_laud_num(held.laud_num() + (changed->is_laud() != 0 ? 1 : -1));
    return true;
}

void GameDetailCommentItem::setComment(ptc::comment_entity record) {
    comment = std::move(record);
    player.fill(detail_player::fromComment(comment));
    date->setString(Utils::formatMonthDay(static_cast<int32_t>(comment.update_time())));
    // Only the shown text is cut; the stored record keeps the full one for whoever opens the
    // comment.
    content->setString(Utils::truncateWithEllipsis(comment.content(), kShownCharacters));
    laudCount->setString(Utils::format("%d", comment.laud_num()));
    playTime->setString(comment.game_time());
    // Comes last, because it measures the texts just written.
    layoutBottomRow();
}

void GameDetailCommentItem::layoutBottomRow() {
    // From the laud count's right edge leftwards.
    laudCount->setPosition(Vec2(kLaudCountRight, kRowY));
    // With a count 14 wide the icon's right edge lands on 603 - 14 - 7 = 582; an icon 24 wide then
    // puts the play time's right edge on 582 - 24 - 20 = 538.
    laudIcon->setPosition(Vec2(leftOf(laudCount) - 7, kRowY));
    playTime->setPosition(Vec2(leftOf(laudIcon) - 20, kRowY));
    clockIcon->setPosition(Vec2(leftOf(playTime) - 7, kRowY));
}

void GameDetailCommentItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The highlight is null until init has built the frame.
    if (highlight) highlight->setVisible(false);
}

void GameDetailCommentItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (highlight) highlight->setVisible(true);
}
