// What the purchase routine, the recharge scenes and the speed test put into
// their calls: the ids, prices, coupons and gifts of a charge point, the
// result codes the purchase callers tell apart, and the speed report with the
// result it keeps.
#include "api/catalogue/ChargepointPurchase.h"
#include "testing/Patience.h"
#include "api/catalogue/PayOrderRequest.h"
#include "api/catalogue/RegionSpeedReport.h"

#include "api_support/WebApiTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/MyUser.h"

namespace {

using namespace webapi_test;
using ptc::ChargepointPurchase;
using ptc::PayOrderRequest;

constexpr char kSceneInfo[] = "%7B%22scene%22%3A%22RechargeScene%22%7D%0A";

ptc::chargepoint_entity point(int chargepointId, int id, int rmb = -1) {
    ptc::chargepoint_entity p;
    p.set_chargepoint_id(chargepointId);
    p.set_id(id);
    if (rmb >= 0) p.set_rmb(rmb);
    return p;
}

class CallFill : public SignedInWebApiFixture {
protected:
    void SetUp() override {
        SignedInWebApiFixture::SetUp();
        Global::setSceneName("RechargeScene");
        MyUser::setAccountId(77);
    }
};

// ---------------------------------------------------------------- pay orders

TEST_F(CallFill, PayOrdersCarryPriceIdCouponFriendSceneAndPhoneFlag) {
    struct Case {
        const char* what;
        std::function<std::string()> url;
        std::string query;
    };
    const std::string st = "&deviceid=dev-1&logintoken=tok-1";
    const std::string tail = std::string("&odditional_info=") + kSceneInfo + "&is_phone=0";
    ptc::chargepoint_entity gift = point(12, 3, 1990);
    gift.set_user_coupon_id(4);
    gift.set_to_account_id(99);
    ptc::chargepoint_entity noCoupon = point(12, 3, 1990);
    noCoupon.set_user_coupon_id(0);
    noCoupon.set_to_account_id(-1);
    const Case cases[] = {
        {"price in yuan", [] { return PayOrderRequest::qqWallet(point(7, 1, 1990), "").url(); },
         "m=QPay&a=get_pay_qrcode" + st + "&price=19.90&account_id=77&chargepoint_id=7" + tail},
        {"id when chargepoint_id is 0", [] { return PayOrderRequest::wechat(point(0, 12, 5), "").url(); },
         "m=WxPay&a=get_pay_qrcode" + st + "&price=0.05&account_id=77&chargepoint_id=12" + tail},
        {"scene amount without ids", [] { return PayOrderRequest::alipay(point(0, -1, 1000), "30.00").url(); },
         "m=payment&a=get_alipay_json_v2" + st + "&price=30.00" + tail},
        {"no price for rmb 0", [] { return PayOrderRequest::wechat(point(5, 1, 0), "9.00").url(); },
         "m=WxPay&a=get_pay_qrcode" + st + "&account_id=77&chargepoint_id=5" + tail},
        {"coupon and friend", [gift] { return PayOrderRequest::qqWallet(gift, "").url(); },
         "m=QPay&a=get_pay_qrcode" + st + "&price=19.90&account_id=77&chargepoint_id=12&user_coupon_id=4"
         "&to_account_id=99" + tail},
        {"coupon 0 and friend -1 stay out", [noCoupon] { return PayOrderRequest::alipay(noCoupon, "").url(); },
         "m=payment&a=get_alipay_json_v2" + st + "&price=19.90&chargepoint_id=12" + tail},
    };
    for (const Case& c : cases) EXPECT_EQ(base() + c.query, c.url()) << c.what;

    EXPECT_EQ("10.00", PayOrderRequest::priceText(1000));
    EXPECT_EQ("0.05", PayOrderRequest::priceText(5));
    EXPECT_EQ("1234567.89", PayOrderRequest::priceText(123456789));
}

// ---------------------------------------------------------------- purchase

TEST_F(CallFill, PurchasesNameTheirChargepointCurrencyCouponAndFriend) {
    using Currency = ChargepointPurchase::Currency;
    const std::string head = "m=money&a=purchase&deviceid=dev-1&logintoken=tok-1";
    const std::string scene = std::string("&odditional_info=") + kSceneInfo;

    ptc::chargepoint_entity byId = point(0, 7);
    byId.set_user_coupon_id(-1);
    ptc::chargepoint_entity withCoupon = point(12, 7);
    withCoupon.set_user_coupon_id(4);
    ptc::chargepoint_entity minusOne = point(-1, 7);
    minusOne.set_user_coupon_id(0);

    ptc::chargepoint_entity vip = point(61, 5);
    vip.set_gold(300);
    vip.set_less_gold(250);
    auto& offers = vip.mutable_coupon();
    offers.resize(2);
    offers[0].set_gold(300);
    offers[0].set_user_coupon_id(8);
    offers[1].set_gold(250);
    offers[1].set_user_coupon_id(9);
    ptc::chargepoint_entity vipFull = vip;
    vipFull.set_less_gold(0);
    ptc::chargepoint_entity vipNoOffer = vip;
    vipNoOffer.set_less_gold(100);
    ptc::chargepoint_entity vipNoId = point(0, 5);

    std::vector<ptc::chargepoint_entity> trials = {point(11, 1), point(12, 2), point(13, 3)};
    trials[0].set_gold(0);
    trials[1].set_gold(50);
    trials[2].set_gold(80);
    std::vector<ptc::chargepoint_entity> freeOnly = {point(11, 1)};
    freeOnly[0].set_gold(0);

    struct Case {
        const char* what;
        ptc::purchase_chargepoint::request request;
        std::string keys;
    };
    const Case cases[] = {
        {"bought by id", ChargepointPurchase::forPurchase(byId, Currency::Gold), "&chargepointid=7&money=gold"},
        {"coin with coupon", ChargepointPurchase::forPurchase(withCoupon, Currency::Coin),
         "&chargepointid=12&money=coin&user_coupon_id=4"},
        {"chargepoint_id -1", ChargepointPurchase::forPurchase(minusOne, Currency::Gold), "&chargepointid=7&money=gold"},
        {"VIP with the reduced price's coupon", ChargepointPurchase::forVipPeriod(vip),
         "&chargepointid=61&money=gold&user_coupon_id=9"},
        {"VIP at full price", ChargepointPurchase::forVipPeriod(vipFull), "&chargepointid=61&money=gold&user_coupon_id=8"},
        {"VIP without a matching offer", ChargepointPurchase::forVipPeriod(vipNoOffer), "&chargepointid=61&money=gold"},
        {"VIP always by chargepoint_id", ChargepointPurchase::forVipPeriod(vipNoId), "&chargepointid=0&money=gold"},
        {"trial for a friend", ChargepointPurchase::forFriendTrial(trials, 99),
         "&chargepointid=12&money=gold&buy_type=try&to_account_id=99"},
        {"trial of the first when none costs gold", ChargepointPurchase::forFriendTrial(freeOnly, 99),
         "&chargepointid=11&money=gold&buy_type=try&to_account_id=99"},
        {"gift", ChargepointPurchase::forGift(point(12, 3), 99), "&chargepointid=12&money=gold&to_account_id=99"},
    };
    for (const Case& c : cases) EXPECT_EQ(base() + head + c.keys + scene, c.request.url()) << c.what;
}

TEST(ChargepointPurchaseAnswer, ResultCodesSuccessCopyStatisticsAndCoupons) {
    using Outcome = ChargepointPurchase::Outcome;
    const std::pair<int, Outcome> codes[] = {
        {0, Outcome::Bought}, {-108, Outcome::BalanceTooLow}, {100000003, Outcome::NeedsVip},
        {-600, Outcome::GameNeedsVip}, {-121, Outcome::GameNeedsVip}, {-120, Outcome::GameNeedsVip},
        {-1024, Outcome::LoginExpired}, {-1, Outcome::Refused}, {100000005, Outcome::Refused},
    };
    for (const auto& [ret, outcome] : codes) EXPECT_EQ(outcome, ChargepointPurchase::outcomeOf(ret)) << ret;

    ptc::chargepoint_entity bought = point(12, 3);
    bought.set_name("VIP 30");
    ptc::purchase_chargepoint::response answer;
    ASSERT_TRUE(answer.parse(R"({"ret":0,"account":{"vip_valid_time":1800000000,"svip_valid_time":1700000000}})"));
    const ptc::chargepoint_entity copy = ChargepointPurchase::boughtChargepoint(bought, answer);
    EXPECT_EQ(1800000000, copy.vip_valid_time());
    EXPECT_EQ(1700000000, copy.svip_valid_time());
    EXPECT_EQ("VIP 30", copy.name());
    EXPECT_FALSE(bought.has_vip_valid_time());

    ptc::purchase_chargepoint::response bare;
    ASSERT_TRUE(bare.parse(R"({"ret":0})"));
    const ptc::chargepoint_entity withoutAccount = ChargepointPurchase::boughtChargepoint(bought, bare);
    EXPECT_EQ(-1, withoutAccount.vip_valid_time());
    EXPECT_EQ(-1, withoutAccount.svip_valid_time());

    EXPECT_EQ("Gold-ChargepointID=12", ChargepointPurchase::statisticsText(bought, ChargepointPurchase::Currency::Gold, false));
    EXPECT_EQ("Coin-ChargepointID=12", ChargepointPurchase::statisticsText(bought, ChargepointPurchase::Currency::Coin, false));
    EXPECT_EQ("Gold-ChargepointID=12-IsGift",
              ChargepointPurchase::statisticsText(bought, ChargepointPurchase::Currency::Gold, true));

    EXPECT_EQ(nullptr, ChargepointPurchase::gainedCoupons(bare));
    ptc::purchase_chargepoint::response noCoupons;
    ASSERT_TRUE(noCoupons.parse(R"({"ret":0,"content":{"gain_coupon":{"title":"t","coupon":[]}}})"));
    EXPECT_EQ(nullptr, ChargepointPurchase::gainedCoupons(noCoupons));
    ptc::purchase_chargepoint::response coupons;
    ASSERT_TRUE(coupons.parse(R"({"ret":0,"content":{"gain_coupon":{"title":"t","coupon":[{"id":1}]}}})"));
    ASSERT_NE(nullptr, ChargepointPurchase::gainedCoupons(coupons));
    EXPECT_EQ("t", ChargepointPurchase::gainedCoupons(coupons)->title());
}

// ---------------------------------------------------------------- speed report

ptc::Region region(int id) {
    ptc::Region r;
    r.set_id(id);
    r.set_speed_test_addr("10.0.0." + std::to_string(id));
    r.set_speed_test_ws_port("8081");
    return r;
}

TEST_F(CallFill, SpeedReportGoesWithoutTokenAndTheDebugBandwidthOnlyInTheReport) {
    const ptc::RegionSpeedReport::Network empty;
    EXPECT_EQ(base() + "m=Anony&a=report&deviceid=dev-1&region_id=3&kbps=-1&ping=25&stsip=10.0.0.3&stsport=8081"
                       "&type=nettest&province_id=&isp_id=",
              ptc::RegionSpeedReport::request(region(3), 25, -1, empty, 0).url());
    EXPECT_EQ(base() + "m=Anony&a=report&deviceid=dev-1&region_id=3&kbps=5000&ping=25&stsip=10.0.0.3&stsport=8081"
                       "&type=nettest&province_id=11&isp_id=2",
              ptc::RegionSpeedReport::request(region(3), 25, 900, {"11", "2"}, 5000).url());

    UserProfile::getInstance()->setCustomHackTestSpeed(5000);
    std::vector<ptc::Region> list = {region(2), region(3)};
    ptc::Region tested = region(3);
    ptc::RegionSpeedReport::report(tested, 25, 900, empty, &list);
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    EXPECT_EQ("m=Anony&a=report&deviceid=dev-1&region_id=3&kbps=5000&ping=25&stsip=10.0.0.3&stsport=8081"
              "&type=nettest&province_id=&isp_id=" + commonSuffix(),
              api.queries()[0]);
    EXPECT_EQ(900, tested.last_speed_test().kbps());
    EXPECT_EQ(25, tested.last_speed_test().ping());
    EXPECT_EQ(900, list[1].last_speed_test().kbps());
    EXPECT_EQ(25, list[1].last_speed_test().ping());
    EXPECT_FALSE(list[0].has_last_speed_test());
    pump.frames(2);
}

TEST(RegionSpeedStore, KeepsTheResultInTheListsOwnRegionAndWithoutAList) {
    std::vector<ptc::Region> list = {region(2), region(3)};
    ptc::RegionSpeedReport::store(list[0], 40, -1, &list);
    EXPECT_EQ(-1, list[0].last_speed_test().kbps());
    EXPECT_EQ(40, list[0].last_speed_test().ping());
    EXPECT_FALSE(list[1].has_last_speed_test());

    ptc::Region alone = region(9);
    ptc::RegionSpeedReport::store(alone, -3, -3, nullptr);
    EXPECT_EQ(-3, alone.last_speed_test().ping());
}

}  // namespace
