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
    // The region list does not keep speed-test results yet: a known region
    // counts as never measured.
    regions.lastMeasuredKbps = [](int regionId) -> std::optional<int> {
        if (RegionManager::getInstance()->findById(regionId)) return 0;
        return std::nullopt;
    };
    RegionLink::install(std::move(regions));
}
