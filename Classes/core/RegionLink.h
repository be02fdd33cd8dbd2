#pragma once

#include <functional>
#include <optional>

// What the shared floor asks of the server-region list, which lives above it
// (speedtest/RegionManager). The speed test installs it at launch; until
// then a request does nothing and no region is known. UI thread.
class RegionLink {
public:
    struct Requests {
        // Makes sure the region list is loaded; `done` runs once it is there.
        std::function<void(std::function<void()> done)> requestRegionList;
        // The last measured bandwidth (kbit/s) of a region: nothing when the
        // region is unknown, 0 or less when it was never measured.
        std::function<std::optional<int>(int regionId)> lastMeasuredKbps;
    };

    // Replaces both; empty Requests withdraw them.
    static void install(Requests requests);

    static void requestRegionList(std::function<void()> done);
    static std::optional<int> lastMeasuredKbps(int regionId);
};
