/*
 * Builds the children of a row once and refills them for each record the table assigns to it.
 * init() creates everything at the long size, setData() writes texts and pictures, and layOut()
 * then moves the parts to the short or long geometry that heightFor() picks. The table sizes its
 * cells with the same heightFor(), so cell and row agree. Since rows are reused, setData() has to
 * set both outcomes of a choice, or traces of the previous comment would remain.
 */
#include "video/DanmuListDialogItem.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "core/CreateNode.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
// The 10 by 10 middle piece that stretches; the borders around it keep their size when the
// background is resized.
const cocos2d::Rect kCaps(66, 40, 10, 10);
const cocos2d::Color3B kMemberName(255, 252, 66);

ImageView* background(const char* frame, bool shown) {
    auto* image = ImageView::create(frame, kSheet);
    image->setScale9Enabled(true);
    image->setCapInsets(kCaps);
    // Without this the image would take the size of its texture and ignore the content size set
    // below.
    image->ignoreContentAdaptWithSize(false);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2(81, 25));
    image->setContentSize(Size(543, 144));
    image->setVisible(shown);
    return image;
}

}  // namespace

DanmuListDialogItem* DanmuListDialogItem::create() {
    return createNode<DanmuListDialogItem>();
}

float DanmuListDialogItem::heightFor(const std::string& text) {
    // Units are counted, not characters: an emoji outside the basic plane takes two, so seven of
    // them make 14 and a short row, eight make 16 and a long one.
    return Utf16::fromUtf8(text).size() < kShortUnits ? kShortHeight : kLongHeight;
}

bool DanmuListDialogItem::init() {
    if (!Layout::init()) return false;
    detail_widgets::makeButtonLayout(this, Size(kWidth, kLongHeight));
    // Lets touches through to the table, so that a drag begun on a row still scrolls the list.
    setSwallowTouches(false);

    normalBackground = background("danmu_item_bk_normal.png", true);
    addChild(normalBackground);
    selectedBackground = background("danmu_item_bk_select.png", false);
    addChild(selectedBackground);

    video_widgets::RoundAvatar head = video_widgets::makeRoundAvatar(this, Vec2(59, 131), 76, 87.5f);
    headBackground = head.frame;
    headBackground->loadTexture(video_widgets::kGeneralFrame, kSheet);
    headFrame = video_widgets::kGeneralFrame;
    clipNode = head.clip;
    clipNode->setTag(1);
    avatar = head.avatar;
    avatar->setTag(1);
    titleFrame = head.titleFrame;
    titleFrame->setVisible(false);

    messageText = cocos2d::ui::Text::create("", "", 30);
    messageText->ignoreContentAdaptWithSize(false);
    messageText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    messageText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    messageText->setTextColor(cocos2d::Color4B::WHITE);
    messageText->setAnchorPoint(Vec2(0, 1));
    addChild(messageText);

    nameText = cocos2d::ui::Text::create("", "", 26);
    nameText->setTextColor(cocos2d::Color4B::WHITE);
    nameText->setAnchorPoint(Vec2::ZERO);
    addChild(nameText);

    memberIcon = ImageView::create(video_widgets::kSvipIcon, kSheet);
    memberIcon->ignoreContentAdaptWithSize(false);
    memberIcon->setContentSize(Size(25, 25));
    memberIcon->setAnchorPoint(Vec2::ZERO);
    memberIcon->setVisible(false);
    addChild(memberIcon);
    // Gives the parts a valid geometry until setData() picks the one that fits the text.
    layOut(false);
    return true;
}

void DanmuListDialogItem::layOut(bool shortRow) {
    const float height = shortRow ? kShortHeight : kLongHeight;
    const float headY = shortRow ? 84 : 131;
    const float lineY = shortRow ? 80 : 127;
    setContentSize(Size(kWidth, height));
    headBackground->setPosition(Vec2(59, headY));
    clipNode->setPosition(Vec2(59, headY));
    titleFrame->setPosition(Vec2(59, headY));
    const Size box(490, shortRow ? 30 : 68);
    messageText->setContentSize(box);
    // The area makes the label wrap at 490; its top left anchor lets the text grow downwards, from
    // 110 to 42 in a long row and from 63 to 33 in a short one.
    messageText->setTextAreaSize(box);
    messageText->setPosition(Vec2(121, shortRow ? 63 : 110));
    nameText->setPositionY(lineY);
    memberIcon->setPositionY(lineY);
    // The backgrounds start at 25, so this height takes them exactly to the top of the row: 144 of
    // 169, or 97 of 122.
    normalBackground->setContentSize(Size(543, height - 25));
    selectedBackground->setContentSize(Size(543, height - 25));
}

void DanmuListDialogItem::setData(ptc::userinfo data) {
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    // The argument is moved from here, so everything below reads the member.
    record = std::move(data);
    messageText->setString(record.danmu_msg());
    headFrame = video_widgets::avatarFrame(record.vip_level(), record.svip_level());
    headBackground->loadTexture(headFrame, kSheet);
    avatar->loadImage(record.avatar(), nullptr, true);
    titleAddress = Utils::chooseNotEmpty(record.account_title_image(), record.account_title_gif_image());
    titleFrame->setVisible(!record.account_title_image().empty());
    // Loaded only when the frame is shown; a hidden one may keep the picture of an earlier record.
    if (!record.account_title_image().empty()) titleFrame->loadImage(titleAddress, nullptr, true);
    nameText->setString(record.nickname());

    // The VIP level alone decides on membership; the SVIP level only selects the icon.
    const bool member = record.vip_level() >= 1;
    memberIcon->setVisible(member);
    if (member) {
        memberFrame = video_widgets::vipIcon(record.svip_level());
        memberIcon->loadTexture(memberFrame, kSheet);
        // Leaves room for the icon: 121 plus its width of 25 plus a gap of 5.
        nameText->setPositionX(151);
        nameText->setTextColor(cocos2d::Color4B(kMemberName));
    } else {
        memberFrame.clear();
        nameText->setPositionX(121);
        nameText->setTextColor(cocos2d::Color4B::WHITE);
    }
    memberIcon->setPositionX(121);
    // Comparing floats for equality works here because heightFor() returns one of the two
    // constants unchanged.
    layOut(heightFor(record.danmu_msg()) == kShortHeight);
}

void DanmuListDialogItem::onPressStateChangedToNormal() {
    // The base class sets the normal state during its own init, before the backgrounds exist.
    if (!normalBackground) return;
    normalBackground->setVisible(true);
    selectedBackground->setVisible(false);
}

void DanmuListDialogItem::onPressStateChangedToPressed() {
    if (!normalBackground) return;
    normalBackground->setVisible(false);
    selectedBackground->setVisible(true);
}
