// Whether usage statistics may be sent. Allowed from the start; the launch
// asks the service once, and only an answer with ret 0 switches them off for
// the rest of the process. A lost or unreadable answer changes nothing.
#pragma once

#include "api/records/calls_social.h"

#include <string>

class HttpGet;

namespace ptc {

class AnalyticsSwitch {
public:
    static bool isAllowed();

    // The question as the launch sends it: the channel name as "pid".
    static GetCanReportZervaAnalytics::request question(const std::string& channelName);
    // Sends the question with the shared time-out; the answer goes to apply().
    static HttpGet* request();
    // Code 0: allowed exactly when ret is not 0. Any other code: unchanged.
    static void apply(int code, const GetCanReportZervaAnalytics::response* answer);

    // Tests start each case from a fresh process state.
    static void resetForTesting();
};

}  // namespace ptc
