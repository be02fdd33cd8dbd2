/*
 * Reports the result of a region speed test and keeps it on the region. report() ties the steps
 * together: it reads the debug bandwidth, has request() build the call, sends it, and then store()
 * writes the measured values.
 */
#include "api/catalogue/RegionSpeedReport.h"

#include "core/UserProfile.h"

namespace ptc {

report_region_speed::request RegionSpeedReport::request(const Region& region, int pingMs, int kbps,
                                                        const Network& network, int debugKbps) {
    report_region_speed::request request;
    request.set_m(report_region_speed::kModule);
    request.set_a(report_region_speed::kAction);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_region_id(region.id());
    // With a debug value of 50000 and a measured 8000 the report says 50000, while store() still
    // keeps 8000.
    request.set_kbps(debugKbps > 0 ? debugKbps : kbps);
    request.set_ping(pingMs);
    request.set_stsip(region.speed_test_addr());
    request.set_stsport(region.speed_test_ws_port());
    request.set_type("nettest");
    request.set_province_id(network.provinceId);
    request.set_isp_id(network.ispId);
    return request;
}

void RegionSpeedReport::store(Region& region, int pingMs, int kbps, std::vector<Region>* regionList) {
    auto keep = [pingMs, kbps](Region& target) {
        last_speed_test_entity& last = target.mutable_last_speed_test();
        last.set_kbps(kbps);
        last.set_ping(pingMs);
    };
    keep(region);
    // A null list is allowed: only the region passed in is updated then.
    if (!regionList) return;
    // Updates the first other element with the same id and stops, so the list's copy agrees with
    // region.
    for (Region& listed : *regionList) {
        // The caller may hand in the list's own element.
        if (&listed != &region && listed.id() == region.id()) {
            keep(listed);
            break;
        }
    }
}

HttpGet* RegionSpeedReport::report(Region& region, int pingMs, int kbps, const Network& network,
                                   std::vector<Region>* regionList) {
    const int debugKbps = UserProfile::getInstance()->getCustomHackTestSpeed();
    HttpGet* sent = request(region, pingMs, kbps, network, debugKbps)
                        .send([](int, const std::string&, report_region_speed::response*) {}, HTTP_REQUEST_TIMEOUT);
    // Runs straight after the send without waiting for the answer, so the result is kept even if
    // the report never arrives.
    store(region, pingMs, kbps, regionList);
    return sent;
}

}  // namespace ptc
