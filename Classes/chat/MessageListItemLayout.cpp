/*
 * Lays out one list row and switches it between a normal and an enlarged look. The widgets are
 * created once in init and then refilled by setMessage, so a row can be reused for another
 * message. setSelected also clears the unread look, which makes the order matter: a caller that
 * refills a row resets the selection first and sets the message afterwards. The press callbacks
 * change the background, scale and drawing order and leave the content alone.
 */
#include "chat/MessageListItemLayout.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr char kNormalBackground[] = "rechargeitem_bk.png";
constexpr char kPressedBackground[] = "buyvip_item_chargepoint_select.png";
const Size kNormalSize(752, 75);
const Size kPressedSize(814, 137);
constexpr float kTitleX = 61;
constexpr float kUnreadTitleX = 80;
// Widens the 814 wide row to 824, about 1.2 percent.
constexpr float kPressedScale = 824.0f / 814.0f;
constexpr int kTopOrder = 2147483647;

cocos2d::ui::ImageView* sheetImage(const char* frame, const Size& size, const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(at);
    return image;
}

} // namespace

MessageListItemLayout* MessageListItemLayout::create() {
    return createNode<MessageListItemLayout>();
}

bool MessageListItemLayout::init() {
    // The engine asks for the normal look while the base initialises.
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches pass on to the table underneath, so a drag that begins on a row can still scroll the
    // list.
    setSwallowTouches(false);

    background = sheetImage(kNormalBackground, kNormalSize, Vec2(407, 48));
    addChild(background);
    selectMark = sheetImage("messagelist_item_select_icon.png", Size(10, 75), Vec2(30, 48));
    selectMark->setVisible(false);
    addChild(selectMark);
    title = cocos2d::ui::Text::create("", "", 36);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(576, 42));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(kTitleX, 48));
    addChild(title);
    date = cocos2d::ui::Text::create("", "", 26);
    date->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    date->setAnchorPoint(Vec2(1, 0.5f));
    date->setPosition(Vec2(769, 48));
    addChild(date);
    redPoint = sheetImage("redpoint_img.png", Size(19, 19), Vec2(61, 48));
    redPoint->setVisible(false);
    addChild(redPoint);
    return true;
}

// Leaves the selection mark as it is. An unread title starts at 80 instead of 61, because the red
// point, 19 wide around x 61, covers 51.5 to 70.5.
void MessageListItemLayout::setMessage(const ptc::msg_list_entity& message) {
    const int shown = Utils::isEnglishChannel() || Utils::isPartnerChannel() ? 21 : 14;
    title->setString(Utils::truncateWithEllipsis(message.title(), shown));
    date->setString(Utils::formatDate(static_cast<int32_t>(message.create_time())));
    const bool unread = message.unread() != 0;
    redPoint->setVisible(unread);
    title->setPositionX(unread ? kUnreadTitleX : kTitleX);
}

// Hides the red point and moves the title back for both values of the argument. Calling this after
// setMessage therefore removes the unread look of that message.
void MessageListItemLayout::setSelected(bool selected) {
    selectMark->setVisible(selected);
    redPoint->setVisible(false);
    title->setPositionX(kTitleX);
}

void MessageListItemLayout::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    // Null while the base class initialises, before init has created the background.
    if (!background) return;
    setLocalZOrder(kTopOrder);
    background->loadTexture(kPressedBackground, Widget::TextureResType::PLIST);
    background->setContentSize(kPressedSize);
    // Ends a scaling still under way, so that two actions do not pull the row towards different
    // sizes.
    stopAllActions();
    runAction(cocos2d::ScaleTo::create(0.1f, kPressedScale));
}

void MessageListItemLayout::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    showNormal();
}

void MessageListItemLayout::onPressStateChangedToDisabled() {
    Layout::onPressStateChangedToDisabled();
    showNormal();
}

// Undoes what the pressed look changed: scale, drawing order, texture and background size. A new
// change made for the pressed look needs its counterpart here.
void MessageListItemLayout::showNormal() {
    if (!background) return;
    stopAllActions();
    runAction(cocos2d::ScaleTo::create(0.1f, 1.0f));
    setLocalZOrder(0);
    background->loadTexture(kNormalBackground, Widget::TextureResType::PLIST);
    background->setContentSize(kNormalSize);
}
