/*
 * Sets the process-wide channel name and compares every channel predicate with a table row, then
 * runs the input checks over pairs of text and expected result. The channel is shared state, so
 * each row has to apply its own name before it asks.
 */
#include "core/Global.h"
#include "core/Utils.h"

#include <gtest/gtest.h>

namespace {

// Starts from a default VersionInfo, so nothing but the channel name differs between the cases.
void useChannel(const std::string& name) {
    Global::VersionInfo info;
    info.channelName = name;
    Global::applyVersionInfo(info);
}

struct ChannelCase {
    const char* channel;
    // The order of these flags is the column order of kChannels. In each row partnerOrEnglish is
    // the OR of english and partner.
    bool tvBox, partnerPay, english, partner, partnerOrEnglish, brotv, console;
};

// "xpindrel2" and "googleplay_zervaen" carry extra text around the name, which a test for equality
// would refuse. "brotv" is no TV box although "durtv" is, so ending in "tv" is not enough.
const ChannelCase kChannels[] = {
    {"pindrel", true, true, false, false, false, false, false},
    {"xpindrel2", true, true, false, false, false, false, false},
    {"zervaen", false, false, true, false, true, false, false},
    {"googleplay_zervaen", false, false, true, false, true, false, false},
    {"saltero", true, false, false, true, true, false, false},
    {"brotv", false, false, false, false, false, true, false},
    {"zervaxbox", false, false, false, false, false, false, true},
    {"zervaps", false, false, false, false, false, false, true},
    {"kalvento", false, true, false, false, false, false, false},
    {"durtv", true, false, false, false, false, false, false},
    {"official", false, false, false, false, false, false, false},
    {"", false, false, false, false, false, false, false},
};

TEST(UtilsChannel, TestsAreSubstringTests) {
    for (const auto& c : kChannels) {
        useChannel(c.channel);
        EXPECT_EQ(Utils::isTvBoxChannel(), c.tvBox) << c.channel;
        EXPECT_EQ(Utils::isPartnerPayChannel(), c.partnerPay) << c.channel;
        EXPECT_EQ(Utils::isEnglishChannel(), c.english) << c.channel;
        EXPECT_EQ(Utils::isPartnerChannel(), c.partner) << c.channel;
        EXPECT_EQ(Utils::isPartnerOrEnglishChannel(), c.partnerOrEnglish) << c.channel;
        EXPECT_EQ(Utils::isBrotvChannel(), c.brotv) << c.channel;
        EXPECT_EQ(Utils::isConsoleChannel(), c.console) << c.channel;
    }
    // Leaves no channel set for tests that run later in the same process.
    useChannel("");
}

// The whole text must match, so a space at either end fails. The domain needs a dot with something
// behind it: "ab@cd" and "name@host." both fail.
TEST(UtilsInput, EmailCheck) {
    const std::pair<const char*, bool> cases[] = {
        {"a.b@c.d", true},        {"john_doe@mail.example.com", true}, {"a@b", false},
        {"ab@cd", false},         {"name@host", false},                 {"name@host.com ", false},
        {" name@host.com", false}, {"name@@host.com", false},           {"n@h.c", true},
        {"name@host.", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Utils::isEmail(text), expected) << text;
    }
}

// Eleven digits are needed and the third depends on the second: 145 passes but 146 does not, 199
// passes but 197 does not.
TEST(UtilsInput, MobileNumberCheck) {
    const std::pair<const char*, bool> cases[] = {
        {"13812345678", true},  {"16612345678", true},   {"12812345678", false}, {"1381234567", false},
        {"138123456789", false}, {"14512345678", true},  {"14612345678", false}, {"19912345678", true},
        {"19712345678", false}, {"1381234567a", false}, {"17212345678", false}, {"17812345678", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Utils::isMobileNumber(text), expected) << text;
    }
}

// The space is refused although it is ASCII, while '~', the last printable character, is accepted.
// Empty text fails too.
TEST(UtilsInput, PrintableAsciiCheck) {
    EXPECT_FALSE(Utils::isPrintableAscii(""));
    EXPECT_FALSE(Utils::isPrintableAscii("pass word"));
    EXPECT_FALSE(Utils::isPrintableAscii("密码abc"));
    EXPECT_FALSE(Utils::isPrintableAscii("tab\there"));
    EXPECT_TRUE(Utils::isPrintableAscii("Abc123!@#~"));
}

} // namespace
