// Every order request byte for byte, as the scripted web API receives it:
// the order pages of the QR channels, PayPal, the partner channels and
// Google Play, and the in-game orders of the not-enough-money dialog.
#include <functional>
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "core/Global.h"
#include "core/UrlCodec.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/GameChannelOrder.h"
#include "recharge/GooglePayHelper.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/WeiXinRechargeScene.h"

namespace {

using namespace recharge_test;

// Each expected query holds this pair straight after m and a, and the comparison is on the exact
// text, so the order of the keys counts as much as their values.
constexpr char kKeys[] = "deviceid=demo-device-1&logintoken=demo-token-1";

// For the first two arguments -2 leaves the field unset, which is not the same as setting it to
// -1. The coupon and the receiver are set in any case, with -1 standing for none. The rmb is in
// hundredths: 3000 is ordered as price=30.00.
ptc::chargepoint_entity point(int chargepointId, int id, int rmb, int coupon = -1, int receiver = -1) {
    ptc::chargepoint_entity made;
    if (chargepointId != -2) made.set_chargepoint_id(chargepointId);
    if (id != -2) made.set_id(id);
    made.set_rmb(rmb);
    made.set_user_coupon_id(coupon);
    made.set_to_account_id(receiver);
    return made;
}

// The value is in whole units of the currency, unlike a charge point's rmb: 19.99 here matches an
// rmb of 1999.
ptc::payment_method_cp_entity method(const char* key, double value, const char* currency) {
    ptc::payment_method_cp_entity made;
    made.set_payment_method(key);
    made.set_currency_value(value);
    made.set_currency_code(currency);
    return made;
}

// The tests compare what was sent and not what came back, so each scripted order is refused and no
// page has to go on to a payment.
class OrderRequests : public RechargeFixture {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the scripted answers would be set up on a half-made fixture.
        if (HasFatalFailure()) return;
        useScriptedApi();
        // The first entry names std::pair so that the list's element type can be deduced; the bare
        // braces after it convert to that type.
        for (auto [m, a] : {std::pair{"QPay", "get_pay_qrcode"}, {"WxPay", "get_pay_qrcode"},
                            {"payment", "get_alipay_json_v2"}, {"PayPal", "create_sdk_and_web_orders"},
                            {"payment", "get_order_data"}}) {
            api.answer(m, a, webapitest::WebApiReply::failure(5, "refused"));
        }
    }

    // The scene JSON the next page's order carries (the page on screen when
    // it asks), encoded.
    static std::string scene() { return UrlCodec::urlEncode(Global::getSceneJson()); }

    // The query the scripted web API got for `open`, without the common keys
    // (the device, the language).
    std::string sentBy(const std::function<void()>& open, const std::string& action) {
        // Several cases share one action and the API keeps the earlier requests, so a new one
        // shows only as a higher count. Waiting for a list that is not empty would hand back the
        // query of the case before.
        const size_t before = queriesOf(action).size();
        open();
        // The ASSERT macros need a function that returns void, so a timeout is recorded here and
        // the code runs on to the check of the count below.
        EXPECT_TRUE(pumpUntil([&] { return queriesOf(action).size() > before; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        const auto sent = queriesOf(action);
        // Reading back() of an empty list would be undefined, and an older query would mislead;
        // the marker makes the caller's comparison fail with a plain reason.
        if (sent.size() <= before) return "<nothing sent>";
        // The HTTP client's common keys follow the call's own.
        std::string query = sent.back();
        // The cut runs from the last such key to the end: a query ending in
        // &is_phone=0&hwdeviceid=... is returned ending in &is_phone=0. Without the key the query
        // stays whole.
        const size_t common = query.rfind("&hwdeviceid=");
        if (common != std::string::npos) query.erase(common);
        // Back on the root page, the next order is made from the same scene as this one, so a
        // scene text taken once holds for a whole test. The director changes scenes on a later
        // frame, hence the frames.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
        return query;
    }
};

TEST_F(OrderRequests, QrWalletAndAlipayPagesOrderTheChargepointOrTheAmount) {
    struct Case {
        const char* what;
        ptc::chargepoint_entity point;
        const char* amount;  // null: opened for the charge point
        std::string wallet;  // QQ wallet and WeChat pay
        std::string alipay;  // Alipay's order names no account
    };
    // A chargepoint_id of -1 gives way to the id, so -1 with id 7 is ordered as 7. An rmb of 0
    // leaves the price out, while an empty amount still sends the key, as "price=". A coupon of 3
    // and a friend of 9 are sent; a coupon of 0 and a friend of -1 are not.
    const Case cases[] = {
        {"12 at 3000", point(12, -2, 3000), nullptr, "price=30.00&account_id=10001&chargepoint_id=12",
         "price=30.00&chargepoint_id=12"},
        {"-1 with id 7, rmb 0", point(-1, 7, 0), nullptr, "account_id=10001&chargepoint_id=7", "chargepoint_id=7"},
        {"-1 with id 7, rmb 1990", point(-1, 7, 1990), nullptr, "price=19.90&account_id=10001&chargepoint_id=7",
         "price=19.90&chargepoint_id=7"},
        {"an amount", ptc::chargepoint_entity(), "10.00", "price=10.00&account_id=10001", "price=10.00"},
        {"an empty amount", ptc::chargepoint_entity(), "", "price=&account_id=10001", "price="},
        {"coupon and friend", point(12, -2, 1, 3, 9), nullptr,
         "price=0.01&account_id=10001&chargepoint_id=12&user_coupon_id=3&to_account_id=9",
         "price=0.01&chargepoint_id=12&user_coupon_id=3&to_account_id=9"},
        {"coupon 0, friend -1", point(12, -2, 1, 0, -1), nullptr, "price=0.01&account_id=10001&chargepoint_id=12",
         "price=0.01&chargepoint_id=12"},
    };
    // Taken before a page is opened, because the order carries the scene that was on screen when
    // the page asked.
    const std::string tail = "&odditional_info=" + scene() + "&is_phone=0";
    for (const Case& c : cases) {
        // Turns a page's create function into the action sentBy runs. The create argument is
        // generic because it gets either a string or a charge point, and it is captured by copy
        // since it is a parameter of this lambda, gone when the returned one runs. The empty
        // amount is not null, so it takes the string branch.
        const auto opened = [&](auto create) {
            return [&, create] { open(c.amount ? create(std::string(c.amount)) : create(c.point)); };
        };
        EXPECT_EQ(sentBy(opened([](auto what) { return QQPayRechargeScene::create(what, ""); }), "get_pay_qrcode"),
                  std::string("m=QPay&a=get_pay_qrcode&") + kKeys + "&" + c.wallet + tail)
            << c.what;
        EXPECT_EQ(sentBy(opened([](auto what) { return WeiXinRechargeScene::create(what, ""); }), "get_pay_qrcode"),
                  std::string("m=WxPay&a=get_pay_qrcode&") + kKeys + "&" + c.wallet + tail)
            << c.what;
        EXPECT_EQ(sentBy(opened([](auto what) { return AliPayRechargeScene::create(what, ""); }),
                         "get_alipay_json_v2"),
                  std::string("m=payment&a=get_alipay_json_v2&") + kKeys + "&" + c.alipay + tail)
            << c.what;
    }
}

// This order carries neither the scene nor is_phone. As on the QR pages a price of 0 is left out,
// but the currency key is sent even when it is empty.
TEST_F(OrderRequests, PayPalPageOrdersInItsCurrencyWithTheAccount) {
    const std::string head = std::string("m=PayPal&a=create_sdk_and_web_orders&") + kKeys + "&account_id=10001";
    EXPECT_EQ(sentBy([&] { open(PayPalRechargeScene::create(point(5, -2, 990), "USD", "")); },
                     "create_sdk_and_web_orders"),
              head + "&chargepoint_id=5&price=9.90&get_web_order=1&currency=USD");
    EXPECT_EQ(sentBy([&] { open(PayPalRechargeScene::create("4.20", "USD", "")); }, "create_sdk_and_web_orders"),
              head + "&price=4.20&get_web_order=1&currency=USD");
    EXPECT_EQ(sentBy([&] { open(PayPalRechargeScene::create(point(-1, 7, 0, 2, 9), "", "")); },
                     "create_sdk_and_web_orders"),
              head + "&chargepoint_id=7&user_coupon_id=2&to_account_id=9&get_web_order=1&currency=");
}

TEST_F(OrderRequests, PartnerPageOrdersForTheChannelAndKeepsItsPriceText) {
    useChannel("tv_pindrel_2");
    const std::string s = scene();
    const std::string head = std::string("m=payment&a=get_order_data&") + kKeys + "&account_id=10001&pay_channel=tv_pindrel_2";
    ChannelRechargeScene* page = nullptr;
    // sentBy pops the page before it returns, so the page is retained here to be still alive when
    // its price text is read, and released after that.
    EXPECT_EQ(sentBy([&] { page = open(ChannelRechargeScene::create(point(5, -2, 990))); page->retain(); },
                     "get_order_data"),
              head + "&chargepoint_id=5&price=9.90&odditional_info=" + s);
    EXPECT_EQ(page->getPriceText(), "9.90");
    page->release();
    EXPECT_EQ(sentBy([&] { open(ChannelRechargeScene::create(point(5, -2, 0, 7))); }, "get_order_data"),
              head + "&chargepoint_id=5&user_coupon_id=7&odditional_info=" + s);
    // The second argument is no part of the order: only the amount reaches the query.
    EXPECT_EQ(sentBy([&] { open(ChannelRechargeScene::create("12.00", "600金币")); }, "get_order_data"),
              head + "&price=12.00&odditional_info=" + s);
}

// No page is opened and no price or charge point is sent; the item's code is what names the
// purchase.
TEST_F(OrderRequests, GooglePlayOrdersByTheItemsCodeAlone) {
    useChannel("zerva_googleplay");
    const std::string s = scene();
    EXPECT_EQ(sentBy([] { GooglePayHelper::requestOrder("gold_600"); }, "get_order_data"),
              std::string("m=payment&a=get_order_data&") + kKeys +
                  "&account_id=10001&pay_channel=zerva_googleplay&code=gold_600&odditional_info=" + s);
}

// Nothing is sent here: the query is read from the URL of the request that was built. The amount
// comes from the payment method, so 19.99 is ordered although the charge point says 600
// hundredths. PayPal's order names id 7, the others pass a set chargepoint_id of -1 on as it is,
// and an unset one leaves the key out. The friend, 9, is in none of them.
TEST_F(OrderRequests, InGameOrdersCarryTheMethodsAmountAndNoPageOfTheirOwn) {
    // 19.99 is 1998.999... hundredths as a double: the price must still read 19.99.
    const ptc::chargepoint_entity byId = point(-1, 7, 600, 3, 9);
    const ptc::chargepoint_entity noChargepointId = point(-2, 7, 600, 0);
    const std::string head = std::string("&") + kKeys;
    EXPECT_EQ(webapi_test::queryOf(GameChannelOrder::paypalOrder(byId, method("paypal", 19.99, "USD")).url()),
              "m=PayPal&a=create_sdk_and_web_orders" + head +
                  "&account_id=10001&chargepoint_id=7&price=19.99&user_coupon_id=3&get_web_order=1&currency=USD");
    EXPECT_EQ(webapi_test::queryOf(GameChannelOrder::qqWalletOrder(byId, method("qqpay", 19.99, "CNY")).url()),
              "m=QPay&a=get_pay_qrcode" + head + "&price=19.99&account_id=10001&chargepoint_id=-1&user_coupon_id=3");
    EXPECT_EQ(webapi_test::queryOf(GameChannelOrder::wechatOrder(noChargepointId, method("wxpay", 0.5, "CNY")).url()),
              "m=WxPay&a=get_pay_qrcode" + head + "&price=0.50&account_id=10001");
    EXPECT_EQ(webapi_test::queryOf(GameChannelOrder::alipayOrder(byId, method("alipay", 30, "CNY")).url()),
              "m=payment&a=get_alipay_json_v2" + head + "&price=30.00&chargepoint_id=-1&user_coupon_id=3");
    // The two amounts miss on opposite sides as doubles: 19.99 times 100 falls just below 1999 and
    // 0.07 times 100 just above 7. Cutting off would give 1998 for the first and rounding up would
    // give 8 for the second, so only rounding to the nearest passes both.
    EXPECT_EQ(GameChannelOrder::pricedChargepoint(byId, method("alipay", 19.99, "CNY")).rmb(), 1999);
    EXPECT_EQ(GameChannelOrder::pricedChargepoint(byId, method("alipay", 0.07, "CNY")).rmb(), 7);
}

}  // namespace
