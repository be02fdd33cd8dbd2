/*
 * Keeps one process-wide flag for whether statistics may be sent. request() sends what question()
 * builds and hands the answer to apply(), which changes the flag that isAllowed() reads.
 */
#include "api/social/AnalyticsSwitch.h"

#include <atomic>

#include "core/Global.h"
#include "api/social/CommonKeys.h"

namespace ptc {
namespace {
// Atomic, so one thread can read the flag without a lock while another applies the answer.
std::atomic<bool> allowed{true};
}

bool AnalyticsSwitch::isAllowed() { return allowed; }

GetCanReportZervaAnalytics::request AnalyticsSwitch::question(const std::string& channelName) {
    auto request = withCommonKeys<GetCanReportZervaAnalytics::request>(GetCanReportZervaAnalytics::kModule, GetCanReportZervaAnalytics::kAction);
    request.set_pid(channelName);
    return request;
}

HttpGet* AnalyticsSwitch::request() {
    return question(Global::getChannelName())
        .send([](int code, const std::string&, GetCanReportZervaAnalytics::response* answer) { apply(code, answer); },
              HTTP_REQUEST_TIMEOUT);
}

void AnalyticsSwitch::apply(int code, const GetCanReportZervaAnalytics::response* answer) {
    if (code != 0 || !answer) return;
    allowed = answer->ret() != 0;
}

void AnalyticsSwitch::resetForTesting() { allowed = true; }

}  // namespace ptc
