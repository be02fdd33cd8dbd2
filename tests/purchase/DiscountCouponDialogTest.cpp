// The coupon choice: its rows and savings, the change mode that hands the
// choice back, and the purchase mode with each answer the server gives.
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/GameListGridView.h"
#include "core/MyUser.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "purchase/DiscountCouponDialog.h"
#include "purchase/DisountCouponDialogItem.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;

ptc::chargepoint_coupon_entity couponOffer(int userCouponId, int gold, int saved) {
    ptc::chargepoint_coupon_entity coupon;
    coupon.set_user_coupon_id(userCouponId);
    coupon.set_title("满100减" + std::to_string(saved));
    coupon.set_time_str("2027-01-31到期");
    coupon.set_gold(gold);
    coupon.set_save_gold(saved);
    return coupon;
}

// 100 gold, 120 before the discount, with two coupon offers.
ptc::chargepoint_entity offerWithCoupons(int type = 1) {
    ptc::chargepoint_entity p;
    p.set_id(31);
    p.set_chargepoint_id(31);
    p.set_type(type);
    p.set_gold(100);
    p.set_origin_gold(120);
    p.set_user_coupon_id(-1);
    p.mutable_coupon().push_back(couponOffer(12, 80, 20));
    p.mutable_coupon().push_back(couponOffer(13, 100, 0));
    return p;
}

DisountCouponDialogItem* rowOf(DiscountCouponDialog* dialog, size_t index) {
    return dynamic_cast<DisountCouponDialogItem*>(dialog->getList()->getItems().at(index));
}

class CouponChoice : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        changeListener = dispatcher->addCustomEventListener("update_buyvip_dialog_coupon", [this](cocos2d::EventCustom* e) {
            handedBack.push_back(*static_cast<ptc::chargepoint_entity*>(e->getUserData()));
        });
        gameListener = dispatcher->addCustomEventListener("GAMESCENE_EVENTCUSCOMNAME", [this](cocos2d::EventCustom* e) {
            gameSceneKeys.push_back(static_cast<ZervaEventData*>(e->getUserData())->key);
        });
    }
    void TearDown() override {
        cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(changeListener);
        dispatcher->removeEventListener(gameListener);
        GameListGridView::s_upToDate.clear();
        PurchaseFixture::TearDown();
    }

    DiscountCouponDialog* openForPurchase(const ptc::chargepoint_entity& p, Dialog* owner) {
        DiscountCouponDialog* dialog = DiscountCouponDialog::create(nullptr, p, owner);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Picks the row and waits for the purchase's answer to be handled.
    void buyWith(DiscountCouponDialog* dialog, size_t row) {
        const size_t before = queriesOf("purchase").size();
        click(rowOf(dialog, row));
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
    }
    // A dialog that stands for the one that opened the coupon choice.
    Dialog* ownerDialog() {
        Dialog* owner = BuyGameDialog::create(nullptr, {offerWithCoupons()}, nullptr, false);
        owner->show();
        pump.frames(1);
        return owner;
    }

    cocos2d::EventListener* changeListener = nullptr;
    cocos2d::EventListener* gameListener = nullptr;
    std::vector<ptc::chargepoint_entity> handedBack;
    std::vector<std::string> gameSceneKeys;
};

TEST_F(CouponChoice, RowsShowEachPriceAndWhatItSaves) {
    DiscountCouponDialog* dialog = openForPurchase(offerWithCoupons(), nullptr);
    ASSERT_EQ(dialog->getList()->getItems().size(), 3u);
    EXPECT_EQ(rowOf(dialog, 0)->getTitle()->getString(), "不使用优惠券");
    EXPECT_EQ(rowOf(dialog, 0)->getValidity()->getString(), "");
    EXPECT_EQ(piecesOf(rowOf(dialog, 0)->getPriceLine()),
              (std::vector<std::string>{"100", "[picture]", "(已省", "20", "[picture]", ")"}));
    EXPECT_EQ(rowOf(dialog, 1)->getTitle()->getString(), "满100减20");
    EXPECT_EQ(rowOf(dialog, 1)->getValidity()->getString(), "2027-01-31到期");
    EXPECT_EQ(piecesOf(rowOf(dialog, 1)->getPriceLine()),
              (std::vector<std::string>{"80", "[picture]", "(已省", "20", "[picture]", ")"}));
    // Nothing saved: the price alone.
    EXPECT_EQ(piecesOf(rowOf(dialog, 2)->getPriceLine()), (std::vector<std::string>{"100", "[picture]"}));
    EXPECT_EQ(rowOf(dialog, 1)->getActionWord()->getString(), "购买");
    EXPECT_EQ(FocusManager::getFocusedWidget(), rowOf(dialog, 0));
    closeEveryDialog();

    // An SVIP user's saving is the SVIP discount, except for types 6, 10, 11.
    MyUser::setSvip(true);
    for (const auto& [type, label] : {std::pair{1, "(SVIP已省"}, std::pair{6, "(已省"}, std::pair{10, "(已省"},
                                      std::pair{11, "(已省"}}) {
        dialog = openForPurchase(offerWithCoupons(type), nullptr);
        EXPECT_EQ(piecesOf(rowOf(dialog, 0)->getPriceLine()).at(2), label) << type;
        closeEveryDialog();
    }
    // No coupon offers, no discount: one row with the price alone.
    ptc::chargepoint_entity plain;
    plain.set_gold(50);
    plain.set_origin_gold(50);
    dialog = openForPurchase(plain, nullptr);
    ASSERT_EQ(dialog->getList()->getItems().size(), 1u);
    EXPECT_EQ(piecesOf(rowOf(dialog, 0)->getPriceLine()), (std::vector<std::string>{"50", "[picture]"}));
}

TEST_F(CouponChoice, ChangeModeSendsNothingAndHandsTheChoiceBack) {
    const struct {
        size_t row;
        std::string buyWay;
        int lessGold, couponId;
    } cases[] = {
        {0, "gold", 100, -1},
        {1, "coupon", 80, 12},
        {2, "coupon", 100, 13},
    };
    for (const auto& c : cases) {
        handedBack.clear();
        DiscountCouponDialog* dialog = DiscountCouponDialog::create(nullptr, offerWithCoupons(), true);
        dialog->show();
        pump.frames(2);
        EXPECT_EQ(rowOf(dialog, 0)->getActionWord()->getString(), "更换");
        click(rowOf(dialog, c.row));
        pump.frames(2);
        ASSERT_EQ(handedBack.size(), 1u);
        EXPECT_EQ(handedBack[0].buy_way(), c.buyWay);
        EXPECT_EQ(handedBack[0].less_gold(), c.lessGold);
        EXPECT_EQ(handedBack[0].user_coupon_id(), c.couponId);
        EXPECT_EQ(shown<DiscountCouponDialog>(), nullptr);
    }
    EXPECT_TRUE(queriesOf("purchase").empty());
}

TEST_F(CouponChoice, APurchaseClosesTheOwnerOrLeavesThePageThatOpenedIt) {
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    // Opened from a dialog: the dialog closes, the page stays.
    Dialog* owner = ownerDialog();
    DiscountCouponDialog* dialog = openForPurchase(offerWithCoupons(), owner);
    buyWith(dialog, 1);
    EXPECT_NE(queriesOf("purchase").back().find("chargepointid=31&money=gold&user_coupon_id=12&"), std::string::npos);
    EXPECT_EQ(shown<DiscountCouponDialog>(), nullptr);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    EXPECT_EQ(runningPage(), root);
    EXPECT_EQ(gameSceneKeys, std::vector<std::string>{"GAMESCENE_STARNARD_BUYGAME_SUCCESS"});
    EXPECT_FALSE(GameListGridView::s_upToDate.at(GameListGridView::kOwnGamesCategory));

    // Opened from a page of its own without an owner: that page is left.
    auto* page = ZervaScene::create();
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    dialog = openForPurchase(offerWithCoupons(), nullptr);
    buyWith(dialog, 0);
    EXPECT_NE(queriesOf("purchase").back().find("chargepointid=31&money=gold&odditional_info="), std::string::npos)
        << "no coupon: no coupon key";
    EXPECT_EQ(runningPage(), root);

    // The user went on to another page meanwhile: nothing is popped under him.
    page = ZervaScene::create();
    cocos2d::Director::getInstance()->pushScene(page);
    pump.frames(2);
    api.answerOnce("money", "purchase", webapitest::WebApiReply::ok().delayed(300));
    dialog = openForPurchase(offerWithCoupons(), nullptr);
    click(rowOf(dialog, 0));
    auto* later = ZervaScene::create();
    cocos2d::Director::getInstance()->pushScene(later);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(runningPage(), later);
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    closeEveryDialog();

    // Opened over the first page: there is nothing to go back to, so it stays.
    dialog = openForPurchase(offerWithCoupons(), nullptr);
    buyWith(dialog, 0);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
    EXPECT_EQ(cocos2d::Director::getInstance()->getSceneStackSize(), 1);
    EXPECT_EQ(shown<DiscountCouponDialog>(), nullptr);

    // The choice closed while its purchase ran: the late answer leaves its
    // owner and everything else alone.
    gameSceneKeys.clear();
    clearToasts();
    owner = ownerDialog();
    api.answerOnce("money", "purchase", webapitest::WebApiReply::ok().delayed(300));
    dialog = openForPurchase(offerWithCoupons(), owner);
    click(rowOf(dialog, 0));
    dialog->dismiss();
    // The purchase call itself still thanks the user once the answer is in.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    pump.frames(2);
    EXPECT_EQ(toasts(), std::vector<std::string>{"购买成功"});
    EXPECT_EQ(shown<BuyGameDialog>(), owner);
    EXPECT_TRUE(gameSceneKeys.empty());
}

TEST_F(CouponChoice, TooLittleGoldLeadsToTheRechargeTheWayThePlaceAllows) {
    api.answer("money", "purchase", R"({"ret":-108,"msg":"金币不足"})");
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    MyUser::setGold(40);

    // During a game: the in-game prompt, both dialogs closed.
    GameSceneParam start;
    cocos2d::Director::getInstance()->pushScene(GameScene::create(start));
    pump.frames(2);
    Dialog* owner = ownerDialog();
    buyWith(openForPurchase(offerWithCoupons(), owner), 0);
    auto* shortage = shown<GameNoEnoughMoneyDialog>();
    ASSERT_NE(shortage, nullptr) << "the in-game payment for the missing gold";
    EXPECT_EQ(shortage->getChargepoint().chargepoint_id(), 31);
    EXPECT_EQ(shown<DiscountCouponDialog>(), nullptr);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);

    // Elsewhere: the not-enough-money dialog.
    owner = ownerDialog();
    buyWith(openForPurchase(offerWithCoupons(), owner), 0);
    EXPECT_NE(shown<GameNoEnoughMoneyDialog>(), nullptr);
    EXPECT_EQ(shown<DiscountCouponDialog>(), nullptr);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    closeEveryDialog();

    // A partner channel: the balance message over a choice that stays open.
    useChannel("tv_pindrel");
    owner = ownerDialog();
    DiscountCouponDialog* dialog = openForPurchase(offerWithCoupons(), owner);
    buyWith(dialog, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "金币不足，还差60金币，是否前往充值？");
    EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "充值"}));
    EXPECT_EQ(shown<DiscountCouponDialog>(), dialog);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    // Still short: the recharge page, which under a partner channel gives
    // way to the channel's own page once its payment methods have come.
    click(messages()[0]->getButton(1));
    EXPECT_TRUE(pumpUntil([this] {
        auto* page = runningPage();
        return dynamic_cast<RechargeScene*>(page) != nullptr || dynamic_cast<ChannelRechargeScene*>(page) != nullptr;
    }));
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    closeEveryDialog();

    // Recharged meanwhile: the same button buys at once, and leaves the
    // page that opened the choice.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    dialog = openForPurchase(offerWithCoupons(), nullptr);
    buyWith(dialog, 0);
    ASSERT_EQ(messages().size(), 1u);
    MyUser::setGold(500);
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    const size_t before = queriesOf("purchase").size();
    // The choice closes as soon as it is bought, with the purchase's waiting
    // dialog still on it; held here until that has gone too.
    cocos2d::RefPtr<DiscountCouponDialog> held(dialog);
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > before; }));
    ASSERT_TRUE(pumpUntil([&] {
        return shown<DiscountCouponDialog>() == nullptr && webapi_test::childrenOf<DialogWaiting>(held.get()).empty();
    }));
    EXPECT_EQ(runningPage(), root);
}

TEST_F(CouponChoice, AVipOnlyChargePointOffersTheVipPageAndOtherRefusalsKeepTheChoice) {
    api.answerOnce("money", "purchase", R"({"ret":100000003,"msg":"该时长仅限会员购买"})");
    DiscountCouponDialog* dialog = openForPurchase(offerWithCoupons(), nullptr);
    buyWith(dialog, 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0]->getParent(), dialog);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "该时长仅限会员购买");
    EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"放弃购买", "开通会员"}));
    click(messages()[0]->getButton(1));
    pump.frames(3);
    EXPECT_NE(dynamic_cast<BuyVipScene*>(runningPage()), nullptr);
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(shown<DiscountCouponDialog>(), dialog);

    // Refused for another reason, or no answer at all: the choice stays.
    for (const auto& reply : {webapitest::WebApiReply::failure(5, "X"), webapitest::WebApiReply::dropped()}) {
        api.answerOnce("money", "purchase", reply);
        buyWith(dialog, 0);
        EXPECT_EQ(shown<DiscountCouponDialog>(), dialog);
        EXPECT_TRUE(messages().empty());
    }
    EXPECT_TRUE(gameSceneKeys.empty());
}

}  // namespace
