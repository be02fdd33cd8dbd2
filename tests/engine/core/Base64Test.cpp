#include "base/ccBase64.h"

#include <gtest/gtest.h>

#include <string>

using cocos2d::base64Decode;
using cocos2d::base64Encode;

namespace {

struct Vector {
    const char* plain;
    const char* coded;
};

// RFC 4648's test vectors: every length of the last group.
const Vector kRfc4648[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheReferenceVectors) {
    for (const auto& v : kRfc4648) {
        const std::string plain = v.plain;
        EXPECT_EQ(base64Encode(plain.data(), plain.size()), v.coded) << plain;
        std::string back = "left over";
        ASSERT_TRUE(base64Decode(v.coded, back)) << v.coded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        const std::string part = bytes.substr(0, length);
        std::string back;
        ASSERT_TRUE(base64Decode(base64Encode(part.data(), part.size()), back));
        EXPECT_EQ(back, part) << "length " << length;
    }
}

TEST(Base64, RefusesWhatIsNotWholeBase64) {
    const char* const kBroken[] = {
        "Zm9",       // not a whole group
        "Zm9v\n",    // a line break
        " Zm9v",     // white space in front, which OpenSSL itself would pass over
        "Zm=v",      // padding in the middle
        "Z===",      // more padding than a group can have
        "Zm9v-_==",  // the URL alphabet
        "Zm9vYg=Zm9v",
    };
    for (const char* text : kBroken) {
        std::string out = "left over";
        EXPECT_FALSE(base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}

} // namespace
