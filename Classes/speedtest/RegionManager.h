#pragma once

#include <functional>
#include <mutex>
#include <vector>

// The list of server regions with the selected region. This first form holds
// an empty list; the web API request that fills it comes with the speed test.
class RegionManager {
public:
    struct Region {
        int id = -1;
    };

    static RegionManager* getInstance();
    static void destroyInstance();

    // Calls `done` at once when regions are held; otherwise nothing yet.
    void requestRegionList(std::function<void()> done);
    // The region with that id, or null.
    const Region* findById(int id);

private:
    RegionManager() = default;

    std::mutex mutex_;
    std::vector<Region> regions_;
};
