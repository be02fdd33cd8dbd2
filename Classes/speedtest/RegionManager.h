#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "api/records/catalogue.h"

// The process-wide list of server regions, in the order of the service's
// region list, shared by the speed test, the lobby and most pages; the
// sign-in and the network check fill it. The user's chosen region is not
// kept here but in the preference "UserProfile_AccountSelectServer", which
// setRegions keeps consistent with each new list.
//
// Readers on any thread get copies taken under the lock, so a new list never
// frees a region under them. Everything but regions() and findById() runs
// on the UI thread; so do the stores of speed-test results, which workers
// post there.
class RegionManager {
public:
    static RegionManager* getInstance();
    static void destroyInstance();

    // Makes sure the list is loaded: `done` runs at once when regions are
    // held; without a stored login token nothing happens; otherwise the list
    // is asked for behind a waiting dialog and `done` runs after a good
    // answer. A failed answer leaves the list empty, so the next call asks
    // again.
    void requestRegionList(std::function<void()> done);
    // The region list request with the signed-in account's keys and the
    // network the service picks its addresses by.
    static ptc::region_list::request listRequest();
    // Replaces the whole list and re-checks the saved choice: the first
    // region the service marks as selected becomes it (not reported back),
    // and a choice whose region is gone or has no measured bandwidth is
    // cleared to -1.
    void setRegions(std::vector<ptc::Region> regions);
    // A copy of the list, in list order.
    std::vector<ptc::Region> regions() const;
    // A copy of the region with that id; nothing when the list lacks it.
    std::optional<ptc::Region> findById(int regionId) const;
    // Keeps a speed test's values as the listed region's last test; nothing
    // when the region is not listed. UI thread.
    void storeLastSpeedTest(int regionId, int ping, int kbps);

private:
    RegionManager() = default;

    mutable std::mutex mutex_;
    std::vector<ptc::Region> regions_;
};
