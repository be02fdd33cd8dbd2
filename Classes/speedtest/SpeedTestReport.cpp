#include "speedtest/SpeedTestReport.h"

#include "api/catalogue/RegionSpeedReport.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "speedtest/RegionManager.h"

void reportSpeedTestResult(ptc::Region* region, int ping, int kbps) {
    if (!region) return;
    ptc::RegionSpeedReport::store(*region, ping, kbps, nullptr);
    // The preferences and the region list belong to the UI thread: the
    // report goes out from there, in the order the results came.
    const ptc::Region tested = *region;
    ui_thread::post([tested, ping, kbps] {
        UserProfile* profile = UserProfile::getInstance();
        const ptc::RegionSpeedReport::Network network{profile->getNetEnvRegionID(), profile->getNetEnvISPID()};
        // The answer tells the client nothing it acts on.
        ptc::RegionSpeedReport::request(tested, ping, kbps, network, profile->getCustomHackTestSpeed())
            .send([](int, const std::string&, ptc::report_region_speed::response*) {}, HTTP_REQUEST_TIMEOUT);
        RegionManager::getInstance()->storeLastSpeedTest(tested.id(), ping, kbps);
    });
}
