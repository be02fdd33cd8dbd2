/*
 * Builds a coupon row once and refills it for each coupon. init lays out the pieces and leaves the
 * new flag and the state text hidden. setData then sets every text, the picture and each
 * visibility again from the coupon's status, so nothing of an earlier coupon stays behind when a
 * row is reused. The press callbacks only switch the look that init stored.
 */
#include "purchase/CardTickItem.h"

#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "recharge/CouponRowParts.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kRowSize(1300, 190);

ImageView* icon(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

}  // namespace

CardTickItem* CardTickItem::create() {
    return createNode<CardTickItem>();
}

bool CardTickItem::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches pass on to what lies beneath, so a drag that starts on a row can still scroll the
    // list.
    setSwallowTouches(false);
    look = coupon_rows::addRowLook(this, kRowSize, Size(272, 190), Size(1367, 256));

    newFlag = icon("new_card_tick_flag_icon.png", Vec2(0, 1), Vec2(0, 190));
    newFlag->setVisible(false);
    titleText = coupon_rows::text(36, Vec2::ZERO, Vec2(306, 128));
    descText = coupon_rows::description(Vec2(306, 91));
    timeText = coupon_rows::text(30, Vec2(0, 0.5f), Vec2(306, 28));
    arrow = icon("horizroll_arrow_right_icon.png", Vec2(0, 0.5f), Vec2(1255, 95));
    // Its right edge is at x 1255, where the arrow's left edge is; setData shows just one of the
    // two.
    stateText = coupon_rows::text(30, Vec2(1, 0.5f), Vec2(1255, 95));
    stateText->setString(Utils::getString("game_expiration_lab"));
    stateText->setVisible(false);
    for (Widget* part : std::initializer_list<Widget*>{newFlag, titleText, descText, timeText, arrow, stateText}) {
        addChild(part);
    }
    return true;
}

void CardTickItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    look.showPressed(true);
}

void CardTickItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    look.showPressed(false);
}

void CardTickItem::setData(ptc::coupon_entity coupon) {
    // 0 is usable, 1 used, 2 expired. Another non-zero value reads as used but shows the expiry
    // line, since only 1 brings buy_info.
    const int status = coupon.coupon_status();
    titleText->setString(coupon.title());
    descText->setString(coupon.desc());
    timeText->setString(status == 1 ? coupon.buy_info()
                                    : Utils::format(Utils::getString("card_exceed_lab").c_str(),
                                                    coupon.time_str().c_str()));
    look.showPicture(coupon.pic(), status != 0);
    newFlag->setVisible(coupon.is_new() == 1 && status == 0);
    stateText->setString(Utils::getString(status == 2 ? "game_expiration_lab" : "used_lab"));
    stateText->setVisible(status != 0);
    arrow->setVisible(status == 0);
}
