#include "purchase/PurchasePages.h"

#include "chat/ChatHooks.h"
#include "detail/DetailHooks.h"
#include "net/localserver/PageActionServices.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyGameScene.h"
#include "purchase/BuyGameToFriendDialog.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipScene.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/PackageScene.h"
#include "purchase/SignWardDialog.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/RechargeHooks.h"
#include "ui/PageRegistry.h"
#include "ui/ZervaScene.h"

void registerPurchasePages() {
    // 2: one game bundle.
    registerPage(2, [](const PageParams& p) { return PackageScene::create(p.params.pack_id()); });
    // 5: the VIP purchase, at one offer when the action names it.
    registerPage(5, [](const PageParams& p) {
        return p.params.has_v_id() ? BuyVipScene::create(p.params.v_id()) : BuyVipScene::create();
    });
    // 23: the VIP privileges, at one tab.
    registerPage(23, [](const PageParams& p) { return VipPrerogativeScene::create(p.params.vip_sub()); });
    // 47: the cards and coupons.
    registerPage(47, [](const PageParams&) { return CardTickManagerScene::create(); });
    // The VIP purchase an action asked for, over the scene it gave way to:
    // the router passes whether only SVIP is offered (0: no) and whether the
    // dialog keeps the focus where it is (false: the VIP tab takes it).
    ZervaScene::hooks().showBuyVipDialog = [](cocos2d::Node* parent, int svipOnly, bool noInitialFocus) {
        if (auto* dialog = BuyVipDialog::create(parent, svipOnly != 0, noInitialFocus)) dialog->show();
    };

    // The recharge pages buy with gold through the purchase call and show
    // the coupons a gift gained.
    RechargeHooks& recharge = rechargeHooks();
    recharge.purchaseChargepoint = &BuyGameDialog::purchaseChargepoint;
    recharge.showGainedCoupons = [](const ptc::gain_coupon_entity& gained) {
        if (SignWardDialog* coupons = SignWardDialog::create(gained)) coupons->show();
    };
    // A game's purchase from its detail page.
    detailHooks().makeBuyGameScene = [](const ptc::gameinfo_entity& game) { return BuyGameScene::create(game); };
    // The gifts for a friend, from the friend list.
    chatHooks().showVipGift = [](std::vector<ptc::chargepoint_entity> svipList, std::vector<ptc::chargepoint_entity> vipList,
                                 ptc::userinfo receiver, BuyVipDialog::GiftCallback chosen) {
        if (BuyVipDialog* vip = BuyVipDialog::create(nullptr, std::move(svipList), std::move(vipList), std::move(receiver))) {
            vip->setCallback(std::move(chosen));
            vip->show();
        }
    };
    chatHooks().showGameGift = [](std::vector<ptc::chargepoint_entity> points, ptc::userinfo receiver,
                                  std::function<void(ptc::chargepoint_entity)> chosen) {
        if (auto* gift = BuyGameToFriendDialog::create(nullptr, std::move(points), std::move(receiver))) {
            gift->setCallback([chosen](ptc::chargepoint_entity point, bool) { chosen(std::move(point)); });
            gift->show();
        }
    };

    // The price of a charge point that an action or an embedded page names,
    // asked behind a waiting dialog.
    PageActionServices::setPriceRequest([](int chargepointId, PageActionServices::PriceCallback done) {
        BuyGameDialog::getRmbByChargepointId(chargepointId, [done = std::move(done)](int rmb, std::string name) {
            if (done) done(rmb, name);
        });
    });
}
