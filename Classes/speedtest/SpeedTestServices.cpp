/*
 * Makes the speed test reachable through the shared registries: page 7 builds its scene, and three
 * callbacks answer questions about regions for code that knows only RegionLink. Each callback
 * looks up the region manager when it is called, so registering does not touch it.
 */
#include "speedtest/SpeedTestServices.h"

#include <utility>

#include "core/RegionLink.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedScene.h"
#include "ui/PageRegistry.h"

void registerSpeedTest() {
    // 7: the speed test.
    registerPage(7, [](const PageParams&) { return SpeedScene::create(); });

    RegionLink::Requests regions;
    regions.requestRegionList = [](std::function<void()> done) {
        RegionManager::getInstance()->requestRegionList(std::move(done));
    };
    // The region's last measurement as the service's region list carries
    // it (-1 when it was never measured).
    regions.lastMeasuredKbps = [](int regionId) -> std::optional<int> {
        // An id missing from the list gives an empty optional, which a caller can tell from the -1
        // of a region never measured.
        const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
        if (!region) return std::nullopt;
        return region->last_speed_test().kbps();
    };
    regions.regionName = [](int regionId) {
        const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
        return region ? region->name() : std::string();
    };
    RegionLink::install(std::move(regions));
}
