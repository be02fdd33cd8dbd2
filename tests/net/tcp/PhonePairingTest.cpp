#include "net/tcp/PhonePairing.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;
using Answer = PhonePairing::Answer;

namespace {

class PhonePairingTest : public ::testing::Test {
protected:
    PhonePairing::Clock::time_point now = PhonePairing::Clock::time_point() + 1h;
    PhonePairing pairing{PhonePairing::Options{4, 5s}};
};

} // namespace

TEST_F(PhonePairingTest, CodesAreShortUrlSafeAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        PhonePairing other;
        const std::string code = other.currentCode();
        EXPECT_EQ(code.size(), static_cast<size_t>(PhonePairing::kCodeLength));
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos) << code;
        seen.insert(code);
    }
    EXPECT_GT(seen.size(), 45u);
    EXPECT_EQ(pairing.qrText("/?p=ZervaGame#10_0_0_5#6000#Windows"),
              "/?p=ZervaGame#10_0_0_5#6000#Windows#" + pairing.currentCode());
}

TEST_F(PhonePairingTest, OnlyTheRightCodePairsAndItServesOnePhone) {
    ASSERT_TRUE(pairing.admit(-7, now));
    ASSERT_TRUE(pairing.admit(-8, now));
    const std::string code = pairing.currentCode();

    EXPECT_EQ(pairing.checkCode(-7, "", now), Answer::NotPaired);
    EXPECT_EQ(pairing.checkCode(-7, code.substr(1), now), Answer::NotPaired);
    EXPECT_EQ(pairing.checkCode(-7, code + "X", now), Answer::NotPaired);
    EXPECT_EQ(pairing.tokenFor(-7, "token"), "");

    EXPECT_EQ(pairing.checkCode(-8, code, now), Answer::Paired);
    EXPECT_TRUE(pairing.isPaired(-8));
    EXPECT_EQ(pairing.tokenFor(-8, "token"), "token");
    // A paired phone asking again stays paired, whatever it sends.
    EXPECT_EQ(pairing.checkCode(-8, "", now), Answer::Paired);

    // The code on screen is spent: another phone cannot reuse it.
    EXPECT_NE(pairing.currentCode(), code);
    ASSERT_TRUE(pairing.admit(-9, now));
    EXPECT_EQ(pairing.checkCode(-9, code, now), Answer::NotPaired);
    EXPECT_EQ(pairing.checkCode(-9, pairing.currentCode(), now), Answer::Paired);

    // Gone means forgotten: a new connection under the same id starts over.
    pairing.forget(-8);
    EXPECT_EQ(pairing.tokenFor(-8, "token"), "");
    EXPECT_EQ(pairing.checkCode(-8, "", now), Answer::Close) << "never admitted";
}

TEST_F(PhonePairingTest, RepeatedWrongCodesCloseTheConnection) {
    ASSERT_TRUE(pairing.admit(-3, now));
    for (int i = 1; i < PhonePairing::kMaxWrongCodes; ++i) EXPECT_EQ(pairing.checkCode(-3, "WRONG", now), Answer::NotPaired);
    EXPECT_EQ(pairing.checkCode(-3, "WRONG", now), Answer::Close);
    // Asking without a code is no guess and never closes.
    ASSERT_TRUE(pairing.admit(-4, now));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pairing.checkCode(-4, "", now), Answer::NotPaired);
}

TEST_F(PhonePairingTest, AdmitsAtMostTheConfiguredNumberOfPhones) {
    for (int id = -1; id >= -4; --id) EXPECT_TRUE(pairing.admit(id, now)) << id;
    EXPECT_FALSE(pairing.admit(-5, now));
    EXPECT_TRUE(pairing.admit(-2, now)) << "already admitted";
    EXPECT_EQ(pairing.connectionCount(), 4);
    pairing.forget(-1);
    EXPECT_TRUE(pairing.admit(-5, now));
}

TEST_F(PhonePairingTest, IdleUnpairedConnectionsAreTakenPairedOnesStay) {
    ASSERT_TRUE(pairing.admit(-1, now)); // silent
    ASSERT_TRUE(pairing.admit(-2, now)); // talks
    ASSERT_TRUE(pairing.admit(-3, now)); // pairs, then goes silent
    EXPECT_EQ(pairing.checkCode(-3, pairing.currentCode(), now), Answer::Paired);

    EXPECT_TRUE(pairing.takeIdle(now + 4s).empty());
    pairing.noteActivity(-2, now + 4s);
    EXPECT_EQ(pairing.takeIdle(now + 5s), std::vector<int>{-1});
    EXPECT_TRUE(pairing.takeIdle(now + 8s).empty());
    EXPECT_EQ(pairing.takeIdle(now + 9s), std::vector<int>{-2});
    EXPECT_TRUE(pairing.takeIdle(now + 1h).empty());
    EXPECT_EQ(pairing.connectionCount(), 1);
}
