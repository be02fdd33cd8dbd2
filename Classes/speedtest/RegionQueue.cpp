/*
 * Picks one region's queue count out of a lobby event, keeping "another event" (nothing) apart
 * from "region not listed" (0).
 */
#include "speedtest/RegionQueue.h"

#include <vector>

#include "base/CCEventCustom.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"

std::optional<int> queuedInRegion(cocos2d::EventCustom* event, int regionId) {
    auto* data = event ? static_cast<GLSEventData*>(event->getUserData()) : nullptr;
    // The code is checked before the cast below, because only this answer carries a vector of
    // region statuses.
    if (!data || data->code != Tarnix::GlsEvent_AllRegionStatus || !data->data) return std::nullopt;
    const auto* statuses = static_cast<const std::vector<Tarnix::GlsRegionStatus>*>(data->data);
    for (const Tarnix::GlsRegionStatus& status : *statuses) {
        if (status.regionId == regionId) return status.counter3;
    }
    return 0;
}
