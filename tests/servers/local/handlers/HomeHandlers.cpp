// The home page: the adverts, stamped with the time of the request so that
// each shows again once its interval has passed; the clicks on tiles and on
// the gold field, counted per item; and the computer descriptions the home
// page reports once per device.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <string>

namespace localservice {

namespace {

Json::Value adverts(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["content"] = Json::Value(Json::arrayValue);
    for (Json::Value advert : call.data("home")["adverts"]) {
        advert["time"] = static_cast<Json::Int64>(nowSeconds());
        body["content"].append(Call::shape("ptc::homepage_ad_entity", advert));
    }
    return body;
}

Json::Value bannerClick(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value& clicks = call.data("home")["clicks"];
    const std::string item = std::to_string(call.intParam("banner_item_id", 0));
    clicks[item] = clicks.get(item, 0).asInt() + 1;
    return ok();
}

// A report of the computer ("hwinfo"); it goes without a login token.
Json::Value hardwareReport(Call& call) {
    const std::string device = call.param("deviceid");
    if (call.param("type") != "hwinfo" || device.empty()) return failure(1, "参数错误");
    Json::Value report(Json::objectValue);
    for (const char* key : {"model", "hardware", "product", "display", "manu", "ua", "avcdec", "cpucores", "camera"}) {
        report[key] = call.param(key);
    }
    call.data("home")["hardware"][device] = report;
    return ok();
}

void installHome(LocalService& service) {
    service.handle("advert", "get_advert_entrance", adverts);
    service.handle("Banner", "banner_click", bannerClick);
    service.handleReport("hwinfo", hardwareReport);
}

} // namespace

LOCAL_SERVICE_HANDLERS("home", installHome);

} // namespace localservice
