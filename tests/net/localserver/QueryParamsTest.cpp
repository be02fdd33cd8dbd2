/*
 * Checks how the query of a request target is split into decoded values, and how number text
 * becomes an int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "net/localserver/QueryParams.h"

TEST(QueryParams, KeysMatchWithoutRegardToCaseAndTheFirstPairWins) {
    const QueryParams query = QueryParams::fromUri("/cb?ACTION_PAGE=1&Game_Id=7&game_id=9");
    // find() gives null for a missing key, so this must hold before the pointer is read.
    ASSERT_NE(query.find("action_page"), nullptr);
    EXPECT_EQ(*query.find("action_page"), "1");
    ASSERT_NE(query.find("game_id"), nullptr);
    EXPECT_EQ(*query.find("game_id"), "7");
    EXPECT_EQ(query.find("missing"), nullptr);
}

TEST(QueryParams, ValuesArePercentDecodedWithPlusAsSpace) {
    const QueryParams query = QueryParams::fromUri("/cb?keyword=a+b%2Cc&empty=");
    EXPECT_EQ(*query.find("keyword"), "a b,c");
    EXPECT_EQ(*query.find("empty"), "");
}

TEST(QueryParams, APartWithoutEqualsDiscardsTheWholeQuery) {
    // The second query has its equals sign but an empty key before it, which discards the valid
    // action_page too.
    for (const char* uri : {"/cb?action_page=1&game_id=7&flag", "/cb?=1&action_page=1", "/cb"}) {
        SCOPED_TRACE(uri);
        EXPECT_TRUE(QueryParams::fromUri(uri).empty());
    }
}

TEST(QueryParams, NumbersReadLikeAtoiButClampInsteadOfOverflowing) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"12", 12},           {"12abc", 12},         {"  -3", -3},       {"+4", 4},
        {"abc", 0},           {"", 0},               {"-", 0},           {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX}, {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN}, {"-99999999999999999999", INT_MIN},
    };
    // Text without leading digits gives 0, so a caller cannot tell "abc" from "0". 2147483648, one
    // above INT_MAX, gives INT_MAX.
    for (const Case& c : cases) {
        EXPECT_EQ(toClampedInt(c.text), c.value) << '"' << c.text << '"';
    }
}
