// The recharge page opened for a charge point, as a user meets it: bought
// at once with enough gold (the success page takes the page's place), the
// requested channel's order page with too little, PayPal by mode 2, the
// refusals -108 and 100000003, and a failed price request asked again on
// the next entry only.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "purchase/BuyVipScene.h"
#include "purchase/PurchasePages.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/ExchangeLayer.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeSuccessScene.h"
#include "recharge/TabColumn.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

using namespace recharge_test;
using webapitest::WebApiReply;

constexpr char kHourName[] = "一小时时长";

// Answers the price request with two channels. Only alipay's value follows the argument; its
// display text stays ¥3.50. std::to_string writes 3.5 as 3.500000, which is still a valid JSON
// number. The wxpay price of 9 would show up as 900 fen if the page took the wrong channel's
// entry.
std::string prices(double alipay) {
    return R"({"ret":0,"msg":"","data":{"paymend_methods":[)"
           R"({"payment_method":"wxpay","currency_code":"CNY","currency_value":9,"currency_string":"¥9.00"},)"
           R"({"payment_method":"alipay","currency_code":"CNY","currency_value":)" +
           std::to_string(alipay) + R"(,"currency_string":"¥3.50"}]}})";
}

// Tests that open the recharge page for one charge point and follow what the page does by itself;
// most wait for the next page instead of clicking.
class RechargeCheckoutTest : public RechargeFixture {
protected:
    // The base set-up runs first, so the purchase pages are registered on a fixture that is ready.
    void SetUp() override {
        RechargeFixture::SetUp();
        // The page buys through the purchase call and offers the VIP page.
        registerPurchasePages();
    }
    // Scripts three methods whose order fixes their rows: wxpay 0, alipay 1, exchange code 2. The
    // test of the failed price request looks for its focus at row 2. Prices are left to each test.
    void scriptPage() {
        useScriptedApi();
        api.answer("payment", "get_payment_methods",
                   R"({"ret":0,"msg":"","data":{"paymend_methods":[{"payment_method":"wxpay","payment_name":"wx",)"
                   R"("num_list":[]},{"payment_method":"alipay","payment_name":"ali","num_list":[]},)"
                   R"({"payment_method":"zerva_recharge_card","payment_name":"code","num_list":[]}]}})");
    }
    // Leaves the page and enters it again by way of an empty scene, then waits for whatever the
    // entry asked. The assertion ends this helper only, not the test that called it.
    void reenter() {
        cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
        pump.frames(2);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    // Waits until the page on top is of the given type. It returns null when the wait runs out, so
    // callers assert the result before they use it.
    template <class Page>
    Page* waitFor() {
        EXPECT_TRUE(pumpUntil([this] { return dynamic_cast<Page*>(runningPage()) != nullptr; }));
        return dynamic_cast<Page*>(runningPage());
    }
};

TEST_F(RechargeCheckoutTest, EnoughGoldBuysAtOnceAndTheSuccessPageTakesThePagesPlace) {
    // The gold must cover the price of 6, or the page would go to an order page and not buy.
    ASSERT_GE(MyUser::getGold(), 6);
    ASSERT_NE(open(RechargeScene::create(kHourChargepoint, recharge::kPayAlipay, 6, 0, kHourName)), nullptr);
    auto* success = waitFor<RechargeSuccessScene>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getKind(), RechargeSuccessScene::Kind::Purchase);
    EXPECT_EQ(success->getFirstText(), kHourName);
    const auto asked = queriesOfService("get_payment_methods_for_cp");
    ASSERT_EQ(asked.size(), 1u);
    // Mode 0 lets the account's balance pay, which the request shows as use_balance=1; mode 2
    // sends 0 in the PayPal test.
    EXPECT_NE(asked[0].find("chargepoint_id=10012&use_balance=1"), std::string::npos) << asked[0];
    const auto bought = queriesOfService("purchase");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_NE(bought[0].find("chargepointid=10012"), std::string::npos) << bought[0];
    // The recharge page is gone: back from the success page is the page below.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

TEST_F(RechargeCheckoutTest, TooLittleGoldOpensTheRequestedChannelsOrderPageAtTheAnsweredPrice) {
    struct Case {
        const char* channel;
        bool partner;
    };
    // The same purchase under two app channels: the plain one opens the Alipay page, the partner
    // one its own order page.
    const Case cases[] = {{"", false}, {"pindrel", true}};
    for (const Case& c : cases) {
        useChannel(c.channel);
        // Set anew in each round: 1 gold against a price of 6 means that no purchase can be tried.
        MyUser::setGold(1);
        ptc::chargepoint_entity chargepoint;
        chargepoint.set_chargepoint_id(kHourChargepoint);
        chargepoint.set_name(kHourName);
        chargepoint.set_rmb(6);
        // The coupon and the receiving account play no part in choosing the page. They are set to
        // see that the order page gets the whole charge point and not just id and price.
        chargepoint.set_user_coupon_id(77);
        chargepoint.set_to_account_id(10002);
        ASSERT_NE(open(RechargeScene::create(recharge::kPayAlipay, 0, chargepoint)), nullptr);
        if (c.partner) {
            auto* order = waitFor<ChannelRechargeScene>();
            ASSERT_NE(order, nullptr) << c.channel;
            EXPECT_EQ(order->getPriceText(), "0.06");
        } else {
            auto* order = waitFor<AliPayRechargeScene>();
            ASSERT_NE(order, nullptr) << c.channel;
            const ptc::chargepoint_entity& handed = order->getChargepoint();
            EXPECT_EQ(handed.chargepoint_id(), kHourChargepoint);
            EXPECT_EQ(handed.rmb(), 6);
            EXPECT_EQ(handed.name(), kHourName);
            EXPECT_EQ(handed.user_coupon_id(), 77);
            EXPECT_EQ(handed.to_account_id(), 10002);
            // The price is kept in fen, so 6 is shown as 0.06 yuan. The partner page shows the
            // same figure without the currency sign.
            EXPECT_EQ(order->getPriceText(), "¥0.06");
        }
        EXPECT_TRUE(queriesOfService("purchase").empty()) << c.channel;
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(RechargeCheckoutTest, ModeTwoOpensThePayPalPageInItsCurrency) {
    ASSERT_NE(open(RechargeScene::create(kHourChargepoint, recharge::kPayPayPal, 6, 2, kHourName)), nullptr);
    auto* order = waitFor<PayPalRechargeScene>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getCurrency(), "USD");
    EXPECT_EQ(order->getPriceText(), "$0.01");
    EXPECT_NE(queriesOfService("get_payment_methods_for_cp")[0].find("use_balance=0"), std::string::npos);
    EXPECT_TRUE(queriesOfService("purchase").empty());
}

TEST_F(RechargeCheckoutTest, ARefusedPurchaseOpensTheOrderPageOrOffersTheVipPage) {
    scriptPage();
    api.answer("payment", "get_payment_methods_for_cp", prices(3.5));
    // Above the answered price of 350 fen, so the page does try to buy and the refusal comes from
    // the server, not from a comparison on the page.
    MyUser::setGold(500);
    // -108: the balance the server knows does not cover it.
    api.answerOnce("money", "purchase", WebApiReply::failure(-108, "金币不足"));
    RechargeScene* page = open(RechargeScene::create(kHourChargepoint, recharge::kPayAlipay, 6, 0, kHourName));
    ASSERT_NE(page, nullptr);
    auto* order = waitFor<AliPayRechargeScene>();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(page->getLayer()->getRmb(), 350) << "3.5 yuan is 350 fen";
    EXPECT_EQ(order->getChargepoint().rmb(), 350);
    EXPECT_EQ(order->getChargepoint().chargepoint_id(), kHourChargepoint);
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);

    // 100000003: a VIP-only charge point.
    api.answer("money", "purchase", WebApiReply::failure(100000003, "该时长仅限会员购买"));
    page = open(RechargeScene::create(kHourChargepoint, recharge::kPayAlipay, 6, 0, kHourName));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
    DialogMessage* offer = messages()[0];
    EXPECT_EQ(webapi_test::messageOf(offer), "该时长仅限会员购买");
    ASSERT_EQ(offer->getButtonCount(), 2u);
    // The focus starts on button 1, which leads to the VIP page; button 0 merely closes the offer.
    EXPECT_EQ(FocusManager::getFocusedWidget(), offer->getButton(1));
    click(offer->getButton(0));
    pump.frames(2);
    EXPECT_TRUE(messages().empty()) << "giving up only closes the offer";
    EXPECT_EQ(runningPage(), page);

    reenter();  // the checkout ran once: nothing is asked or offered again
    // One request for each of the two pages opened in this test; the entry just made added none.
    EXPECT_EQ(queriesOf("get_payment_methods_for_cp").size(), 2u);
    EXPECT_TRUE(messages().empty());
    // The checkout is over and will not buy again, so the refusal is handed straight to the layer
    // to bring up a second offer and try its other button.
    page->getLayer()->onPurchased(100000003, false, "再来一次", ptc::chargepoint_entity());
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    pump.frames(3);
    EXPECT_NE(dynamic_cast<BuyVipScene*>(runningPage()), nullptr);
    EXPECT_TRUE(messages().empty());
}

TEST_F(RechargeCheckoutTest, AFailedPriceRequestIsAskedAgainOnTheNextEntryOnly) {
    scriptPage();
    // The first request gets the failure once; the standing answer on the next line then serves
    // any later one.
    api.answerOnce("payment", "get_payment_methods_for_cp", WebApiReply::failure(5, "busy"));
    api.answer("payment", "get_payment_methods_for_cp", prices(3.5));
    // The exchange-code type has no order page: the checkout ends without one.
    RechargeScene* page =
        open(RechargeScene::create(kHourChargepoint, recharge::kPayExchangeCode, 6, 2, kHourName));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(queriesOf("get_payment_methods_for_cp").size(), 1u);
    EXPECT_TRUE(toasts().empty()) << "a failed price request shows nothing";
    // The id that stays pending is what the next entry goes by. It becomes -1 once a price has
    // been answered, and from then on entering the page asks nothing.
    EXPECT_EQ(page->getLayer()->getPendingChargepointId(), kHourChargepoint);
    // The focus lands on the requested method, wherever its row stands: on
    // its row when the failed price answer comes after the method list, or
    // in the code panel the row opened when the list comes last (the two
    // requests run side by side).
    EXPECT_TRUE(pumpUntil([&] {
        cocos2d::Node* focused = FocusManager::getFocusedWidget();
        if (!focused) return false;
        if (focused == page->getLayer()->getColumn()->buttonAt(2)) return true;
        // Climbs from the focused widget through its parents, so any control inside the exchange
        // panel counts, whichever of them holds the focus.
        for (cocos2d::Node* node = focused; node; node = node->getParent()) {
            if (node == page->getLayer()->getExchangePanel()) return true;
        }
        return false;
    })) << "the requested method, wherever its row stands";
    reenter();
    EXPECT_EQ(queriesOf("get_payment_methods_for_cp").size(), 2u);
    EXPECT_EQ(page->getLayer()->getPendingChargepointId(), -1);
    EXPECT_EQ(runningPage(), page);
    // A third entry after the successful answer: the count stays at 2, which shows that asking
    // again is tied to the failure and not to entering the page.
    reenter();
    EXPECT_EQ(queriesOf("get_payment_methods_for_cp").size(), 2u);
    EXPECT_TRUE(queriesOf("purchase").empty());
}

}  // namespace
