// Server regions: the region list the speed test and the queue dialog show.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value regionList(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["regions"] = Call::shapeEach("ptc::Region", call.data("regions")["regions"]);
    body["allow_fast"] = 1;
    return body;
}

void installRegions(LocalService& service) { service.handle("Client", "region_list", regionList); }

} // namespace

LOCAL_SERVICE_HANDLERS("regions", installRegions);

} // namespace localservice
