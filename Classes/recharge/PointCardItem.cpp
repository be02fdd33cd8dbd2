/*
 * Builds and drives one row of the point-card list. init() creates every part once, with the
 * state-dependent ones hidden, and setData() may then be called again and again to bind the row to
 * another card and switch between the usable and the used look. A click on the use button goes
 * through confirmUse() to a dialog, and from there to the static useCardOf(), which sends the
 * request with a copy of the card. Success is announced as an event, so the row itself is not
 * changed by the answer.
 */
#include "recharge/PointCardItem.h"

#include <initializer_list>
#include <new>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "recharge/CouponRowParts.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

const char* const USER_POINT_CARD_SUCCESS_ACTION = "USER_POINT_CARD_SUCCESS_ACTION";

namespace {

const Size kRowSize(1324, 144);

}  // namespace

PointCardItem* PointCardItem::create() {
    return createNode<PointCardItem>();
}

bool PointCardItem::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Lets a touch on the row also reach what lies under it.
    setSwallowTouches(false);
    look = coupon_rows::addRowLook(this, kRowSize, Size(256, 144), Size(1391, 210));

    newFlag = ImageView::create("new_card_tick_flag_icon.png", Widget::TextureResType::PLIST);
    newFlag->setAnchorPoint(Vec2(0, 1));
    newFlag->setPosition(Vec2(0, 144));
    newFlag->setVisible(false);
    nameText = coupon_rows::text(36, Vec2::ZERO, Vec2(280, 79));
    descText = coupon_rows::description(Vec2(280, 33));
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
    // The list's type is spelled out because the parts are of different widget classes, which a
    // plain braced list could not deduce.
    for (Widget* part : std::initializer_list<Widget*>{newFlag, nameText, descText, useTimeText, usedText, useButton}) {
        addChild(part);
    }
    return true;
}

void PointCardItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    look.showPressed(true);
    // The pressed row is drawn over its neighbours, which rest at 1; release puts it back to 1.
    setLocalZOrder(2);
}

void PointCardItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    look.showPressed(false);
    setLocalZOrder(1);
}

// Sets every state-dependent part both ways, since a reused row still shows the look of the card
// it held before.
void PointCardItem::setData(ptc::coupon_entity bound) {
    card = std::move(bound);
    nameText->setString(card.name());
    descText->setString(card.desc());
    // The text is built even for an unused card, whose time is 0; it stays hidden then.
    useTimeText->setString(Utils::format(Utils::getString("point_card_use_time_lab").c_str(),
                                         Utils::formatDate(static_cast<int32_t>(card.update_time())).c_str()));
    // The new mark needs both is_new 1 and status 0, while the button and the used texts below
    // follow the update time alone.
    newFlag->setVisible(card.is_new() == 1 && card.coupon_status() == 0);
    // A time of use above 0 is what marks a card as used: 0 shows the button, any real timestamp
    // shows the date and the grey picture.
    const bool used = card.update_time() > 0;
    look.showPicture(card.point_img(), used);
    useButton->setVisible(!used);
    useTimeText->setVisible(used);
    usedText->setVisible(used);
    // The focus stops on the use button of a usable card and on the whole
    // row of a used one.
    setFocusEnabled(used);
    // A widget holds one click callback, so rebinding the row replaces it rather than adding a
    // second. The callback reads the card at click time, hence the one bound last.
    if (!used) useButton->addClickEventListener([this](cocos2d::Ref* sender) { confirmUse(sender); });
}

void PointCardItem::confirmUse(cocos2d::Ref*) {
    // A row rebound to a used card keeps its old click callback; a hidden button must not open the
    // dialog.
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
            // Static on purpose: the handler captures only the dialog and the copied card, so it
            // works without the row.
            PointCardItem::useCardOf(chosen);
            dismissLater(dialog);
        },
        true);
    dialog->show();
}

void PointCardItem::useCard(ptc::coupon_entity used) { useCardOf(std::move(used)); }

// Sends the card's id with the account's. The answer handler captures nothing, so the list may be
// rebuilt while the request is on its way.
void PointCardItem::useCardOf(ptc::coupon_entity used) {
    ptc::UsePointCardHttp::request request;
    fillRequestIdentity(request, "PointCard", "use_point_card_for_user");
    request.set_account_id(MyUser::getAccountId());
    request.set_id(used.id());
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::UsePointCardHttp::response* answer) {
            // Both the transport code and the server's ret must be 0 before the use is announced;
            // otherwise the list is not reloaded.
            if (code != 0 || !answer || answer->ret() != 0) return;
            ToastManager::showText(answer->msg());
            ui_thread::dispatch(USER_POINT_CARD_SUCCESS_ACTION);
        },
        kRequestErrorToast, nullptr);
}
