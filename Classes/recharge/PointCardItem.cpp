#include "recharge/PointCardItem.h"

#include <climits>
#include <new>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "purchase/CouponRowParts.h"
#include "purchase/DismissLater.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

const char* const USER_POINT_CARD_SUCCESS_ACTION = "USER_POINT_CARD_SUCCESS_ACTION";

namespace {

const Size kRowSize(1324, 144);
const Vec2 kCentre(662, 72);

}  // namespace

PointCardItem* PointCardItem::create() {
    auto* item = new (std::nothrow) PointCardItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool PointCardItem::init() {
    if (!Layout::init()) return false;
    setContentSize(kRowSize);
    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);

    normalBackground = coupon_rows::framed("tasksscene_taskitem_normal.png", kRowSize, Rect(4, 4, 12, 12), kCentre);
    pressedBackground = coupon_rows::framed("tasksscene_taskitem_press.png", kRowSize, Rect(64, 32, 175, 64), kCentre);
    pressedBackground->setVisible(false);
    picture = coupon_rows::picture(Size(256, 144));
    greyPicture = coupon_rows::picture(Size(256, 144));
    greyPicture->setVisible(false);
    newFlag = ImageView::create("new_card_tick_flag_icon.png", Widget::TextureResType::PLIST);
    newFlag->setAnchorPoint(Vec2(0, 1));
    newFlag->setPosition(Vec2(0, 144));
    newFlag->setVisible(false);
    nameText = coupon_rows::text(36, Vec2::ZERO, Vec2(280, 79));
    descText = coupon_rows::text(26, Vec2(0, 0.5f), Vec2(280, 33));
    descText->ignoreContentAdaptWithSize(false);
    descText->setContentSize(Size(843, 60));
    descText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    useTimeText = coupon_rows::text(30, Vec2(0.5f, 0), Vec2(1170, 33));
    useTimeText->setVisible(false);
    usedText = coupon_rows::text(30, Vec2(0.5f, 0), Vec2(1170, 77));
    usedText->setString(Utils::getString("used_lab"));
    usedText->setVisible(false);
    useButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                            Widget::TextureResType::PLIST);
    useButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    useButton->setPosition(Vec2(1170, 72));
    useButton->setTitleFontSize(36);
    useButton->setTitleColor(cocos2d::Color3B::WHITE);
    useButton->setTitleText(Utils::getString("point_card_use_btn_title"));
    useButton->setFocusEnabled(true);
    focusFrame = coupon_rows::framed("tasksscene_taskitem_frame.png", Size(1391, 210), Rect(35, 35, 28, 28), kCentre);
    focusFrame->setLocalZOrder(INT_MAX);
    focusFrame->setVisible(false);

    for (Widget* part : std::initializer_list<Widget*>{normalBackground, pressedBackground, picture, greyPicture,
                                                       newFlag, nameText, descText, useTimeText, usedText, useButton,
                                                       focusFrame}) {
        addChild(part);
    }
    return true;
}

void PointCardItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    coupon_rows::showPressed(true, focusFrame, pressedBackground, normalBackground);
    setLocalZOrder(2);
}

void PointCardItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    coupon_rows::showPressed(false, focusFrame, pressedBackground, normalBackground);
    setLocalZOrder(1);
}

void PointCardItem::setData(ptc::coupon_entity bound) {
    card = std::move(bound);
    nameText->setString(card.name());
    descText->setString(card.desc());
    useTimeText->setString(Utils::format(Utils::getString("point_card_use_time_lab").c_str(),
                                         Utils::formatDate(static_cast<int32_t>(card.update_time())).c_str()));
    // A reused row may still wear the grey of the used card it showed.
    greyPicture->setOnTextureChanged(nullptr);
    greyPicture->loadImage(card.point_img(), nullptr, true);
    greyPicture->setVisible(false);
    picture->loadImage(card.point_img(), nullptr, true);
    newFlag->setVisible(card.is_new() == 1 && card.coupon_status() == 0);
    const bool used = card.update_time() > 0;
    useButton->setVisible(!used);
    useTimeText->setVisible(used);
    usedText->setVisible(used);
    if (used) {
        greyPicture->setVisible(true);
        AnyImageView* grey = greyPicture;
        grey->setOnTextureChanged([grey] { NodeUtils::setGray(grey); });
        NodeUtils::setGray(grey);
    }
    // The focus stops on the use button of a usable card and on the whole
    // row of a used one.
    setFocusEnabled(used);
    if (!used) useButton->addClickEventListener([this](cocos2d::Ref* sender) { confirmUse(sender); });
}

void PointCardItem::confirmUse(cocos2d::Ref*) {
    if (!useButton->isVisible()) return;
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setMessage(Utils::format(Utils::getString("use_point_card_tips").c_str(), card.name().c_str()));
    dialog->addButton(Utils::getString("common_cancel"), false);
    ptc::coupon_entity chosen = card;
    // The row may be rebound or gone once the dialog closes: the use works
    // on the copy taken now.
    dialog->addButton(
        Utils::getString("point_card_dialog_ok_lab"),
        [dialog, chosen](cocos2d::Ref*) {
            PointCardItem::useCardOf(chosen);
            dismissLater(dialog);
        },
        true);
    dialog->show();
}

void PointCardItem::useCard(ptc::coupon_entity used) { useCardOf(std::move(used)); }

void PointCardItem::useCardOf(ptc::coupon_entity used) {
    ptc::UsePointCardHttp::request request;
    fillRequestIdentity(request, "PointCard", "use_point_card_for_user");
    request.set_account_id(MyUser::getAccountId());
    request.set_id(used.id());
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::UsePointCardHttp::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0) return;
            Toast::create()->setText(answer->msg())->show();
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                USER_POINT_CARD_SUCCESS_ACTION);
        },
        kRequestErrorToast, nullptr);
}
