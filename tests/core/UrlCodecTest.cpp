/*
 * Pins the percent codec and the URL check to literal inputs and results. The tests share no state
 * and can run in any order.
 */
#include "core/UrlCodec.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(UrlCodec, PercentEncodingWritesSpaceAsPercent20) {
    EXPECT_EQ(UrlCodec::urlEncode("a b&c"), "a%20b%26c");
    EXPECT_EQ(UrlCodec::urlEncode("AZaz09-_.~"), "AZaz09-_.~");
    EXPECT_EQ(UrlCodec::urlEncode("+/=?"), "%2B%2F%3D%3F");
}

TEST(UrlCodec, FormEncodingWritesSpaceAsPlus) {
    EXPECT_EQ(UrlCodec::urlEncodeForm("a b&c"), "a+b%26c");
    EXPECT_EQ(UrlCodec::urlEncodeForm("{\"k\":1}"), "%7B%22k%22%3A1%7D");
}

// One character of three UTF-8 bytes, E4 B8 AD, gives three groups, and decoding joins them again.
TEST(UrlCodec, MultiByteCharactersBecomeOneGroupPerByte) {
    const std::string zhong = "\xE4\xB8\xAD"; // 中
    EXPECT_EQ(UrlCodec::urlEncode(zhong), "%E4%B8%AD");
    EXPECT_EQ(UrlCodec::urlEncodeForm(zhong), "%E4%B8%AD");
    EXPECT_EQ(UrlCodec::urlDecode("%E4%B8%AD"), zhong);
}

// A plus decodes to a space, so a real plus survives the round trip only because both encoders
// write it as %2B.
TEST(UrlCodec, DecoderReadsBothEncodings) {
    EXPECT_EQ(UrlCodec::urlDecode("a%20b%26c"), "a b&c");
    EXPECT_EQ(UrlCodec::urlDecode("a+b%26c"), "a b&c");
    EXPECT_EQ(UrlCodec::urlDecode("%4a%4A"), "JJ");
    const std::string all = "x y+z%&\xE4\xB8\xAD~";
    EXPECT_EQ(UrlCodec::urlDecode(UrlCodec::urlEncode(all)), all);
    EXPECT_EQ(UrlCodec::urlDecode(UrlCodec::urlEncodeForm(all)), all);
}

// "%4" lacks its second digit and "zz" is not hexadecimal; such a percent sign stays in the text
// as it is.
TEST(UrlCodec, DecoderKeepsBrokenEscapesWithoutReadingPastTheEnd) {
    EXPECT_EQ(UrlCodec::urlDecode("100%"), "100%");
    EXPECT_EQ(UrlCodec::urlDecode("%4"), "%4");
    EXPECT_EQ(UrlCodec::urlDecode("%zz1"), "%zz1");
    EXPECT_EQ(UrlCodec::urlDecode(""), "");
}

TEST(UrlCodec, CharToHexIsUpperCaseHighNibbleFirst) {
    EXPECT_EQ(UrlCodec::charToHex(0xAB), "AB");
    EXPECT_EQ(UrlCodec::charToHex(0x05), "05");
}

} // namespace

TEST(UrlCodec, OnlyHttpsOrThisMachineMayCarryTheWebApi) {
    const std::pair<const char*, bool> cases[] = {
        {"https://api.zerva.cn", true},          {"HTTPS://api.zerva.cn/x", true},
        {"http://127.0.0.1:8080", true},         {"http://127.10.0.3/api", true},
        {"http://localhost:9000", true},         {"http://[::1]:9000/", true},
        {"http://LocalHost", true},              {"http://api.zerva.cn", false},
        {"http://api.test", false},              {"http://127.0.0.1.evil.example", false},
        {"http://127.0.0.1@evil.example/", false}, {"http://localhost.evil.example", false},
        {"http://1270.0.0.1", false},            {"http://127.0.0.256", false},
        {"ftp://127.0.0.1", false},              {"https://", false},
        {"", false},                             {"127.0.0.1", false},
        {"http://[::1]evil", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(UrlCodec::isSecureOrLoopback(url), accepted) << url;
}
