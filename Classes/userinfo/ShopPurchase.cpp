/*
 * Buys goods for gold through BuyGameDialog and, when the balance does not cover the price, offers
 * the way to the recharge page. Both dialogs are attached to the running scene, so the purchase
 * does not depend on the dialog that started it.
 */
#include "userinfo/ShopPurchase.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "userinfo/EditDialogFrame.h"

namespace profile_shop {

namespace {
constexpr int kKeyB = 1005;
constexpr int kBalanceTooLow = -108;
}  // namespace

void offerRecharge(int missing) {
    DialogMessage* message = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
    if (!message) return;
    message->setBackKeys({kKeyB});
    message->setMessage(Utils::format(Utils::getString("buyvip_blance_tips").c_str(), missing));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("recharge_lab"),
        [message](cocos2d::Ref*) {
            // The prompt is closed before the new scene is pushed, so it is not left waiting on
            // the scene underneath.
            edit_dialog::closeSoon(message);
            if (RechargeScene* recharge = RechargeScene::create()) cocos2d::Director::getInstance()->pushScene(recharge);
        },
        true);
    message->show();
}

void buyWithGold(const ptc::goods_entity& goods, std::function<void(const ptc::goods_entity&)> onBought) {
    ptc::chargepoint_entity chargepoint = goods.chargepoint();
    chargepoint.set_gold(chargepoint.gold());
    chargepoint.set_chargepoint_id(chargepoint.chargepoint_id());
    // The callback owns copies of the goods and the charge point, since the caller's reference may
    // have ended before the answer comes.
    BuyGameDialog::purchaseChargepoint(
        chargepoint, cocos2d::Director::getInstance()->getRunningScene(), false,
        [goods, chargepoint, onBought](int code, bool success, std::string, ptc::purchase_chargepoint::response) {
            if (success) {
                if (onBought) onBought(goods);
            } else if (code == kBalanceTooLow) {
                // Passes on the shortfall, not the price: at a price of 500 with 320 gold left,
                // the prompt names 180. Other failures get no prompt here.
                offerRecharge(chargepoint.gold() - MyUser::getGold());
            }
        });
}

}  // namespace profile_shop
