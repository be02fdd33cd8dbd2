// Server regions: the region list the speed test and the queue dialog show,
// with each device's last speed tests and each account's chosen region; the
// speed-test reports and region choices that change them; and the regions'
// speed-test server, a WebSocket on the media server.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <cstdlib>
#include <string>

namespace localservice {

namespace {

// The demo's test server: quick pings and about 16 Mbit/s, so a test of
// the 2,100 KB it counts on takes a second.
testserver::WebSocketScript speedTestServer() {
    testserver::WebSocketScript script;
    script.pingDelayMs = 15;
    script.bytesPerSecond = 2 * 1024 * 1024;
    script.sendMs = 15000;
    script.frameBytes = 16 * 1024;
    return script;
}

// A whole decimal number, or -1 for anything else.
long long number(const std::string& text) {
    if (text.empty()) return -1;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : -1;
}

Json::Value regionList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("regions");
    const Json::Value& tests = data["lastTests"][call.param("deviceid")];
    const Json::Value& chosen = data["chosen"][std::to_string(idOf(user))];
    Json::Value regions = data["regions"];
    for (Json::Value& region : regions) {
        const std::string id = std::to_string(region["id"].asInt64());
        if (tests.isMember(id)) region["last_speed_test"] = tests[id];
        if (chosen.isIntegral()) region["is_selected"] = chosen.asInt64() == region["id"].asInt64() ? 1 : 0;
    }
    Json::Value body = ok();
    body["regions"] = Call::shapeEach("ptc::Region", regions);
    body["allow_fast"] = 1;
    return body;
}

// One test of one region, reported with the device id alone.
Json::Value speedReport(Call& call) {
    const long long regionId = call.intParam("region_id", -1);
    const std::string device = call.param("deviceid");
    if (regionId < 0 || device.empty() || call.param("type") != "nettest") return failure(1, "参数错误");
    Json::Value last(Json::objectValue);
    last["region_id"] = static_cast<Json::Int64>(regionId);
    last["kbps"] = static_cast<Json::Int64>(call.intParam("kbps", -1));
    last["ping"] = static_cast<Json::Int64>(call.intParam("ping", -1));
    call.data("regions")["lastTests"][device][std::to_string(regionId)] = last;
    return ok();
}

// The account's chosen region: the first of the ids.
Json::Value selectRegion(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string ids = call.param("region_ids");
    const long long regionId = number(ids.substr(0, ids.find(',')));
    if (regionId <= 0 || !findById(call.data("regions")["regions"], "id", regionId)) return failure(1, "服务器区不存在");
    call.data("regions")["chosen"][std::to_string(idOf(user))] = static_cast<Json::Int64>(regionId);
    return ok();
}

void installRegions(LocalService& service) {
    // Every region measures against the media server's "/ws": the region
    // list and each game's own list of regions carry its port.
    const std::string port = std::to_string(service.media().port());
    service.withState([&port](Json::Value& state) {
        for (Json::Value& region : state["regions"]["regions"]) region["speed_test_ws_port"] = port;
    });
    service.handle("Client", "region_list", regionList);
    service.handleReport("nettest", speedReport);
    service.handle("Anony", "accept_select_area", selectRegion);
    service.media().setWebSocket("/ws", speedTestServer());
}

} // namespace

LOCAL_SERVICE_HANDLERS("regions", installRegions);

} // namespace localservice
