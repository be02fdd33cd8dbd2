#include "core/RegionLink.h"

#include <utility>

namespace {

RegionLink::Requests& installed() {
    static RegionLink::Requests requests;
    return requests;
}

} // namespace

void RegionLink::install(Requests requests) { installed() = std::move(requests); }

void RegionLink::requestRegionList(std::function<void()> done) {
    // A copy: the request may install others.
    const auto request = installed().requestRegionList;
    if (request) request(std::move(done));
}

std::optional<int> RegionLink::lastMeasuredKbps(int regionId) {
    const auto lookup = installed().lastMeasuredKbps;
    if (!lookup) return std::nullopt;
    return lookup(regionId);
}

std::string RegionLink::regionName(int regionId) {
    const auto lookup = installed().regionName;
    return lookup ? lookup(regionId) : std::string();
}
