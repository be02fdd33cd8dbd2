// Red dots: the marks the service asks the client to show. The home page's
// request names no type and gets the home data's "red_dot_list"; the region
// page's (type 2) names regions of the region data's "red_dots".
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

constexpr long long kRegionDots = 2;

Json::Value redDotList(Call& call) {
    if (!call.user()) return loginExpired();
    const long long type = call.intParam("type", 0);
    const Json::Value& home = call.data("home")["red_dot_list"];
    Json::Value dots = type == 0 && home.isObject() ? home : Json::Value(Json::objectValue);
    if (type == kRegionDots) {
        Json::Value named(Json::arrayValue);
        Json::Value& regions = call.data("regions");
        for (const Json::Value& id : regions["red_dots"]) {
            const Json::Value* region = findById(regions["regions"], "id", id.asInt64());
            if (!region) continue;
            Json::Value entry;
            for (const char* key : {"id", "name", "status"}) entry[key] = (*region)[key];
            named.append(entry);
        }
        dots["type2"] = Call::shapeEach("ptc::reddot_region_entity", named);
    }
    Json::Value body = ok();
    body["red_dot_list"] = dots;
    return body;
}

void installRedDots(LocalService& service) { service.handle("Banner", "get_reddot_list", redDotList); }

} // namespace

LOCAL_SERVICE_HANDLERS("reddots", installRedDots);

} // namespace localservice
