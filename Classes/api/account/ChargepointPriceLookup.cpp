#include "api/account/ChargepointPriceLookup.h"

#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"

namespace ptc {

namespace {
constexpr int kLoginExpired = -1024;
constexpr int kAccountBanned = 100000005;
}  // namespace

get_chargepoint_info::request ChargepointPriceLookup::request(const std::string& deviceId,
                                                              const std::string& loginToken, int chargepointId,
                                                              const std::string& channelName) {
    get_chargepoint_info::request request;
    request.set_m(get_chargepoint_info::kModule);
    request.set_a(get_chargepoint_info::kAction);
    request.set_deviceid(deviceId);
    request.set_logintoken(loginToken);
    request.set_chargepoint_id(chargepointId);
    request.set_pid(channelName);
    return request;
}

HttpGet* ChargepointPriceLookup::lookup(int chargepointId, Completion done, Failure failure) {
    auto* profile = UserProfile::getInstance();
    const get_chargepoint_info::request filled =
        request(profile->getDeviceId(), profile->getAccountLoginToken(), chargepointId, Global::getChannelName());
    return filled.send(
        [done = std::move(done), failure = std::move(failure)](int code, const std::string&,
                                                               get_chargepoint_info::response* answer) {
            handle(code, answer, done, failure);
        },
        HTTP_REQUEST_TIMEOUT);
}

void ChargepointPriceLookup::handle(int code, const get_chargepoint_info::response* answer, const Completion& done,
                                    const Failure& failure) {
    if (code == 0 && answer != nullptr && answer->ret() == 0) {
        if (done) done(answer->data().rmb(), answer->data().name());
        return;
    }
    const std::string text = failureText(code, answer);
    if (!text.empty() && failure) failure(text);
}

std::string ChargepointPriceLookup::failureText(int code, const get_chargepoint_info::response* answer) {
    if (code != 0 || answer == nullptr) return httpFailureText(code);
    const int ret = answer->ret();
    if (ret == 0 || ret == kLoginExpired || ret == kAccountBanned) return "";
    return Utils::format("%s(%d)", answer->msg().c_str(), ret);
}

}  // namespace ptc
