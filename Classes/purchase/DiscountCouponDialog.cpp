#include "purchase/DiscountCouponDialog.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/GameListGridView.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "purchase/DisountCouponDialogItem.h"
#include "purchase/InGamePurchase.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kBalanceTooLow = -108;
constexpr int kNeedsVip = 100000003;

// The game scene is told by its class name: this subsystem does not build
// on the streaming one.
bool isGameScene(cocos2d::ZervaVirtualScene* page) {
    auto* scene = dynamic_cast<ZervaScene*>(page);
    return scene && scene->getSceneClassName() == "GameScene";
}

void pushPage(cocos2d::ZervaVirtualScene* page) {
    if (page) cocos2d::Director::getInstance()->pushScene(page);
}

}  // namespace

DiscountCouponDialog* DiscountCouponDialog::create(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint,
                                                   Dialog* ownerDialog) {
    return createNode<DiscountCouponDialog>(parent, std::move(chargepoint), ownerDialog);
}

DiscountCouponDialog* DiscountCouponDialog::create(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint,
                                                   bool changeMode) {
    return createNode<DiscountCouponDialog>(parent, std::move(chargepoint), changeMode);
}

DiscountCouponDialog::DiscountCouponDialog(cocos2d::Node* parent, ptc::chargepoint_entity point, Dialog* owner)
    : Dialog(parent),
      chargepoint(std::move(point)),
      ownerDialog(owner),
      openedOn(cocos2d::Director::getInstance()->getRunningVirtualScene()) {}

DiscountCouponDialog::DiscountCouponDialog(cocos2d::Node* parent, ptc::chargepoint_entity point, bool change)
    : Dialog(parent),
      changeMode(change),
      chargepoint(std::move(point)),
      openedOn(cocos2d::Director::getInstance()->getRunningVirtualScene()) {}

DiscountCouponDialog::~DiscountCouponDialog() = default;

bool DiscountCouponDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});

    contentPanel = DialogPanel::makePanel(Size(kWidth, kHeight));
    DialogPanel::setTitle(contentPanel,
                          Utils::getString(changeMode ? "card_tick_change_dialog_title" : "card_tick_use_dialog_title"));
    setContent(contentPanel);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBackGroundImageScale9Enabled(true);
    list->setBackGroundImage("advset_item_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(984, 576));
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPosition(Vec2(574.5f, 65));
    contentPanel->addChild(list);

    const int offers = static_cast<int>(chargepoint.coupon().size());
    for (int index = DisountCouponDialogItem::kNoCoupon; index < offers; ++index) {
        DisountCouponDialogItem* row = DisountCouponDialogItem::create(chargepoint, index, changeMode);
        if (!row) continue;
        row->addClickEventListener([this, index](cocos2d::Ref*) { pick(index); });
        list->pushBackCustomItem(row);
    }
    if (!list->getItems().empty()) FocusManager::setFocus(list->getItems().front());
    return true;
}

void DiscountCouponDialog::onEnter() {
    Dialog::onEnter();
    if (cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

void DiscountCouponDialog::pick(int couponIndex) {
    ptc::chargepoint_entity chosen = chargepoint;
    if (couponIndex >= 0 && static_cast<size_t>(couponIndex) < chargepoint.coupon().size()) {
        const ptc::chargepoint_coupon_entity& coupon = chargepoint.coupon()[static_cast<size_t>(couponIndex)];
        chosen.set_user_coupon_id(coupon.user_coupon_id());
        chosen.set_buy_way("coupon");
        chosen.set_less_gold(coupon.gold());
    } else if (changeMode) {
        // Without a coupon the full price is paid; the coupon id stays as
        // it was.
        chosen.set_less_gold(chosen.gold());
        chosen.set_buy_way("gold");
    }
    if (!changeMode) {
        purchase(chosen);
        return;
    }
    ui_thread::dispatcher()->dispatchCustomEvent("update_buyvip_dialog_coupon", &chosen);
    dismissLater(this);
}

void DiscountCouponDialog::purchase(ptc::chargepoint_entity point) {
    // Held until the answer: it acts only while this dialog is still up.
    cocos2d::RefPtr<DiscountCouponDialog> self(this);
    BuyGameDialog::purchaseChargepoint(
        point, this, false,
        [self, point](int ret, bool, std::string msg, ptc::purchase_chargepoint::response) {
            if (self->isShowing() && self->isRunning()) self->onPurchased(point, ret, msg);
        });
}

void DiscountCouponDialog::onPurchased(const ptc::chargepoint_entity& point, int ret, const std::string& msg) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::ZervaVirtualScene* running = director->getRunningVirtualScene();
    if (ret == 0) {
        if (ownerDialog) {
            closeOwner();
        } else if (!changeMode && running == openedOn && director->getSceneStackSize() > 1) {
            // Opened from the buy-game page itself: the purchase ends it
            // (never the last page, which has nothing to go back to).
            director->popScene();
        }
        GameListGridView::s_upToDate[GameListGridView::kOwnGamesCategory] = false;
        dismissLater(this);
        ui_thread::dispatcher()->dispatchCustomEvent("GAMESCENE_EVENTCUSCOMNAME",
                                                     ZervaEventData::create("GAMESCENE_STARNARD_BUYGAME_SUCCESS", 0));
        return;
    }
    if (ret == kBalanceTooLow) {
        if (isGameScene(running)) {
            InGamePurchase::showGoldShortage(point);
            closeOwner();
            dismissLater(this);
        } else if (!Utils::isPartnerPayChannel() && !Utils::isPartnerChannel()) {
            if (auto* recharge = GameNoEnoughMoneyDialog::create(true, point, true, nullptr)) recharge->show();
            closeOwner();
            dismissLater(this);
        } else {
            DialogMessage* message = DialogMessage::create(nullptr);
            if (!message) return;
            message->setBackKeys({ZervaScene::kKeyB});
            message->setMessage(Utils::formatLocalized("buyvip_blance_tips", point.gold() - MyUser::getGold()));
            message->addButton(Utils::getString("common_cancel"),
                               [message](cocos2d::Ref*) { dismissLater(message); }, false);
            cocos2d::RefPtr<DiscountCouponDialog> self(this);
            message->addButton(
                Utils::getString("recharge_lab"),
                [message, self, point](cocos2d::Ref*) {
                    dismissLater(message);
                    if (self->isShowing()) self->rechargeOrPurchase(point);
                },
                true);
            message->show();
            closeOwner();
        }
        return;
    }
    if (ret == kNeedsVip) {
        DialogMessage* message = DialogMessage::create(this);
        if (!message) return;
        message->setBackKeys({ZervaScene::kKeyB});
        message->setMessage(msg);
        message->addButton(Utils::getString("giveup_buy_lab"), [message](cocos2d::Ref*) { dismissLater(message); },
                           false);
        message->addButton(
            Utils::getString("buyvip_scene_title"),
            [message](cocos2d::Ref*) {
                pushPage(BuyVipScene::create());
                dismissLater(message);
            },
            true);
        message->show();
    }
    // Any other refusal: the purchase call has shown the server's message.
}

void DiscountCouponDialog::rechargeOrPurchase(ptc::chargepoint_entity point) {
    if (point.gold() > MyUser::getGold()) {
        const bool plainPage = Utils::isPartnerOrEnglishChannel() ||
                               Global::getChannelName().find("morvish") != std::string::npos;
        pushPage(plainPage ? RechargeScene::create() : RechargeScene::create(0, 0, point));
        dismissLater(this);
        return;
    }
    purchase(std::move(point));
}

void DiscountCouponDialog::closeOwner() {
    if (ownerDialog && ownerDialog->isShowing()) ownerDialog->dismiss();
}
