// The price rules the buy-game page and the bundle pages share, as tables:
// the coupon a purchase takes, the prices a confirmation and a recharge
// name, the discounts of package tiles and bundles with their rounding, the
// discount badge per edition and the package description's cleanup.
#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "api_support/WebApiTestSupport.h"
#include "core/Global.h"
#include "core/LanguageManager.h"
#include "purchase/BuyGameRules.h"

namespace {

// Goes through decode instead of setters, so a case can leave a field out or give it as 0. Some of
// the rules below treat the two differently, for example less_gold in the confirmation price.
ptc::chargepoint_entity point(const std::string& json) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(json, value)) << json;
    ptc::chargepoint_entity record;
    record.decode(value);
    return record;
}

// Replaces the whole version info, which is global and stays in force after the test unless
// something resets it, as DiscountLabel does in its TearDown.
void useChannel(const std::string& name) {
    Global::VersionInfo version;
    version.channelName = name;
    Global::applyVersionInfo(version);
}

// pickCoupon returns a comma with the coupon's title for display and writes the coupon's id into
// the record. Two coupons cost 60, and the first in the list, 7, must win over 9. If buy_way is
// anything but the exact word, or no coupon has the reduced price, the text is empty and the id
// stays -1.
TEST(BuyGameRules, CouponPickTakesTheFirstCouponOfTheReducedPriceOnlyForExactlyCoupon) {
    // A member without its enclosing braces, joined into the full object below.
    const std::string coupons =
        R"("coupon":[{"title":"八折券","gold":70,"user_coupon_id":5},{"title":"满减券","gold":60,"user_coupon_id":7},)"
        R"({"title":"又一张","gold":60,"user_coupon_id":9}])";
    struct Case {
        const char* buyWay;
        int lessGold;
        std::string suffix;
        int couponId;
    } cases[] = {
        {"coupon", 60, ",满减券", 7},
        {"coupons", 60, "", -1},  // only begins with the word
        {"Coupon", 60, "", -1},
        {"coupon", 50, "", -1},  // no coupon of that price
        {"gold", 60, "", -1},
    };
    for (const Case& c : cases) {
        ptc::chargepoint_entity p = point(std::string(R"({"gold":80,"buy_way":")") + c.buyWay +
                                          R"(","less_gold":)" + std::to_string(c.lessGold) + "," + coupons + "}");
        // Has to run before the id is read, as this call is what sets it.
        EXPECT_EQ(buy_game::pickCoupon(p), c.suffix) << c.buyWay << " " << c.lessGold;
        EXPECT_EQ(p.user_coupon_id(), c.couponId) << c.buyWay << " " << c.lessGold;
    }
    // A record with no coupon list at all must behave like one without a match.
    ptc::chargepoint_entity none = point(R"({"gold":80,"buy_way":"coupon","less_gold":60})");
    EXPECT_EQ(buy_game::pickCoupon(none), "");
}

// The confirmation price depends on the kind of purchase, the recharge price does not. With gold
// 80, coin 500 and less_gold 60, a coin purchase confirms 500 while the recharge still names 60,
// because it is reckoned in gold.
TEST(BuyGameRules, PricesOfTheConfirmationAndOfTheRecharge) {
    struct Case {
        const char* json;
        int kind;
        int confirmation;
        int lowBalance;
    } cases[] = {
        {R"({"gold":80,"coin":500})", buy_game::kGoldTime, 80, 80},
        {R"({"gold":80,"coin":500,"less_gold":60})", buy_game::kGoldTime, 60, 60},
        // less_gold present but 0: the confirmation names it, a recharge the gold
        {R"({"gold":80,"coin":500,"less_gold":0})", buy_game::kGoldTime, 0, 80},
        {R"({"gold":80,"coin":500,"less_gold":60})", buy_game::kCoinTime, 500, 60},
        {R"({"gold":30,"less_gold":25})", buy_game::kPointCard, 25, 25},
    };
    for (const Case& c : cases) {
        const ptc::chargepoint_entity p = point(c.json);
        EXPECT_EQ(buy_game::confirmationPrice(p, c.kind), c.confirmation) << c.json;
        EXPECT_EQ(buy_game::lowBalancePrice(p), c.lowBalance) << c.json;
    }
}

// The recharge price is worked out first, and a coupon of exactly that price then supplies rmb and
// id. In the second case less_gold 0 falls back to gold 80, where coupon 6 lowers rmb from 800 to
// 750. In the last case an id of 12 already in the record is reset to -1, since no coupon backs
// it.
TEST(BuyGameRules, RechargeChargepointTakesTheCouponOfItsPrice) {
    struct Case {
        const char* json;
        int gold;
        int rmb;
        int couponId;
    } cases[] = {
        {R"({"gold":80,"rmb":800,"less_gold":60,"coupon":[{"gold":70,"rmb":700,"user_coupon_id":3},)"
         R"({"gold":60,"rmb":600,"user_coupon_id":4}]})",
         60, 600, 4},
        {R"({"gold":80,"rmb":800,"less_gold":0,"coupon":[{"gold":80,"rmb":750,"user_coupon_id":6}]})", 80, 750, 6},
        {R"({"gold":80,"rmb":800,"coupon":[{"gold":70,"rmb":700,"user_coupon_id":3}]})", 80, 800, -1},
        {R"({"gold":80,"rmb":800,"user_coupon_id":12})", 80, 800, -1},
    };
    for (const Case& c : cases) {
        const ptc::chargepoint_entity adjusted = buy_game::lowBalanceChargepoint(point(c.json));
        EXPECT_EQ(adjusted.gold(), c.gold) << c.json;
        EXPECT_EQ(adjusted.rmb(), c.rmb) << c.json;
        EXPECT_EQ(adjusted.user_coupon_id(), c.couponId) << c.json;
    }
}

// The discount is the part of the original price that is saved. For 1 of 3 that is 66.67, giving
// 67; for 1 of 8 it is 87.5, and exactly one half is not rounded up. A price above the original,
// an original of 0 and a missing price all give 0, so no negative or full discount appears.
TEST(BuyGameRules, TileDiscountRoundsAFractionAboveOneHalfUp) {
    struct Case {
        const char* json;
        int percent;
    } cases[] = {
        {R"({"gold":75,"origin_gold":100})", 25},  {R"({"gold":2,"origin_gold":3})", 33},
        {R"({"gold":1,"origin_gold":3})", 67},     {R"({"gold":1,"origin_gold":8})", 87},  // 87.5 stays
        {R"({"gold":999,"origin_gold":1000})", 0}, {R"({"gold":100,"origin_gold":100})", 0},
        {R"({"gold":120,"origin_gold":100})", 0},  {R"({"gold":50,"origin_gold":0})", 0},
        {R"({"origin_gold":100})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(buy_game::tileDiscount(point(c.json)), c.percent) << c.json;
}

// Bundles compare raw_gold with origin_gold, where tiles use gold. With an original price of 1000,
// 665 saves 33.5 and gives 33, while 664 saves 33.6 and gives 34. A charge point that has only one
// of the two prices adds nothing, and an empty bundle gives 0.
TEST(BuyGameRules, BundleDiscountIsTheBestOfItsChargepoints) {
    struct Case {
        std::vector<const char*> points;
        int best;
    } cases[] = {
        {{R"({"raw_gold":75,"origin_gold":100})", R"({"raw_gold":60,"origin_gold":80})"}, 25},
        {{R"({"raw_gold":49,"origin_gold":70})"}, 30},
        {{R"({"raw_gold":517,"origin_gold":740})"}, 30},
        {{R"({"raw_gold":667,"origin_gold":1000})"}, 33},
        {{R"({"raw_gold":665,"origin_gold":1000})"}, 33},
        {{R"({"raw_gold":664,"origin_gold":1000})"}, 34},
        // the coin pair of a bundle is not its discount
        {{R"({"raw_gold":100,"origin_gold":100,"raw_coin":10,"origin_coin":100})"}, 0},
        {{R"({"raw_gold":50})", R"({"origin_gold":100})"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ptc::chargepoint_entity> points;
        for (const char* json : c.points) points.push_back(point(json));
        // front() must not be called on an empty vector, hence the separate word for the case
        // without points.
        EXPECT_EQ(buy_game::bestPackDiscount(points), c.best) << (c.points.empty() ? "none" : c.points.front());
    }
}

// The label depends on two pieces of global state, the channel and the loaded texts, so both are
// put back after each test.
class DiscountLabel : public ::testing::Test {
protected:
    void SetUp() override { webapi_test::scratchRoot(); }
    void TearDown() override {
        Global::applyVersionInfo(Global::VersionInfo{});
        LanguageManager::getInstance()->loadFromText("<resources/>");
    }
    // The text goes into the XML as it is, so a pattern must not contain characters such as < or
    // &.
    void pattern(const std::string& text) {
        LanguageManager::getInstance()->loadFromText("<resources><string name=\"game_discount_lab\">" + text +
                                                       "</string></resources>");
    }
};

TEST_F(DiscountLabel, TheDefaultEditionShowsTenthsThePartnerAndEnglishOnesPercent) {
    pattern("%.1f折");
    EXPECT_EQ(buy_game::discountLabel(15), "8.5折");
    EXPECT_EQ(buy_game::discountLabel(25), "7.5折");
    EXPECT_EQ(buy_game::discountLabel(0), "");
    // The partner edition passes an integer, so the pattern changes along with the channel; the
    // doubled sign prints as one.
    pattern("%d%% off");
    useChannel("saltero");  // a partner channel
    EXPECT_EQ(buy_game::discountLabel(15), "85% off");
}

// The default edition formats a number with a decimal fraction. Handing that to %d or %s would be
// undefined in printf-style formatting, so a pattern that does not fit yields the key itself.
TEST_F(DiscountLabel, APatternThatDoesNotTakeTheNumberShowsTheKey) {
    pattern("%d折");  // an integer pattern in the default edition
    EXPECT_EQ(buy_game::discountLabel(15), "game_discount_lab");
    pattern("%s折");
    EXPECT_EQ(buy_game::discountLabel(15), "game_discount_lab");
}

// An opening paragraph tag becomes four spaces, a non-breaking space one, and curly quotes plain
// ones. Closing tags and line breaks vanish without a space, so the text on either side of a break
// runs together as "ab".
TEST(BuyGameRules, DescriptionLosesItsMarkup) {
    EXPECT_EQ(buy_game::cleanDescription("<p>Big&nbsp;&ldquo;sale&rdquo;</p><br />"), "    Big \"sale\"");
    EXPECT_EQ(buy_game::cleanDescription("a<br />b<p>c</p>"), "ab    c");
    EXPECT_EQ(buy_game::cleanDescription(""), "");
}

// A row counts as discounted only when its own price is below its original. With gold and original
// both 80, less_gold 60 is ignored and the row shows 80; with an original of 100 the same 60 is
// shown. A coin row looks at the coin pair alone, so reduced gold does not mark it.
TEST(BuyGameRules, RowsShowTheReducedPriceOfTheirCurrency) {
    struct Case {
        const char* json;
        int kind;
        bool discounted;
        int price;
        int origin;
    } cases[] = {
        {R"({"gold":80,"origin_gold":100,"less_gold":60})", buy_game::kGoldTime, true, 60, 100},
        {R"({"gold":80,"origin_gold":100})", buy_game::kGoldTime, true, 80, 100},
        {R"({"gold":80,"origin_gold":80,"less_gold":60})", buy_game::kGoldTime, false, 80, 80},
        {R"({"gold":80,"origin_gold":100,"coin":500,"origin_coin":500})", buy_game::kCoinTime, false, 500, 500},
        {R"({"coin":400,"origin_coin":500})", buy_game::kCoinTime, true, 400, 500},
    };
    for (const Case& c : cases) {
        const ptc::chargepoint_entity p = point(c.json);
        EXPECT_EQ(buy_game::rowShowsDiscount(p, c.kind), c.discounted) << c.json;
        EXPECT_EQ(buy_game::rowPrice(p, c.kind), c.price) << c.json;
        EXPECT_EQ(buy_game::rowOriginPrice(p, c.kind), c.origin) << c.json;
    }
}

}  // namespace
