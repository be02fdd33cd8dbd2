#include "speedtest/RegionManager.h"

#include "core/UserProfile.h"

namespace {
RegionManager* instance = nullptr;
}

RegionManager* RegionManager::getInstance() {
    if (!instance) {
        instance = new RegionManager();
    }
    return instance;
}

void RegionManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void RegionManager::setRegions(std::vector<ptc::Region> regions) {
    int selected = -1;
    for (const ptc::Region& region : regions) {
        if (region.is_selected() > 0) {
            selected = region.id();
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        regions_ = std::move(regions);
    }
    if (selected > 0) {
        // The service's own choice: nothing to report back.
        UserProfile::getInstance()->setAccountSelectServer(selected, false);
    }
}

std::vector<ptc::Region> RegionManager::regions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return regions_;
}

std::optional<ptc::Region> RegionManager::findById(int regionId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const ptc::Region& region : regions_) {
        if (region.id() == regionId) {
            return region;
        }
    }
    return std::nullopt;
}

void RegionManager::requestRegionList(std::function<void()> done) {
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held = !regions_.empty();
    }
    if (held && done) {
        done();
    }
}
