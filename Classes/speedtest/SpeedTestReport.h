#pragma once

#include "api/records/catalogue.h"

// Reports one region's result to the service (Anony/report; failures too,
// with their -1 or -2) and keeps the measured values as the region's last
// test: at once in `region`, the caller's copy; the report and the store in
// the region list's record of the same id are posted to the UI thread, the
// only thread that touches the preferences and the list. A debug bandwidth
// ("UserPreFile_CustomHackTestSpeed" above 0) replaces the kbps in the
// report only. Any thread.
void reportSpeedTestResult(ptc::Region* region, int ping, int kbps);
