// The report of one speed test to the service (Anony/report) and the keeping
// of its result: every single, all-region and intelligent test and the debug
// menu go through here.
#pragma once

#include "api/records/calls_catalogue.h"

#include <string>
#include <vector>

class HttpGet;

namespace ptc {

class RegionSpeedReport {
public:
    // The user's network region and provider ids; empty ones still go out.
    struct Network {
        std::string provinceId;
        std::string ispId;
    };

    // The report of a test of region: kbps -1 for a ping-only test, negative
    // values for a failed one. A debug bandwidth above 0 replaces the
    // measured kbps in the report only. No login token: the report goes out
    // with the device id alone.
    static report_region_speed::request request(const Region& region, int pingMs, int kbps,
                                                const Network& network, int debugKbps);

    // Keeps the measured values (never the debug replacement) as the region's
    // last test, in region and in the list's region of the same id.
    static void store(Region& region, int pingMs, int kbps, std::vector<Region>* regionList);

    // Sends the report (its answer is ignored), then stores the result.
    static HttpGet* report(Region& region, int pingMs, int kbps, const Network& network,
                           std::vector<Region>* regionList);
};

}  // namespace ptc
