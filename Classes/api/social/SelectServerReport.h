// The server region chosen for playing: stored in the preferences, announced,
// and (for a real region, when asked) reported to the service with the
// user's network provider and region.
#pragma once

#include "api/records/calls_social.h"

#include <functional>
#include <string>

class HttpGet;

namespace ptc {

class SelectServerReport {
public:
    static constexpr char kAccountSelectServer[] = "UserProfile_AccountSelectServer";
    static constexpr char kNetEnvIspId[] = "UserProfile_NetEnvISPID";
    static constexpr char kNetEnvRegionId[] = "UserProfile_NetEnvRegionID";

    enum class Report { No, Yes };

    // -1 when no region was chosen.
    static int getAccountSelectServer();
    // Stores and flushes the preference and announces "UserProfile_EventCuscomName"
    // with its key first; then, for regionId > 0 with Report::Yes, sends the
    // report. Returns the started request, or null when nothing was sent.
    static HttpGet* setAccountSelectServer(int regionId, Report report);

    // The report as it is sent.
    static ReportSelectServer::request reportRequest(int regionId);
    // A refused report (code 0, ret not 0) shows its msg in a toast, or
    // hands it to this handler instead when one is set.
    static void setNoticeHandler(std::function<void(const std::string&)> show);
    static void onReportAnswer(int code, const ReportSelectServer::response* answer);
};

}  // namespace ptc
