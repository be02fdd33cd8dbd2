/*
 * Builds the offers answer by plain string joining: the body asks for one list per kind, and a
 * list asks for its charge points in turn. Nothing is escaped, so the prefix and the extra members
 * must already be valid inside JSON.
 */
#include "VipTestSupport.h"

namespace vip_test {

std::string chargepointJson(const std::string& prefix, int i, const std::string& extra) {
    // Prefixes other than "svip" and "up" fall to 300: "up" with i = 1 gets 201.
    const int id = (prefix == "svip" ? 100 : prefix == "up" ? 200 : 300) + i;
    return "{\"id\":" + std::to_string(id) + ",\"chargepoint_id\":" + std::to_string(id) + ",\"name\":\"" + prefix +
           "-" + std::to_string(i) + "\",\"gold\":" + std::to_string(300 + 100 * i) +
           ",\"origin_gold\":" + std::to_string(400 + 100 * i) + ",\"rmb\":" + std::to_string(3000 + i) +
           ",\"deadline_time_increase\":2678400" + extra + "}";
}

std::string chargepointList(const std::string& prefix, int n, const std::string& extra) {
    std::string list = "[";
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + chargepointJson(prefix, i, extra);
    return list + "]";
}

std::string offersBody(int svip, int upgrade, int vip) {
    return "{\"ret\":0,\"msg\":\"ok\",\"vip_info\":{\"svip_chargepoint_arr\":" + chargepointList("svip", svip) +
           ",\"update_vip_chargepoint_arr\":" + chargepointList("up", upgrade) +
           ",\"vip_chargepoint_arr\":" + chargepointList("vip", vip, ",\"type\":6") + "}}";
}

}  // namespace vip_test
