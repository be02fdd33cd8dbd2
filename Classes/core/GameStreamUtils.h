#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tarnix/gs/GsConnect.h"

namespace ptc {
class gameinfo_entity;
}

// What a game start hands the game-server connection, and the key codes the
// game server expects. UI thread only. These are the stream functions of the
// shared Utils group.
class GameStreamUtils {
public:
    // Fills the description for one start. `game` may be null (spectating);
    // when its H.265 bitrates are missing they are set to half the H.264 ones
    // in the caller's record. `first` and `second` are the server's connection
    // values, `mode` the start mode (5 limits the picture by region speed).
    static void fillGsDescription(Tarnix::GsConnect::Description& desc, ptc::gameinfo_entity* game, int first,
                                  int second, int regionId, int mode);
    // kbit/s for the quality preference; a quality of 3 without SVIP stores 2.
    static int chooseBitrate(const ptc::gameinfo_entity* game, int quality, int regionId, bool hevc);
    static float getDisplaySizeFactor(int displaySize);

    // The game server reads Windows virtual-key codes and XInput button bits.
    static int keyCodeToVirtualKey(int engineKeyCode);
    static int gamepadKeyToButtonMask(int controllerKey);

    // The layout JSON of the on-screen controller in use; the default layout
    // file when the manager names none ("NULL").
    static std::string getVgcLayoutJson();

    // Last measured bandwidth (kbit/s) of a region: nothing when the region
    // is unknown, 0 or less when it was never measured. A lookup set here
    // stands in for the region list's (RegionLink).
    using RegionBandwidth = std::function<std::optional<int>(int regionId)>;
    static void setRegionBandwidthLookup(RegionBandwidth lookup);
    // Name and JSON of the current on-screen controller layout (registered by
    // the controller manager).
    struct VgcLayout {
        std::string name = "NULL";
        std::string json;
    };
    using VgcLayoutSource = std::function<VgcLayout()>;
    static void setVgcLayoutSource(VgcLayoutSource source);
};
