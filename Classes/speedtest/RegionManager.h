#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "api/records/catalogue.h"

// The list of server regions with the selected region, shared by the speed
// test, the lobby and most pages. The sign-in fills it from the web API's
// region list. Readers on any thread get copies taken under the lock: a
// later setRegions replaces the list while a reader may still use its copy.
class RegionManager {
public:
    static RegionManager* getInstance();
    static void destroyInstance();

    // Replaces the list. UI thread: the first region the service marks as
    // selected (is_selected above 0) becomes the selected region of the
    // preferences.
    void setRegions(std::vector<ptc::Region> regions);
    // A copy of the list, in list order.
    std::vector<ptc::Region> regions() const;
    // A copy of the region with that id; nothing when the list lacks it.
    std::optional<ptc::Region> findById(int regionId) const;

    // Calls `done` at once when regions are held; otherwise nothing yet.
    void requestRegionList(std::function<void()> done);

private:
    RegionManager() = default;

    mutable std::mutex mutex_;
    std::vector<ptc::Region> regions_;
};
