// The one-way reports to the service: the user-action statistics record
// behind every scene's report, the description of the computer, the list of
// game controllers and the cheat menu's no-confirmation switch. Their
// answers are ignored (the hardware report's only says whether to send it
// again); nothing queues or repeats a lost report.
#pragma once

#include "api/records/calls_account.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class HttpGet;

namespace ptc {

class StatisticsReports {
public:
    // What a statistics record carries besides the action.
    struct Identity {
        std::string deviceId;
        std::string loginToken;
        int versionCode = 0;
        int startsToday = 0;  // client starts of today
        int accountId = 0;    // 0 or less: nobody is signed in
    };

    // The limit step count starts at 1 per account and counts up to 100;
    // without an account it reads as 100.
    static constexpr int kLimitStepEnd = 100;

    // The statistics record of report number `sequence` (counted from 1).
    // limitStepCount is the account's stored count: below 100 it is raised
    // by one, stored back by the caller, and sent as "limit_step".
    static ZervaStatistics::request actionRequest(int sequence, int actionId, const std::string& content,
                                                  const Identity& identity, int& limitStepCount);

    // The process-wide report of a user action: nothing while analytics are
    // not allowed; otherwise the next sequence number, the stored limit step
    // count of the account, and a send whose answer is ignored. Returns the
    // transfer, or null when nothing was sent.
    static HttpGet* reportAction(int actionId, const std::string& content = "");
    // Reports made by this process so far.
    static int reportsSent();

    // The computer's description: every text the platform's name, encoded;
    // no login token.
    static reportHardInfo::request hardwareRequest(const std::string& deviceId, int cpuCores,
                                                   const std::string& platformName);
    // Sends it; accepted(ret == 0) runs only when an answer decoded, so a
    // transport failure leaves the caller's flag as it was.
    static HttpGet* reportHardware(std::function<void(bool accepted)> accepted);

    // The controllers in the four slots (empty text for an empty slot); none
    // while nobody is signed in.
    static std::optional<report_joystick_info::request> joystickRequest(
        int accountId, const std::string& deviceId, const std::string& loginToken, int versionCode,
        const std::string& versionName, const std::string& channelName,
        const std::array<std::string, 4>& slotNames);

    // The cheat menu's switch after it flipped.
    static ReportCheatCheck::request cheatCheckRequest(const std::string& deviceId, const std::string& loginToken,
                                                       bool noConfirmationOn);

    // Sends any of these requests with a callback that ignores the answer.
    template <class Request>
    static HttpGet* sendIgnoringAnswer(const Request& request) {
        return request.send([](int, const std::string&, ret_msg_response*) {}, HTTP_REQUEST_TIMEOUT);
    }
};

}  // namespace ptc
