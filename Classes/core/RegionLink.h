#pragma once

#include <functional>
#include <optional>
#include <string>

// What the shared floor and the subsystems below the speed test ask of the
// server-region list, which lives above them (speedtest/RegionManager). The speed test installs it at launch; until
// then a request does nothing and no region is known. UI thread.
class RegionLink {
public:
    struct Requests {
        // Makes sure the region list is loaded; `done` runs once it is there.
        std::function<void(std::function<void()> done)> requestRegionList;
        // The last measured bandwidth (kbit/s) of a region: nothing when the
        // region is unknown, 0 or less when it was never measured.
        std::function<std::optional<int>(int regionId)> lastMeasuredKbps;
        // The region's name: empty when the region is unknown.
        std::function<std::string(int regionId)> regionName;
    };

    // Replaces them all; empty Requests withdraw them.
    static void install(Requests requests);

    static void requestRegionList(std::function<void()> done);
    static std::optional<int> lastMeasuredKbps(int regionId);
    static std::string regionName(int regionId);
};
