/*
 * Fetches the region list, keeps it behind a mutex and reconciles the saved region with it. An
 * answer to requestRegionList ends in setRegions, which swaps the list under the lock and checks
 * the choice in UserProfile after letting go of it. The mutex is not recursive, so no method here
 * may call another locking one, or run foreign code, while holding it.
 */
#include "speedtest/RegionManager.h"

#include <string>
#include <utility>

#include "api/records/calls_catalogue.h"
#include "api/social/RequestWithWaiting.h"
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

// Pointers from earlier getInstance calls dangle after this; the next call starts again with an
// empty list.
void RegionManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void RegionManager::requestRegionList(std::function<void()> done) {
    bool held = false;
    {
        // The lock covers just this look at the list. It is free again before `done` runs, since
        // `done` may well call regions() or findById().
        std::lock_guard<std::mutex> lock(mutex_);
        held = !regions_.empty();
    }
    if (held) {
        if (done) done();
        return;
    }
    UserProfile* profile = UserProfile::getInstance();
    if (profile->getAccountLoginToken().empty()) {
        return;
    }
    requestWithWaiting(
        listRequest(),
        [done](int code, const std::string&, ptc::region_list::response* response) {
            if (code != 0 || !response || response->ret() != 0) return;
            // Looks the instance up again instead of capturing `this`, so an answer that arrives
            // after destroyInstance does not touch a deleted object. The list is stored before
            // `done` runs, so `done` can read it.
            RegionManager::getInstance()->setRegions(response->regions());
            if (done) done();
        },
        kRequestErrorMessage);
}

ptc::region_list::request RegionManager::listRequest() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::region_list::request request;
    request.set_m(ptc::region_list::kModule);
    request.set_a(ptc::region_list::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    // Both go out even when empty: the service picks its addresses by them.
    request.set_province_id(profile->getNetEnvRegionID());
    request.set_isp_id(profile->getNetEnvISPID());
    return request;
}

void RegionManager::setRegions(std::vector<ptc::Region> regions) {
    std::optional<int> serviceChoice;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        regions_ = std::move(regions);
        for (const ptc::Region& region : regions_) {
            if (region.is_selected() > 0) {
                serviceChoice = region.id();
                break;
            }
        }
    }
    // Stored only now: the preference announces its change to its listeners
    // at once, and a listener that reads the list would wait on the lock
    // for ever.
    UserProfile* profile = UserProfile::getInstance();
    if (serviceChoice) {
        profile->setAccountSelectServer(*serviceChoice, false);
    }
    // Read after the service's choice is stored, so that choice has to pass the check below too.
    const int saved = profile->getAccountSelectServer();
    if (saved < 0) {
        return;
    }
    const std::optional<ptc::Region> region = findById(saved);
    // Only a negative bandwidth counts as unmeasured. With 7 saved, a listed region 7 at -1 kbps
    // clears the choice, while one at 0 kbps keeps it.
    if (!region || region->last_speed_test().kbps() < 0) {
        // -1 is no region id, so nothing is reported to the service.
        profile->setAccountSelectServer(-1, true);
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

void RegionManager::storeLastSpeedTest(int regionId, int ping, int kbps) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (ptc::Region& region : regions_) {
        if (region.id() == regionId) {
            // Changes the held list in place; copies handed out earlier keep their old values.
            ptc::last_speed_test_entity& last = region.mutable_last_speed_test();
            last.set_ping(ping);
            last.set_kbps(kbps);
            return;
        }
    }
}
