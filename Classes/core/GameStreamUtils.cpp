/*
 * Turns the stored settings, membership, a game's record and the measured bandwidth into the
 * description of a stream connection, and translates engine key and controller codes.
 * fillGsDescription is the main path: it settles the picture, then the decode format, then the
 * bitrate through chooseBitrate, which needs that format. Both methods can write a corrected
 * choice back to UserProfile, so filling a description may change stored settings. Bandwidth and
 * layout come through two replaceable function slots shared by the whole process.
 */
#include "core/GameStreamUtils.h"

#include "core/CoreSettings.h"

#include "api/records/gameinfo.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RegionLink.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

namespace {

// Empty until setRegionBandwidthLookup fills it; setting an empty function again brings back the
// RegionLink measurement.
GameStreamUtils::RegionBandwidth& regionBandwidth() {
    static GameStreamUtils::RegionBandwidth lookup;
    return lookup;
}

GameStreamUtils::VgcLayoutSource& vgcLayoutSource() {
    static GameStreamUtils::VgcLayoutSource source;
    return source;
}

std::optional<int> lastMeasuredKbps(int regionId) {
    if (regionBandwidth()) {
        return regionBandwidth()(regionId);
    }
    return RegionLink::lastMeasuredKbps(regionId);
}

// The server's quality table assumes single-precision products with the
// fraction dropped.
int scaleKbps(int kbps, float factor) { return static_cast<int>(static_cast<float>(kbps) * factor); }

struct Picture {
    int width;
    int height;
};

// Sizes 1 to 3 are fixed pictures; any other value takes the game's own default, or 848x480 when
// there is no game.
Picture pictureForDisplaySize(int displaySize, const ptc::gameinfo_entity* game) {
    switch (displaySize) {
    case 3:
        return {1280, 720};
    case 2:
        return {1024, 576};
    case 1:
        return {848, 480};
    default:
        return game ? Picture{game->def_video_width(), game->def_video_height()} : Picture{848, 480};
    }
}

// Only ever shrinks, and each side by itself: 1000x900 limited to 1024x576 becomes 1000x576, so
// the aspect ratio can change.
void limitPicture(Picture& picture, int width, int height) {
    picture.width = std::min(picture.width, width);
    picture.height = std::min(picture.height, height);
}

struct KeyPair {
    int from;
    int to;
};

// Engine key code to Windows virtual key; F-keys, digits and letters are
// runs and handled apart.
constexpr KeyPair kVirtualKeys[] = {
    {1, 19},    {2, 145},   {3, 44},    {6, 27},    {7, 8},     {8, 9},     {11, 20},   {12, 160},
    {13, 161},  {14, 162},  {15, 163},  {16, 164},  {17, 165},  {19, 91},   {20, 45},   {21, 36},
    {22, 33},   {23, 46},   {24, 35},   {25, 34},   {26, 37},   {27, 39},   {28, 38},   {29, 40},
    {30, 144},  {59, 32},   {67, 222},  {72, 188},  {73, 189},  {74, 190},  {75, 191},  {87, 186},
    {89, 187},  {119, 219}, {120, 220}, {121, 221}, {123, 192}, {164, 13},
};

// Engine controller key to XInput button bit; the triggers lie above the
// sixteen XInput bits.
constexpr KeyPair kButtonMasks[] = {
    {1004, 0x1000}, {1005, 0x2000}, {1007, 0x4000}, {1008, 0x8000},  {1010, 0x0001},  {1011, 0x0002},
    {1012, 0x0004}, {1013, 0x0008}, {1015, 0x0100}, {1016, 0x0200},  {1017, 1 << 20}, {1018, 1 << 21},
    {1019, 0x0040}, {1020, 0x0080}, {1021, 0x0010}, {1022, 0x0020},
};

// Returns 0 for a key the table lacks, so 0 means "no mapping" to callers of both translations.
template <size_t N>
int lookup(const KeyPair (&table)[N], int key) {
    for (const KeyPair& pair : table) {
        if (pair.from == key) {
            return pair.to;
        }
    }
    return 0;
}

} // namespace

void GameStreamUtils::setRegionBandwidthLookup(RegionBandwidth lookup) { regionBandwidth() = std::move(lookup); }

void GameStreamUtils::setVgcLayoutSource(VgcLayoutSource source) { vgcLayoutSource() = std::move(source); }

// The factors follow the pixel count against 1280x720: 1024x576 has 0.64 of its pixels, 848x480
// about 0.44.
float GameStreamUtils::getDisplaySizeFactor(int displaySize) {
    switch (displaySize) {
    case 2:
        return 0.64f;
    case 1:
        return 0.44f;
    default:
        return 1.0f;
    }
}

int GameStreamUtils::chooseBitrate(const ptc::gameinfo_entity* game, int quality, int regionId, bool hevc) {
    if (!game) {
        return 2000;
    }
    auto* profile = UserProfile::getInstance();
    const float factor = getDisplaySizeFactor(profile->getOptionDisplaySize());
    const int low = hevc ? game->hevc_low_bitrate() : game->low_bitrate();
    const int mid = hevc ? game->hevc_mid_bitrate() : game->mid_bitrate();
    const int high = hevc ? game->hevc_high_bitrate() : game->high_bitrate();
    switch (quality) {
    case 1:
        return scaleKbps(low, factor);
    case 2:
        return scaleKbps(mid, factor);
    case 3:
        if (MyUser::isSvip()) {
            return scaleKbps(high, factor);
        }
        // The stored choice drops to 2 as well, so later calls go straight to the middle rate.
        profile->setOptionVideoQuality(2);
        return scaleKbps(mid, factor);
    default: {
        const std::optional<int> kbps = lastMeasuredKbps(regionId);
        if (kbps && *kbps > 0) {
            // Automatic quality uses at most 70% of the measured rate. With 5000 measured, a
            // middle rate of 4000 and display size 2, a user without SVIP gets min(3500, 2560) =
            // 2560.
            const float measured = static_cast<float>(*kbps) * 0.7f;
            const float wanted = static_cast<float>(MyUser::isSvip() ? high : mid) * factor;
            return static_cast<int>(std::min(measured, wanted));
        }
        return scaleKbps(game->mid_bitrate(), factor);
    }
    }
}

void GameStreamUtils::fillGsDescription(Tarnix::GsConnect::Description& desc, ptc::gameinfo_entity* game, int first,
                                        int second, int regionId, int mode) {
    auto* profile = UserProfile::getInstance();
    // Without HEVC rates of its own, the game gets half of its ordinary ones. They are written
    // into the caller's record, and this must come before chooseBitrate reads them.
    if (game && game->hevc_low_bitrate() < 1) {
        game->set_hevc_low_bitrate(game->low_bitrate() / 2);
        game->set_hevc_mid_bitrate(game->mid_bitrate() / 2);
        game->set_hevc_high_bitrate(game->high_bitrate() / 2);
    }

    // A valid direct setup brings its own picture, bitrate and operator token; the membership
    // check and bandwidth limits below don't apply to it.
    const bool direct = profile->isOptionDirectGSValid();
    Picture picture{};
    if (direct) {
        picture = {profile->getOptionDirectGSWidth(), profile->getOptionDirectGSHeight()};
    } else {
        const int displaySize = profile->getOptionDisplaySize();
        picture = pictureForDisplaySize(displaySize, game);
        // Size 3 needs VIP. This call falls back to 1024x576, while the stored option returns to
        // the system default; chooseBitrate reads that option again further down, so its factor
        // follows the new value.
        if (!MyUser::isVip() && displaySize == 3) {
            picture = {1024, 576};
            profile->setOptionDisplaySize(System::getDefaultDisplaySize());
        }
        if (mode == 5) {
            const std::optional<int> kbps = lastMeasuredKbps(regionId);
            if (kbps && *kbps > 0) {
                // The bounds are exclusive: 8000 kbps allows 1024x576, but exactly 7680 allows
                // only 848x480. An absent or zero measurement leaves the picture as chosen.
                if (*kbps > 11776) {
                    limitPicture(picture, 1280, 720);
                } else if (*kbps > 7680) {
                    limitPicture(picture, 1024, 576);
                } else {
                    limitPicture(picture, 848, 480);
                }
            }
        }
    }

    desc.tcpPort = first;
    // Protocol type 1 sends no UDP port, and a negative second port also becomes 0.
    desc.udpPort = profile->getOptionProtocolType() == 1 ? 0 : std::max(second, 0);
    desc.tlsCaFile = CoreSettings::getTlsCaFile();
    desc.width = picture.width;
    desc.height = picture.height;
    desc.fps = std::max(profile->getOptionGameVideoFPS(), 5);
    desc.audioBufferMs = 125;
    desc.audioEnabled = 1;
    desc.capabilityFlags = 16777216;
    desc.connectOption = Global::getGsConnectOption();
    desc.gameId = 0;
    desc.saveId = 0;
    desc.roomId = 0;
    desc.gameMode = mode;
    desc.clientKind = game && game->category() == 2 ? 1 : 4;
    desc.startFlags = 0;
    desc.accountId = MyUser::getAccountId();
    desc.deviceId = profile->getDeviceId();
    desc.inputDevice = 0;
    desc.loginToken = profile->getAccountLoginToken();
    desc.nickname = MyUser::getNickname();
    desc.operatorToken = direct ? profile->getOptionDirectGSOPToken() : std::string();
    desc.reserved = 0;
    desc.versionCode = Global::getVersionCode();
    desc.debugLog = profile->getOptionDebugLogPrint() && profile->getOptionDebugDetailLogPrint();

    const int decoder = profile->getOptionDecoderType();
    int format = 1;
    // HEVC (format 2) needs all three: decoder option 0 or 3, a device marked as supporting it,
    // and the global permission. Otherwise the format stays 1.
    if ((decoder == 0 || decoder == 3) && profile->getCustomDevicesSupportHevc() && Global::getCanUseHevc()) {
        format = 2;
    }
    desc.videoDecodeFormat = format;
    // The format must be final here, since it decides which set of the game's rates is read. A
    // null game gets a flat 2000.
    desc.bitrate = direct ? profile->getOptionDirectGSBitrate()
                          : chooseBitrate(game, profile->getOptionVideoQuality(), regionId, format == 2);
    desc.channel = (Global::getChannelName() == "saltero" || Utils::isEnglishChannel()) ? 2 : 0;
    LOG(INFO) << "tDesc.VideoDecodeFormat " << format;
}

// Three runs are computed by offset, the rest looked up: 47 gives 112 (F1), 85 gives 57 (digit 9),
// 124 gives 65 (A). The table holds no code from these runs, so the order of the checks doesn't
// matter.
int GameStreamUtils::keyCodeToVirtualKey(int code) {
    if (code >= 47 && code <= 58) { // F1 .. F12
        return 112 + (code - 47);
    }
    if (code >= 76 && code <= 85) { // digits
        return 48 + (code - 76);
    }
    if (code >= 124 && code <= 149) { // letters
        return 65 + (code - 124);
    }
    return lookup(kVirtualKeys, code);
}

int GameStreamUtils::gamepadKeyToButtonMask(int key) { return lookup(kButtonMasks, key); }

std::string GameStreamUtils::getVgcLayoutJson() {
    const VgcLayout layout = vgcLayoutSource() ? vgcLayoutSource()() : VgcLayout{};
    // The name is compared with the text "NULL", not with a null pointer; a source answering with
    // it gets the bundled default layout, and its json is ignored.
    if (layout.name == "NULL") {
        return cocos2d::FileUtils::getInstance()->getStringFromFile("vgc/vgc-default.json");
    }
    return layout.json;
}
