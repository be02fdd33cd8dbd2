/*
 * Runs query strings, URLs and JSON bodies through LogMask::mask and compares each result with the
 * exact text expected, so a secret left visible and a harmless part changed both fail. One table
 * drives a parameterized test, and a separate test checks the line that LogMask::resultLine builds
 * from a code and a body.
 */
#include <gtest/gtest.h>

#include "net/LogMask.h"

namespace {

struct MaskCase {
    // Becomes the last part of the test's name, where gtest accepts only letters, digits and
    // underscores and wants no duplicates.
    const char* name;
    const char* input;
    const char* expected;
};

// A masked value becomes three asterisks whatever its length, even if it was empty:
// "/p?token=&a=b" gives "/p?token=***&a=b". In JSON the mask is a quoted string also where a
// number or a whole object stood, so 123456 turns into "***" while the spaces around it stay.
const MaskCase kCases[] = {
    {"QueryTokenAndPassword",
     "http://h/api.php?m=user&a=login&logintoken=abc123&password=s3cr%26t&x=1",
     "http://h/api.php?m=user&a=login&logintoken=***&password=***&x=1"},
    {"KeysWithoutCase", "a=1&LoginToken=T&PWD=p&Sign=9", "a=1&LoginToken=***&PWD=***&Sign=***"},
    {"VerifyCodeAnswerCardUnionid",
     "verifycode=1234&answer=blue&cardno=42&unionid=u1&openid=o1&name=bob",
     "verifycode=***&answer=***&cardno=***&unionid=***&openid=***&name=bob"},
    {"FirstKeyAfterQuestionMark", "/p?token=zz", "/p?token=***"},
    {"EmptySecretValue", "/p?token=&a=b", "/p?token=***&a=b"},
    {"JsonStringMember", "{\"ret\":0,\"logintoken\":\"tok\\\"en\",\"msg\":\"ok\"}",
     "{\"ret\":0,\"logintoken\":\"***\",\"msg\":\"ok\"}"},
    {"JsonNumberAndSpaces", "{ \"password\" : 123456 , \"id\": 7}", "{ \"password\" : \"***\" , \"id\": 7}"},
    {"JsonNestedObjectUnderSecretKey", "{\"card\":{\"no\":\"1\",\"pin\":[1,2]},\"a\":1}",
     "{\"card\":\"***\",\"a\":1}"},
    {"NestedUserRecord", "{\"user_info\":{\"nick\":\"n\",\"token\":\"t\"}}",
     "{\"user_info\":{\"nick\":\"n\",\"token\":\"***\"}}"},
    {"UrlInsideJsonString", "{\"url\":\"http://x/?a=1&session=S\"}", "{\"url\":\"http://x/?a=1&session=***\"}"},
    {"UrlInsideEscapedJsonString", "{\"url\":\"http:\\/\\/x\\/?secret=S\\/y\"}",
     "{\"url\":\"http:\\/\\/x\\/?secret=***\\/y\"}"},
    {"OldPasswordAndPartnerSecrets", "a=setpassword&old_pass=d1&appserret=s&appkey=k&id=3",
     "a=setpassword&old_pass=***&appserret=***&appkey=***&id=3"},
    {"SocialAppKeys", "app_key=k1&qq_app_key=k2&{\"qq_app_key\":\"k3\",\"app_id\":5}",
     "app_key=***&qq_app_key=***&{\"qq_app_key\":\"***\",\"app_id\":5}"},
    {"NothingSecret", "http://h/api.php?m=game&a=list&page=2", "http://h/api.php?m=game&a=list&page=2"},
    {"UnterminatedJson", "{\"token\":\"abc", "{\"token\":\"***\""},
    {"NotAKeyInsideAWord", "xtoken", "xtoken"},
    {"AppealContactAndReason", "m=Banned&a=appeal&type=1&accountid=10001&tel=13800000001&reason=%E6%88%91&Reason=x",
     "m=Banned&a=appeal&type=1&accountid=10001&tel=***&reason=***&Reason=***"},
    {"PersonalKeysMatchWhole", "{\"tel\":\"138\",\"reason_id\":3,\"hotel\":\"h\"}",
     "{\"tel\":\"***\",\"reason_id\":3,\"hotel\":\"h\"}"},
};

class LogMaskCases : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LogMaskCases, HidesSecretValuesOnly) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(LogMask::mask(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(LogMask, LogMaskCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

// The body passes through the same masking before it is joined to the code with a comma and a
// space.
TEST(LogMask, ResultLineHasPrefixCodeAndMaskedBody) {
    EXPECT_EQ(LogMask::resultLine(0, "{\"ret\":0,\"token\":\"t\"}"), "HTTPGETRESULT:0, {\"ret\":0,\"token\":\"***\"}");
}

} // namespace
