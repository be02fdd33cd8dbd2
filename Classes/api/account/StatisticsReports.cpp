/*
 * Fills the requests of the one-way reports and sends two kinds of them, user actions and
 * hardware. reportAction gathers the identity from the profile, the build and the account, lets
 * actionRequest fill the record and advance the step count, and saves that count before sending.
 * The request builders take their values as parameters and leave preferences and network alone.
 * The sequence counter is the only state kept here.
 */
#include "api/account/StatisticsReports.h"

#include <atomic>
#include <thread>

#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"

namespace ptc {

namespace {
// Atomic, so reports started on different threads get distinct numbers. It starts again from 0
// with each process.
std::atomic<int> reportSequence{0};
}

ZervaStatistics::request StatisticsReports::actionRequest(int sequence, int actionId, const std::string& content,
                                                          const Identity& identity, int& limitStepCount) {
    ZervaStatistics::request request;
    request.set_m(ZervaStatistics::kModule);
    request.set_a(ZervaStatistics::kAction);
    request.set_deviceid(identity.deviceId);
    request.set_logintoken(identity.loginToken);
    request.set_action_step(sequence);
    // open_time carries the number of client starts today, not a clock time.
    request.set_open_time(identity.startsToday);
    request.set_action_id(actionId);
    if (!content.empty()) request.set_action_content(UrlCodec::urlEncode(content));
    // Raised first, then sent: a stored 1 goes out as 2 and 99 as 100. From 100 on the key stays
    // unset and the count no longer moves.
    if (limitStepCount < kLimitStepEnd) {
        ++limitStepCount;
        request.set_limit_step(limitStepCount);
    }
    request.set_ver(identity.versionCode);
    if (identity.accountId > 0) request.set_account_id(identity.accountId);
    return request;
}

HttpGet* StatisticsReports::reportAction(int actionId, const std::string& content) {
    // Checked before the counter is raised, so a suppressed report uses up no sequence number.
    if (!Utils::isAnalyticsAllowed()) return nullptr;
    const int sequence = ++reportSequence;
    auto* profile = UserProfile::getInstance();
    Identity identity;
    identity.deviceId = profile->getDeviceId();
    identity.loginToken = profile->getAccountLoginToken();
    identity.versionCode = Global::getVersionCode();
    identity.startsToday = profile->getClientStartCount();
    identity.accountId = MyUser::getAccountId();

    // The count lives in the preferences ("UserPreFile_LimitStepCount_<id>"),
    // the one counter every report of the account shares; without an account
    // it reads as the end and nothing is stored.
    int limitStepCount = profile->getLimitStepCount();
    // Kept to write the preferences only when the count moved; at the end value each further
    // report would otherwise store the same number again.
    const int before = limitStepCount;
    const ZervaStatistics::request request = actionRequest(sequence, actionId, content, identity, limitStepCount);
    if (limitStepCount != before) {
        profile->setLimitStepCount(limitStepCount);
    }
    return sendIgnoringAnswer(request);
}

int StatisticsReports::reportsSent() { return reportSequence; }

reportHardInfo::request StatisticsReports::hardwareRequest(const std::string& deviceId, int cpuCores,
                                                           const std::string& platformName) {
    const std::string description = UrlCodec::urlEncode(platformName);
    reportHardInfo::request request;
    request.set_m(reportHardInfo::kModule);
    request.set_a(reportHardInfo::kAction);
    request.set_deviceid(deviceId);
    request.set_type("hwinfo");
    request.set_cpucores(cpuCores);
    request.set_model(description);
    request.set_product(description);
    request.set_display(description);
    request.set_hardware(description);
    request.set_manu(description);
    request.set_avcdec(description);
    request.set_ua(description);
    request.set_camera(0);
    return request;
}

HttpGet* StatisticsReports::reportHardware(std::function<void(bool accepted)> accepted) {
    // The standard library may return 0 when the core count is unknown; the request then says 1.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const reportHardInfo::request request =
        hardwareRequest(UserProfile::getInstance()->getDeviceId(), cores > 0 ? cores : 1, Global::getPlatformName());
    return request.send(
        [accepted = std::move(accepted)](int code, const std::string&, ret_msg_response* answer) {
            // A decoded answer with another ret gives accepted(false), whereas a failed transfer
            // gives no call at all. The test of accepted allows an empty callback, which would
            // throw if called.
            if (code == 0 && answer != nullptr && accepted) accepted(answer->ret() == 0);
        },
        HTTP_REQUEST_TIMEOUT);
}

std::optional<report_joystick_info::request> StatisticsReports::joystickRequest(
    int accountId, const std::string& deviceId, const std::string& loginToken, int versionCode,
    const std::string& versionName, const std::string& channelName, const std::array<std::string, 4>& slotNames) {
    // Both conditions count: an account without a token yields no request either, so callers must
    // test the optional before sending.
    if (accountId <= 0 || loginToken.empty()) return std::nullopt;
    report_joystick_info::request request;
    request.set_m(report_joystick_info::kModule);
    request.set_a(report_joystick_info::kAction);
    request.set_device_uuid(deviceId);
    request.set_logintoken(loginToken);
    request.set_client_ver(versionCode);
    request.set_client_name(versionName);
    request.set_client_pid(channelName);
    // Slots keep their position: a lone controller in the third slot goes out as p3.
    request.set_p1(UrlCodec::urlEncode(slotNames[0]));
    request.set_p2(UrlCodec::urlEncode(slotNames[1]));
    request.set_p3(UrlCodec::urlEncode(slotNames[2]));
    request.set_p4(UrlCodec::urlEncode(slotNames[3]));
    request.set_desc("");
    return request;
}

ReportCheatCheck::request StatisticsReports::cheatCheckRequest(const std::string& deviceId,
                                                               const std::string& loginToken, bool noConfirmationOn) {
    ReportCheatCheck::request request;
    request.set_m(ReportCheatCheck::kModule);
    request.set_a(ReportCheatCheck::kAction);
    request.set_deviceid(deviceId);
    request.set_logintoken(loginToken);
    request.set_is_check(noConfirmationOn ? 1 : 0);
    return request;
}

}  // namespace ptc
