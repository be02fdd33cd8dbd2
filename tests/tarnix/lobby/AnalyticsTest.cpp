// Analytics hits and decode-type names of the streaming layer.

#include "tarnix/DecodeType.h"
#include "tarnix/analytics/GoogleAnalytics.h"

#include <gtest/gtest.h>

using Tarnix::GoogleAnalytics;

// Checks that the shared analytics object keeps hits only after Init and before Fini, hands them
// to a sink and caps its list, and that decode type numbers map to names.
TEST(GoogleAnalytics, KeepsHitsOnlyBetweenInitAndFini) {
    GoogleAnalytics* ga = GoogleAnalytics::Instance();
    ASSERT_EQ(ga, GoogleAnalytics::Instance());
    // Counts are compared with a starting value because the object is shared by the whole process
    // and may already hold hits.
    const auto before = ga->hits().size();
    ga->SendEvent("NULL", "NULL", "too early", 0);
    EXPECT_EQ(ga->hits().size(), before);

    ga->Init("1", "UA-0", "hw---uuid", "42", "NullUserAgent", "1920x1080", "zh-CN", "ZervaClient",
             "com.example.zerva", "321", "Windows");
    EXPECT_TRUE(ga->isInitialized());
    EXPECT_EQ(ga->settings().clientId, "hw---uuid");
    EXPECT_EQ(ga->settings().platform, "Windows");
    int sunk = 0;
    ga->setSink([&](const GoogleAnalytics::Hit&) { ++sunk; });
    ga->SendEvent("NULL", "NULL", "RechargeSuccess", 0);
    ga->SendScreenView("HomePageScene");
    auto hits = ga->hits();
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[hits.size() - 2].label, "RechargeSuccess");
    EXPECT_EQ(hits.back().kind, GoogleAnalytics::Hit::ScreenView);
    EXPECT_EQ(hits.back().label, "HomePageScene");
    EXPECT_EQ(sunk, 2);

    // Sends ten hits more than the cap, with values from 0 to kMaxKeptHits + 9. Finding the
    // highest value at the back shows that a full list still takes new hits and drops old ones.
    for (std::size_t i = 0; i < GoogleAnalytics::kMaxKeptHits + 10; ++i) ga->SendEvent("c", "a", "l", int(i));
    EXPECT_EQ(ga->hits().size(), GoogleAnalytics::kMaxKeptHits);
    EXPECT_EQ(ga->hits().back().value, int(GoogleAnalytics::kMaxKeptHits + 9));

    ga->Fini();
    // The sink refers to the local counter, and the shared object outlives this test, so the sink
    // is taken off before the counter goes.
    ga->setSink(nullptr);
    const auto after = ga->hits().size();
    ga->SendScreenView("late");
    EXPECT_EQ(ga->hits().size(), after);
}

TEST(DecodeTypeName, NamesEveryTypeAndUnknownOnes) {
    EXPECT_EQ(Tarnix::DecodeTypeName(0), "SOFTWARE");
    EXPECT_EQ(Tarnix::DecodeTypeName(1), "HARDWARE");
    EXPECT_EQ(Tarnix::DecodeTypeName(3), "AUTO");
    EXPECT_EQ(Tarnix::DecodeTypeName(300), "H265");
    EXPECT_EQ(Tarnix::DecodeTypeName(-7), "UNKNOWN(-7)");
}
