#include "speedtest/RegionManager.h"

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

const RegionManager::Region* RegionManager::findById(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& region : regions_) {
        if (region.id == id) {
            return &region;
        }
    }
    return nullptr;
}
