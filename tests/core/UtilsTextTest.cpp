/*
 * Checks the text, date, colour and number helpers against fixed expectations. The suite loads one
 * small string table into the LanguageManager singleton and fixes the time zone once, before its
 * first test; the tests only read both, so their order does not matter. Expected Chinese texts
 * come from that table, so a change to an entry must be followed in the cases that quote it.
 */
#include "core/LanguageManager.h"
#include "core/Utils.h"

#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// bad_pattern_lab and store_lab are there to be refused: one wants a text before a number, the
// other holds the conversion that writes to memory.
const char kTable[] = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="hour_lab">%d小时</string>
  <string name="minute_lab">%d分钟</string>
  <string name="second_lab">%d秒</string>
  <string name="gamevideo_cover_md_lab">%d月%d日</string>
  <string name="bad_pattern_lab">%s of %d</string>
  <string name="store_lab">%n</string>
  <string name="userinfo_notassign">未设置</string>
  <string name="common_constellation_shuiping">水瓶座</string>
  <string name="common_constellation_shuangyu">双鱼座</string>
  <string name="common_constellation_baiyang">白羊座</string>
  <string name="common_constellation_jinniu">金牛座</string>
  <string name="common_constellation_shuangzi">双子座</string>
  <string name="common_constellation_juxie">巨蟹座</string>
  <string name="common_constellation_shizi">狮子座</string>
  <string name="common_constellation_chunv">处女座</string>
  <string name="common_constellation_tiancheng">天秤座</string>
  <string name="common_constellation_tianxie">天蝎座</string>
  <string name="common_constellation_sheshou">射手座</string>
  <string name="common_constellation_mojie">摩羯座</string>
</resources>)";

class UtilsText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Dates are checked in a fixed zone so the expectations hold anywhere.
        setenv("TZ", "CST-8", 1);
        // Makes the C library take up the new TZ. POSIX counts the offset westward, so "CST-8"
        // lies eight hours east of Greenwich.
        tzset();
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(kTable));
    }
    static void TearDownTestSuite() { LanguageManager::destroyInstance(); }
};

// The full result would have 5002 characters. It is cut without an error to one below the limit,
// and the "-7" at the end is lost.
TEST_F(UtilsText, FormatIsCutAtItsLimit) {
    const std::string longText(5000, 'x');
    const std::string out = Utils::format("%s-%d", longText.c_str(), 7);
    EXPECT_EQ(out.size(), Utils::kFormatLimit - 1);
    EXPECT_EQ(Utils::format("%s(%d)", "msg", -3), "msg(-3)");
}

// The kinds of the arguments must fit, not just their number. An int handed to %s would be read as
// a pointer, so the key is returned instead of formatting.
TEST_F(UtilsText, LocalizedPatternsFallBackToTheKeyWhenArgumentsDoNotFit) {
    EXPECT_EQ(Utils::formatLocalized("hour_lab", 3), "3小时");
    // The translation wants a text first; the caller passes two ints.
    EXPECT_EQ(Utils::formatLocalized("bad_pattern_lab", 1, 2), "bad_pattern_lab");
    EXPECT_EQ(Utils::formatLocalized("bad_pattern_lab", std::string("a"), 2), "a of 2");
    EXPECT_EQ(Utils::formatLocalized("hour_lab"), "hour_lab");           // too few arguments
    EXPECT_EQ(Utils::formatLocalized("hour_lab", 1, 2), "hour_lab");     // too many
    EXPECT_EQ(Utils::formatLocalized("store_lab", 1), "store_lab");      // never writes through %n
    EXPECT_EQ(Utils::formatLocalized("missing_lab", 1), "missing_lab");
}

TEST_F(UtilsText, PatternCheckKnowsTheConversions) {
    using K = Utils::FormatArg;
    const K intText[] = {K::Int, K::Text};
    // Flags, width and precision do not matter to the check, and "%%" takes no argument.
    EXPECT_TRUE(Utils::patternAccepts("%05d %-10s %%", intText, 2));
    // The star takes an int of its own, so this pattern needs three arguments and not two.
    EXPECT_FALSE(Utils::patternAccepts("%*d %s", intText, 2));
    // Numbered arguments are refused even where, as here, their order would fit.
    EXPECT_FALSE(Utils::patternAccepts("%1$d %2$s", intText, 2));
    const K wide[] = {K::LongLong, K::Double};
    EXPECT_TRUE(Utils::patternAccepts("%lld %.2f", wide, 2));
    // A long long must be read with %lld; plain %d would take it as an int.
    EXPECT_FALSE(Utils::patternAccepts("%d %.2f", wide, 2));
    // wide + 1 passes the Double alone, and %Lf expects a long double.
    EXPECT_FALSE(Utils::patternAccepts("%Lf", wide + 1, 1));
}

TEST_F(UtilsText, MissingKeyYieldsTheKeyItself) {
    EXPECT_EQ(Utils::getString("no_such_key"), "no_such_key");
    EXPECT_EQ(Utils::getString("second_lab"), "%d秒");
}

TEST_F(UtilsText, SplitAppendsNonEmptyPieces) {
    std::vector<std::string> out = {"old"};
    // The result is the size of the whole vector, not the number of pieces added: "old" plus "a"
    // and "b" makes 3.
    EXPECT_EQ(Utils::split("a,,b,", ",", out), 3);
    EXPECT_EQ(out, (std::vector<std::string>{"old", "a", "b"}));
    out.clear();
    // Each character of the separator splits by itself. Taken as one string, ", " would give only
    // "x" and "y,z"; here comma and space both cut, and the empty pieces between them are dropped.
    EXPECT_EQ(Utils::split("x, y,z", ", ", out), 3);
    // Empty input adds nothing, and the 3 is what the line above left in the vector.
    EXPECT_EQ(Utils::split("", ",", out), 3);
}

// The limit applies to the kept text and the dots come on top, so "abcde" cut at 4 ends up longer
// than it was. Two Chinese characters count as 2, though they take six bytes in UTF-8.
TEST_F(UtilsText, TruncateCountsUtf16Units) {
    EXPECT_EQ(Utils::truncateWithEllipsis("abcde", 5), "abcde");
    EXPECT_EQ(Utils::truncateWithEllipsis("abcde", 4), "abcd...");
    EXPECT_EQ(Utils::truncateWithEllipsis("中文字符串", 2), "中文...");
    EXPECT_EQ(Utils::chooseNotEmpty("a", ""), "a");
    // The second text wins whenever it is not empty; the first is the fallback.
    EXPECT_EQ(Utils::chooseNotEmpty("a", "b"), "b");
}

// Smaller units are dropped, not rounded: 3599 seconds are 59 minutes, and 7505 seconds (2 h 5 min
// 5 s) show as 2 hours.
TEST_F(UtilsText, DurationUsesTheLargestUnitOnly) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "0秒"}, {59, "59秒"}, {60, "1分钟"}, {3599, "59分钟"}, {3600, "1小时"}, {7505, "2小时"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::formatDuration(c.seconds), c.text) << c.seconds;
    }
}

// 7505 seconds are 125 full minutes and 5 seconds, so the minutes may grow to three digits.
TEST_F(UtilsText, MinutesSecondsDoesNotWrapHours) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{5, "00:05"}, {65, "01:05"}, {600, "10:00"}, {7505, "125:05"}, {59, "00:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::formatMinutesSeconds(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(UtilsText, DatesUseLocalTime) {
    const int32_t t = 1527037500; // 2018-05-23 09:05 in UTC+8
    EXPECT_EQ(Utils::formatTime(t), "09:05");
    EXPECT_EQ(Utils::formatMonthDayTime(t), "05-23 09:05");
    EXPECT_EQ(Utils::formatDate(t), "2018-05-23");
    EXPECT_EQ(Utils::formatDateTime(t), "2018-05-23 09:05");
    EXPECT_EQ(Utils::formatYear(t), "2018");
    EXPECT_EQ(Utils::formatMonthDay(t), "5月23日");
    // One second before the epoch is already 07:59:59 on 1 January 1970 in this zone, hence not a
    // date in 1969.
    EXPECT_EQ(Utils::formatDate(-1), "1970-01-01");
}

// The cases sit on both sides of a change of sign, such as 1-21 and 1-22 or 9-23 and 9-24. A year
// of 1899, a month of 13, a day of 0 or text without a date give the "not set" entry, but an empty
// birthday gives empty text.
TEST_F(UtilsText, ZodiacBoundaries) {
    struct Case {
        const char* birthday;
        const char* sign;
    } cases[] = {
        {"1990-3-21", "白羊座"},  {"1990-3-20", "双鱼座"}, {"1990-12-25", "摩羯座"}, {"1990-1-21", "摩羯座"},
        {"1990-1-22", "水瓶座"},  {"1990-2-19", "水瓶座"}, {"1990-2-20", "双鱼座"}, {"1990-8-24", "处女座"},
        {"1990-9-23", "处女座"},  {"1990-9-24", "天秤座"}, {"1990-9-25", "天秤座"}, {"1990-10-24", "天蝎座"},
        {"1990-12-21", "射手座"}, {"1990-12-22", "摩羯座"}, {"1899-5-5", "未设置"},  {"no date", "未设置"},
        {"1990-13-1", "未设置"},  {"1990-2-0", "未设置"},  {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::getConstellation(c.birthday), c.sign) << c.birthday;
    }
}

TEST_F(UtilsText, HexAndAddresses) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(Utils::toHexString(bytes, 3, ":"), "00:AB:7F");
    EXPECT_EQ(Utils::toHexString(bytes, 0, ":"), "");
    EXPECT_FALSE(Utils::isIPv4Address("10.0.0.256"));
    EXPECT_FALSE(Utils::isIPv4Address("10.0.0"));
    EXPECT_FALSE(Utils::isIPv4Address("a.b.c.d"));
    EXPECT_TRUE(Utils::isIPv4Address("10..0.0.1"));
    EXPECT_TRUE(Utils::isIPv4Address("192.168.1.2"));
    char out[40];
    Utils::toIPv4MappedIPv6("192.168.1.2", out, sizeof(out));
    // 192.168 is c0 a8 in hexadecimal and 1.2 is 01 02, which make the last two groups.
    EXPECT_STREQ(out, "0:0:0:0:0:ffff:c0a8:0102");
    // Text that is no IPv4 address is copied through unchanged.
    Utils::toIPv4MappedIPv6("example.org", out, sizeof(out));
    EXPECT_STREQ(out, "example.org");
    char small[8];
    Utils::toIPv4MappedIPv6("a-very-long-host-name", small, sizeof(small));
    // Eight bytes hold seven characters and the terminating zero.
    EXPECT_STREQ(small, "a-very-");
}

// The lower bound of a level belongs to it: 10240 is level 1 and 10239 level 2, 1024 is level 3
// and 1023 level 4.
TEST_F(UtilsText, SpeedLevels) {
    const int bandwidth[] = {10240, 10239, 5120, 1024, 1023};
    const int level[] = {1, 2, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Utils::getSpeedLevel(bandwidth[i]), level[i]) << bandwidth[i];
    }
}

// Anything but six hexadecimal digits, of either case, yields white. Both ends of the random range
// are included, so equal ends leave a single possible value.
TEST_F(UtilsText, ColoursAndRandomNumbers) {
    const auto white = cocos2d::Color3B(255, 255, 255);
    EXPECT_EQ(Utils::parseColor3B(""), white);
    EXPECT_EQ(Utils::parseColor3B("12ab9F"), cocos2d::Color3B(0x12, 0xAB, 0x9F));
    EXPECT_EQ(Utils::parseColor3B("12ab"), white);
    EXPECT_EQ(Utils::parseColor3B("zz0000"), white);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Utils::randomInt(3, 3), 3);
        const int value = Utils::randomInt(-2, 2);
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
    }
}

TEST_F(UtilsText, FitToWidthDropsCharactersUntilTheTextFits) {
    cocos2d::testing::FramePump pump;
    const float wide = Utils::getTextWidth("abcdef", 24);
    const float narrow = Utils::getTextWidth("abc", 24);
    ASSERT_GT(wide, narrow);
    // A text exactly as wide as the limit still fits.
    EXPECT_EQ(Utils::fitTextToWidth("abcdef", 24, narrow), "abc");
    EXPECT_EQ(Utils::fitTextToWidth("abcdef", 24, wide), "abcdef");
    // No text fits a negative width, so the loop of dropping characters must end at empty text.
    EXPECT_EQ(Utils::fitTextToWidth("abcdef", 24, -1.0f), "");
    // Characters of several bytes are dropped whole and never cut in the middle.
    EXPECT_EQ(Utils::fitTextToWidth("中文字符", 24, Utils::getTextWidth("中文", 24)), "中文");
}

} // namespace
