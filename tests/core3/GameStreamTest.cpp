/*
 * Checks how a game record, the user's stored choices, membership and region speed turn into a
 * stream description. chooseBitrate is tested alone first, then through fillGsDescription, which
 * also settles picture size, ports and decode format. Both can write back, to the profile or to
 * the caller's record, so the tests look there as well. The last two tests cover the key code
 * tables.
 */
#include "TempHome.h"

#include "api/records/gameinfo.h"
#include "core/GameStreamUtils.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"

#include "base/CCUserDefault.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

ptc::gameinfo_entity game(int low, int mid, int high) {
    ptc::gameinfo_entity g;
    g.set_low_bitrate(low);
    g.set_mid_bitrate(mid);
    g.set_high_bitrate(high);
    g.set_hevc_low_bitrate(0);
    g.set_hevc_mid_bitrate(0);
    g.set_hevc_high_bitrate(0);
    // 640 x 360 matches none of the sizes expected below, so a picture size taken from the record
    // would show up as a failure.
    g.set_def_video_width(640);
    g.set_def_video_height(360);
    g.set_category(1);
    return g;
}

class GameStream : public ::testing::Test {
protected:
    void SetUp() override {
        MyUser::setVip(false);
        MyUser::setSvip(false);
        Global::setCanUseHevc(false);
        // Region 7 answers with whatever kbps holds at the time of the call, so a test can change
        // the speed between calls. Other ids, such as -1, have no entry.
        GameStreamUtils::setRegionBandwidthLookup([this](int id) -> std::optional<int> {
            if (id == 7) return kbps;
            return std::nullopt;
        });
    }
    void TearDown() override {
        // The lookup captures this fixture and must not outlive it.
        GameStreamUtils::setRegionBandwidthLookup(nullptr);
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
        cocos2d::UserDefault::destroyInstance();
        MyUser::setVip(false);
        MyUser::setSvip(false);
        MyUser::setAccountId(-1);
    }
    UserProfile* profile() { return UserProfile::getInstance(); }
    int kbps = 0;
};

TEST_F(GameStream, MissingHevcBitratesBecomeHalfTheH264OnesInTheCallersRecord) {
    auto g = game(4000, 6000, 8000);
    Tarnix::GsConnect::Description desc;
    // The HEVC rates start at 0, which counts as missing. The record is passed by pointer and
    // filled in place: 4000 becomes 2000.
    GameStreamUtils::fillGsDescription(desc, &g, 1, 2, -1, 1);
    EXPECT_EQ(g.hevc_low_bitrate(), 2000);
    EXPECT_EQ(g.hevc_mid_bitrate(), 3000);
    EXPECT_EQ(g.hevc_high_bitrate(), 4000);
}

// The expected rate is a base rate times a factor for the display size: 0.44 for 1, 0.64 for 2 and
// 1 for 3. Cases that are not about the factor therefore use size 3.
struct BitrateCase {
    const char* name;
    int displaySize;
    int quality;
    bool svip;
    int regionKbps; // of region 7
    int mid;
    int expected;
};

TEST_F(GameStream, BitrateFollowsQualityFactorMembershipAndRegionSpeed) {
    const BitrateCase cases[] = {
        {"display 2, quality 1: 3000 x 0.64", 2, 1, false, 0, 6000, 1920},
        {"display 1, quality 2: 6000 x 0.44", 1, 2, false, 0, 6000, 2640},
        {"quality 3 with SVIP: high", 3, 3, true, 0, 6000, 9000},
        {"quality 3 without SVIP: mid", 3, 3, false, 0, 6000, 6000},
        {"quality 0, speed 10000, mid 8000: min(7000, 8000)", 3, 0, false, 10000, 8000, 7000},
        {"quality 0, fast region: mid", 3, 0, false, 100000, 6000, 6000},
        {"quality 0, SVIP fast region: high", 3, 0, true, 100000, 6000, 9000},
        {"quality 0, region never measured: H.264 mid", 2, 0, false, 0, 6000, 3840},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile()->setOptionDisplaySize(c.displaySize);
        MyUser::setSvip(c.svip);
        kbps = c.regionKbps;
        auto g = game(3000, c.mid, 9000);
        EXPECT_EQ(GameStreamUtils::chooseBitrate(&g, c.quality, 7, false), c.expected);
    }
    // Without a record there is nothing to scale, and a fixed 2000 is returned.
    EXPECT_EQ(GameStreamUtils::chooseBitrate(nullptr, 1, 7, false), 2000);
}

TEST_F(GameStream, QualityThreeWithoutSvipStoresTwo) {
    profile()->setOptionVideoQuality(3);
    auto g = game(3000, 6000, 9000);
    // The result is ignored because the side effect is the point: choosing a bitrate also lowers
    // the stored quality from 3 to 2.
    GameStreamUtils::chooseBitrate(&g, 3, -1, false);
    EXPECT_EQ(profile()->getOptionVideoQuality(), 2);
}

TEST_F(GameStream, HevcQualityZeroWithoutSpeedStillUsesTheH264Mid) {
    profile()->setOptionDisplaySize(3);
    auto g = game(3000, 6000, 9000);
    g.set_hevc_mid_bitrate(1000);
    // The HEVC mid of 1000 is passed over at quality 0 but used at quality 2, so the two paths
    // read different fields.
    EXPECT_EQ(GameStreamUtils::chooseBitrate(&g, 0, -1, true), 6000);
    EXPECT_EQ(GameStreamUtils::chooseBitrate(&g, 2, -1, true), 1000);
}

TEST_F(GameStream, ModeFiveLimitsThePictureByRegionSpeed) {
    // Without VIP the display size would fall back to 576 lines, and the 1280 x 720 cases could
    // not be reached.
    MyUser::setVip(true);
    profile()->setOptionDisplaySize(3);
    const struct {
        int kbps;
        int width, height;
    } cases[] = {{7680, 848, 480}, {7681, 1024, 576}, {11776, 1024, 576}, {11777, 1280, 720}, {0, 1280, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kbps);
        kbps = c.kbps;
        auto g = game(3000, 6000, 9000);
        Tarnix::GsConnect::Description desc;
        GameStreamUtils::fillGsDescription(desc, &g, 1, 2, 7, 5);
        EXPECT_EQ(desc.width, c.width);
        EXPECT_EQ(desc.height, c.height);
    }
}

TEST_F(GameStream, DescriptionCarriesIdentityConstantsAndChoices) {
    profile()->setOptionDisplaySize(3); // not VIP: falls back to 576 and the default
    profile()->setOptionProtocolType(2);
    profile()->setOptionDecoderType(0);
    profile()->setCustomDevicesSupportHevc(true);
    Global::setCanUseHevc(true);
    MyUser::setAccountId(4242);
    auto g = game(3000, 6000, 9000);
    g.set_category(2);
    Tarnix::GsConnect::Description desc;
    GameStreamUtils::fillGsDescription(desc, &g, 5000, -3, -1, 1);
    EXPECT_EQ(desc.width, 1024);
    EXPECT_EQ(desc.height, 576);
    EXPECT_EQ(profile()->getOptionDisplaySize(), 2);
    EXPECT_EQ(desc.tcpPort, 5000);
    EXPECT_EQ(desc.udpPort, 0) << "a negative second value is raised to 0";
    EXPECT_EQ(desc.audioBufferMs, 125);
    EXPECT_EQ(desc.audioEnabled, 1);
    EXPECT_EQ(desc.capabilityFlags, 16777216);
    EXPECT_EQ(desc.connectOption, 1);
    EXPECT_EQ(desc.gameMode, 1);
    EXPECT_EQ(desc.clientKind, 1);
    EXPECT_EQ(desc.accountId, 4242);
    EXPECT_EQ(desc.videoDecodeFormat, 2);
    // The order matters here: display size 3 is first reset to 2, then 6000 x 0.64 gives 3840.
    // Choosing the bitrate before the reset would give 6000.
    EXPECT_EQ(desc.bitrate, 3840) << "quality 0 without a measured region: H.264 mid x 0.64 after the reset";
    EXPECT_TRUE(desc.operatorToken.empty());
    EXPECT_FALSE(desc.debugLog);

    profile()->setOptionProtocolType(2);
    Tarnix::GsConnect::Description positive;
    GameStreamUtils::fillGsDescription(positive, &g, 1, 9, -1, 1);
    // With protocol type 2 a positive second value is passed through; with type 1 below the same 9
    // becomes 0.
    EXPECT_EQ(positive.udpPort, 9);

    profile()->setOptionProtocolType(1);
    profile()->setOptionDecoderType(1);
    Tarnix::GsConnect::Description spectate;
    // A null record is allowed. The size then comes from the stored choice, which the first fill
    // left at 2, hence the width of 1024.
    GameStreamUtils::fillGsDescription(spectate, nullptr, 77, 9, -1, 3);
    EXPECT_EQ(spectate.udpPort, 0);
    EXPECT_EQ(spectate.clientKind, 4);
    EXPECT_EQ(spectate.videoDecodeFormat, 1);
    EXPECT_EQ(spectate.bitrate, 2000);
    EXPECT_EQ(spectate.width, 1024);
}

TEST_F(GameStream, FrameRateIsAtLeastFive) {
    const int cases[][2] = {{0, 5}, {5, 5}, {60, 60}};
    for (const auto& c : cases) {
        // Written straight to the store, so the minimum is proved on the way out: a stored 0
        // becomes 5, while 5 itself stays.
        cocos2d::UserDefault::getInstance()->setIntegerForKey(UserProfile::OptionGameVideoFPS, c[0]);
        Tarnix::GsConnect::Description desc;
        GameStreamUtils::fillGsDescription(desc, nullptr, 1, 1, -1, 1);
        EXPECT_EQ(desc.fps, c[1]) << c[0];
    }
}

TEST(InputCodes, EngineKeysMapToVirtualKeys) {
    const int cases[][2] = {{164, 13}, {10, 0},    {6, 27},  {47, 112}, {58, 123}, {76, 48},  {85, 57},
                            {124, 65}, {149, 90},  {59, 32}, {26, 37},  {29, 40},  {12, 160}, {17, 165},
                            {19, 91},  {123, 192}, {35, 0},  {0, 0},    {150, 0},  {2, 145},  {119, 219}};
    for (const auto& c : cases) {
        // The targets are Windows virtual key codes, with 0 for keys that have none. Ranges are
        // checked at their ends: 124 to 149 map to 65 to 90, A to Z, and 150 just past them gives
        // 0.
        EXPECT_EQ(GameStreamUtils::keyCodeToVirtualKey(c[0]), c[1]) << c[0];
    }
}

TEST(InputCodes, GamepadKeysMapToXInputBits) {
    const int cases[][2] = {{1004, 0x1000},  {1005, 0x2000},  {1006, 0},     {1007, 0x4000}, {1008, 0x8000},
                            {1010, 0x0001},  {1013, 0x0008},  {1014, 0},     {1015, 0x0100}, {1016, 0x0200},
                            {1017, 1 << 20}, {1018, 1 << 21}, {1019, 0x40},  {1020, 0x80},   {1021, 0x10},
                            {1022, 0x20},    {1023, 0},       {4, 0}};
    for (const auto& c : cases) {
        // XInput has sixteen button bits. The values for 1017 and 1018 use bits 20 and 21, above
        // that range, so they cannot collide with a real button. Codes without a button give 0.
        EXPECT_EQ(GameStreamUtils::gamepadKeyToButtonMask(c[0]), c[1]) << c[0];
    }
}

} // namespace
