// What each channel's order page does besides the common road: the partners
// chosen by the build's channel name and their payment components, the QR
// pages' answers and failures, PayPal's own QR code.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "net/HttpSettings.h"
#include "platform/System.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/PayPalQrCode.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/RechargePayBaseLayer.h"
#include "recharge/WeiXinRechargeScene.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using Calls = std::vector<System::PaymentCall>;

class PartnerPage : public RechargeFixture {};

// Runs four channel names through the same page and compares the recorded payment calls exactly,
// once after arrival and once after a click, so a call too many fails as much as a missing one.
TEST_F(PartnerPage, TheChannelNameChoosesThePartnerAndItsPayment) {
    struct Case {
        const char* channel;
        Calls onArrival;  // besides the order
        Calls onClick;    // one press of the recharge button; {notify} and {order} filled in
    };
    // The notify address depends on the running service, so the table is built here; the order
    // number exists only once a page has its order, so the table holds the marker "{order}" for
    // it.
    const std::string notify = service.mediaUrl() + "/orders/notify";
    const Case cases[] = {
        {"tv_pindrel_2", {{"payByPindrel", {"3000金币", notify, "{order}", "30.00"}}},
         {{"payByPindrel", {"3000金币", notify, "{order}", "30.00"}}}},
        {"kalvento_vorbatv", {{"initKalventoPay", {"demo-kalvento-app", "demo-kalvento-secret"}}},
         {{"payByKalvento", {"3000金币", "{order}", "30.00"}}}},
        {"box_morvish", {}, {{"payByMorvish", {"3000金币", "{order}", notify, "三千金币", "3000"}}}},
        {"vorbatv", {},
         {{"payByVorbatv",
           {"demo-vorbatv-app", "demo-vorbatv-secret", "https://pay.vorbatv.test/notify", "3000金币", "3000", "{order}"}}}},
    };
    // The "morvish" partner's builds go through its proxy, which is not here.
    const std::string proxy = HttpSettings::getPartnerProxy();
    // The setting is static and outlasts the pages, so the old value is kept above and put back
    // after the loop.
    HttpSettings::setPartnerProxy("");
    for (const Case& c : cases) {
        useChannel(c.channel);
        // The record of calls is shared by all cases. It must be emptied before the page opens, or
        // the previous case's click would count among this one's arrival calls.
        System::clearPaymentCalls();
        ChannelRechargeScene* page = open(ChannelRechargeScene::create("30.00", "三千金币"));
        ASSERT_NE(page, nullptr);
        const std::string orderNo = page->getOrderNo();
        // An empty number would turn "{order}" into an empty argument, and the comparisons below
        // could then pass without any order.
        ASSERT_FALSE(orderNo.empty()) << c.channel;
        EXPECT_EQ(page->getGoodsValue()->getString(), "3000金币");
        EXPECT_EQ(page->getPriceValue()->getString(), "30.00元");
        EXPECT_EQ(page->getOrderValue()->getString(), orderNo);
        EXPECT_EQ(page->getBuyerValue()->getString(), "10001(演示玩家)");
        // Takes the calls by value, so the table keeps its markers; an argument is replaced only
        // when it is "{order}" as a whole.
        const auto filled = [&](Calls calls) {
            for (auto& call : calls) {
                for (auto& argument : call.arguments) {
                    if (argument == "{order}") argument = orderNo;
                }
            }
            return calls;
        };
        // Arrival calls may come after the page is up, so they are compared once nothing is waited
        // for any more.
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(System::paymentCalls(), filled(c.onArrival)) << c.channel;
        // The first partner makes the same call on arrival and on a click; without this the wait
        // below would end at once on the old call.
        System::clearPaymentCalls();
        click(page->getRechargeButton());
        ASSERT_TRUE(pumpUntil([] { return !System::paymentCalls().empty(); })) << c.channel;
        // The wait above ends at the first call; this one gives a second, unwanted call time to
        // show before the exact comparison.
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(System::paymentCalls(), filled(c.onClick)) << c.channel;
        // The director changes scenes on a later frame, so the frames after this let the next case
        // start from the root scene.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    HttpSettings::setPartnerProxy(proxy);
}

// The page still opens for an unknown channel, but its labels are empty and neither button leads
// to a payment call or a status check.
TEST_F(PartnerPage, AChannelOfNoPartnerShowsNoOrderAndArmsNothing) {
    useChannel("Pindrel_tv");  // the test is case-sensitive
    ChannelRechargeScene* page = open(ChannelRechargeScene::create("30.00", ""));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGoodsValue()->getString(), "");
    EXPECT_EQ(page->getOrderValue()->getString(), "");
    click(page->getRechargeButton());
    click(page->getRefreshButton());
    pump.frames(10);
    // A check sent all the same has its answer, and is counted, by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(System::paymentCalls().empty());
    EXPECT_EQ(statusChecks(), 0u) << "an empty order number is never checked";
}

TEST_F(PartnerPage, OneFenShowsAsOneHundredthAndGoesToTheTvPlatformAsOne) {
    useChannel("vorbatv");
    ChannelRechargeScene* page = open(ChannelRechargeScene::create("0.01", ""));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPriceValue()->getString(), "0.01元");
    click(page->getRechargeButton());
    ASSERT_TRUE(pumpUntil([] { return !System::paymentCalls().empty(); }));
    // The fifth argument is the price in hundredths, without a decimal point: "0.01" gives "1", as
    // "30.00" gives "3000" in the table above.
    EXPECT_EQ(System::paymentCalls()[0].arguments[4], "1");
}

// The charge point's rmb counts hundredths, so 6 becomes the price "0.06", and its coupon id must
// appear both in the order's query and in the one for the partner's keys.
TEST_F(PartnerPage, ACouponGoesWithTheOrderAndThePartnersKeys) {
    useChannel("kalvento");
    ptc::chargepoint_entity hour;
    hour.set_chargepoint_id(kHourChargepoint);
    hour.set_rmb(6);
    hour.set_user_coupon_id(7);
    ChannelRechargeScene* page = open(ChannelRechargeScene::create(hour));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPriceText(), "0.06");
    const auto orders = queriesOfService("get_order_data");
    ASSERT_EQ(orders.size(), 1u);
    // The closing "&" makes the coupon id match whole: 70 would not pass for 7.
    EXPECT_NE(orders[0].find("&chargepoint_id=10012&price=0.06&user_coupon_id=7&"), std::string::npos) << orders[0];
    ASSERT_TRUE(pumpUntil([&] { return !queriesOfService("get_wxapp_info").empty(); }));
    EXPECT_NE(queriesOfService("get_wxapp_info")[0].find("&pid=kalvento&user_coupon_id=7"), std::string::npos);
}

class QrPage : public RechargeFixture {};

TEST_F(QrPage, AFailedOrderIsSaidAndLeavesThePageEmptyAndRefreshInert) {
    // The scripted answer serves one request, so it must be set before the page opens and asks for
    // its order.
    service.webApi().answerOnce("QPay", "get_pay_qrcode", webapitest::WebApiReply::dropped());
    QQPayRechargeScene* page = open(QQPayRechargeScene::create("10.00", ""));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getOrderNo().empty());
    // The label still holds its initial text because no answer came to fill it.
    EXPECT_EQ(page->getLayer()->getGoodsValue()->getString(), "商品名称") << "the placeholder stays";
    EXPECT_FALSE(page->getLayer()->getQrImageView()->hasTexture());
    click(page->getLayer()->getRefreshButton());
    pump.frames(10);
    // A check sent all the same has its answer, and is counted, by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(statusChecks(), 0u);
    EXPECT_TRUE(messages().empty()) << "no message for a lost order";
    EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败，请检查网络后重试(52)"}) << "only the toast";
}

// Here the server does answer, with an error code: the toast carries its message without the 7,
// and the page is left without an order number.
TEST_F(QrPage, ARefusedOrderToastsTheServersMessage) {
    service.webApi().answerOnce("WxPay", "get_pay_qrcode", webapitest::WebApiReply::failure(7, "微信支付维护中"));
    WeiXinRechargeScene* page = open(WeiXinRechargeScene::create("10.00", ""));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"微信支付维护中"});
    EXPECT_TRUE(page->getOrderNo().empty());
}

// Covers three sources of the price line: the amount with the currency sign, the fee text in
// Alipay's answer, which turns "12.5" into "12.50", and a text given by the caller, shown as it
// is.
TEST_F(QrPage, ThePriceLineIsTheAmountTheServicesFeeOrTheGivenText) {
    QQPayRechargeScene* wallet = open(QQPayRechargeScene::create("10.00", ""));
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->getLayer()->getPriceValue()->getString(), "10.00元");
    EXPECT_EQ(wallet->getLayer()->getGoodsValue()->getString(), "1000金币");
    EXPECT_EQ(wallet->getLayer()->getBuyerValue()->getString(), "10001");
    EXPECT_EQ(wallet->getLayer()->getNicknameValue()->getString(), "(演示玩家)");
    AliPayRechargeScene* alipay = open(AliPayRechargeScene::create("12.5", ""));
    ASSERT_NE(alipay, nullptr);
    EXPECT_EQ(alipay->getLayer()->getPriceValue()->getString(), "12.50元") << "Alipay's own fee text";
    ptc::chargepoint_entity hour;
    hour.set_chargepoint_id(kHourChargepoint);
    hour.set_rmb(6);
    WeiXinRechargeScene* priced = open(WeiXinRechargeScene::create(hour, "人民币 0.06"));
    ASSERT_NE(priced, nullptr);
    // The amount comes from the charge point's rmb, 6 hundredths, and not from the text passed
    // beside it.
    EXPECT_EQ(priced->getAmount(), "0.06");
    EXPECT_EQ(priced->getLayer()->getPriceValue()->getString(), "人民币 0.06");
}

TEST_F(QrPage, PhonePayHandsOnlyPayPalsSdkOrderToAComponent) {
    QQPayRechargeScene* wallet = open(QQPayRechargeScene::create("10.00", ""));
    ASSERT_NE(wallet, nullptr);
    click(wallet->getLayer()->getPhonePayButton());
    EXPECT_TRUE(System::paymentCalls().empty());
    // With no payment app here, the press says how to pay instead.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("recharge_phoneuser_scan_tips")});
    PayPalRechargeScene* paypal = open(PayPalRechargeScene::create("4.20", "USD", ""));
    ASSERT_NE(paypal, nullptr);
    click(paypal->getLayer()->getPhonePayButton());
    // There is no wait here: the component must be called within the click itself.
    ASSERT_EQ(System::paymentCalls().size(), 1u);
    // The component gets the page's order number with "-SDK" added, which tells it from the number
    // the page itself keeps.
    EXPECT_EQ(System::paymentCalls()[0],
              (System::PaymentCall{"payByPayPal", {"4.20", "USD", "3000金币", paypal->getOrderNo() + "-SDK"}}));
}

// The refusal shows twice, as a toast with the bare message and as a dialog with the code added.
// Since the failure was scripted for one request, the retry meets the normal answer and the page
// recovers.
TEST_F(QrPage, ARefusedPayPalOrderOffersToTryAgain) {
    service.webApi().answerOnce("PayPal", "create_sdk_and_web_orders", webapitest::WebApiReply::failure(9, "暂停服务"));
    PayPalRechargeScene* page = open(PayPalRechargeScene::create("4.20", "USD", ""));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    DialogMessage* retry = messages().front();
    EXPECT_EQ(webapi_test::messageOf(retry), "暂停服务(9)");
    EXPECT_EQ(toasts(), std::vector<std::string>{"暂停服务"});
    pressFocused(retry->getButton(0));  // "common_retry"
    // The order number and the code's picture are awaited separately, as the picture may come
    // later than the number.
    ASSERT_TRUE(pumpUntil([&] { return !page->getOrderNo().empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return page->getLayer()->getQrImageView()->hasTexture(); }));
}

TEST(PayPalQrCode, AddressesOfAnyLengthGetACodeThatReadsBack) {
    // The fixed part is 41 characters, so 59 more make 100 bytes, well within the 213 that version
    // 10 holds at level M.
    const std::string shortAddress = "https://www.paypal.com/checkoutnow?token=" + std::string(59, 'A');
    ASSERT_EQ(shortAddress.size(), 100u);
    std::vector<unsigned char> png = PayPalQrCode::encodePng(shortAddress);
    cocos2d::Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    EXPECT_EQ(image.getWidth(), 1040) << "version 10: (57 + 2 x 4) x 16";
    // Reading the picture back proves the content, which the width alone cannot; the list must
    // hold exactly one text.
    EXPECT_EQ(qrTextsOf(png), std::vector<std::string>{shortAddress});
    // Beyond what version 10 holds at level M (213 bytes): a larger symbol.
    const std::string longAddress = shortAddress + "&" + std::string(300, 'b');
    png = PayPalQrCode::encodePng(longAddress);
    ASSERT_TRUE(image.initWithImageData(png.data(), static_cast<ssize_t>(png.size())));
    EXPECT_GT(image.getWidth(), 1040);
    EXPECT_EQ(qrTextsOf(png), std::vector<std::string>{longAddress});
    // An empty address gives no bytes at all instead of a code with nothing in it.
    EXPECT_TRUE(PayPalQrCode::encodePng("").empty());
    // Two calls in a row must give different names, whichever of them is evaluated first.
    EXPECT_NE(PayPalQrCode::nextFrameName(), PayPalQrCode::nextFrameName());
}

}  // namespace
