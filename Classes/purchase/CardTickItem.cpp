#include "purchase/CardTickItem.h"

#include <climits>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "purchase/CouponRowParts.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

const Size kRowSize(1300, 190);
const Vec2 kCentre(650, 95);

ImageView* icon(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

}  // namespace

CardTickItem* CardTickItem::create() {
    auto* item = new (std::nothrow) CardTickItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool CardTickItem::init() {
    if (!Layout::init()) return false;
    setContentSize(kRowSize);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);

    normalBackground = coupon_rows::framed("tasksscene_taskitem_normal.png", kRowSize, Rect(4, 4, 12, 12), kCentre);
    pressedBackground = coupon_rows::framed("tasksscene_taskitem_press.png", kRowSize, Rect(64, 32, 175, 64), kCentre);
    pressedBackground->setVisible(false);
    picture = coupon_rows::picture(Size(272, 190));
    greyPicture = coupon_rows::picture(Size(272, 190));
    greyPicture->setVisible(false);
    newFlag = icon("new_card_tick_flag_icon.png", Vec2(0, 1), Vec2(0, 190));
    newFlag->setVisible(false);
    titleText = coupon_rows::text(36, Vec2::ZERO, Vec2(306, 128));
    descText = coupon_rows::text(26, Vec2(0, 0.5f), Vec2(306, 91));
    descText->ignoreContentAdaptWithSize(false);
    descText->setContentSize(Size(843, 60));
    descText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    timeText = coupon_rows::text(30, Vec2(0, 0.5f), Vec2(306, 28));
    arrow = icon("horizroll_arrow_right_icon.png", Vec2(0, 0.5f), Vec2(1255, 95));
    stateText = coupon_rows::text(30, Vec2(1, 0.5f), Vec2(1255, 95));
    stateText->setString(Utils::getString("game_expiration_lab"));
    stateText->setVisible(false);
    focusFrame = coupon_rows::framed("tasksscene_taskitem_frame.png", Size(1367, 256), Rect(35, 35, 28, 28), kCentre);
    focusFrame->setLocalZOrder(INT_MAX);
    focusFrame->setVisible(false);

    for (Widget* part : std::initializer_list<Widget*>{normalBackground, pressedBackground, picture, greyPicture,
                                                       newFlag, titleText, descText, timeText, arrow, stateText,
                                                       focusFrame}) {
        addChild(part);
    }
    return true;
}

void CardTickItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    coupon_rows::showPressed(true, focusFrame, pressedBackground, normalBackground);
}

void CardTickItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    coupon_rows::showPressed(false, focusFrame, pressedBackground, normalBackground);
}

void CardTickItem::setData(ptc::coupon_entity coupon) {
    const int status = coupon.coupon_status();
    titleText->setString(coupon.title());
    descText->setString(coupon.desc());
    timeText->setString(status == 1 ? coupon.buy_info()
                                    : Utils::format(Utils::getString("card_exceed_lab").c_str(),
                                                    coupon.time_str().c_str()));
    // A reused row may still wear the grey of the used coupon it showed.
    greyPicture->setOnTextureChanged(nullptr);
    greyPicture->loadImage(coupon.pic(), nullptr, true);
    greyPicture->setVisible(false);
    picture->loadImage(coupon.pic(), nullptr, true);
    newFlag->setVisible(coupon.is_new() == 1 && status == 0);
    stateText->setString(Utils::getString(status == 2 ? "game_expiration_lab" : "used_lab"));
    stateText->setVisible(status != 0);
    arrow->setVisible(status == 0);
    if (status != 0) {
        greyPicture->setVisible(true);
        AnyImageView* grey = greyPicture;
        grey->setOnTextureChanged([grey] { NodeUtils::setGray(grey); });
        NodeUtils::setGray(grey);
    }
}
