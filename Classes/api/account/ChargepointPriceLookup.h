// The price of a charge point named only by its id (actions and embedded
// pages): the charge point's "rmb" and "name" from the service, or one
// shown failure.
#pragma once

#include "api/records/calls_account.h"

#include <functional>
#include <string>

class HttpGet;

namespace ptc {

class ChargepointPriceLookup {
public:
    using Completion = std::function<void(int price, const std::string& name)>;
    // Receives the text to show in a toast.
    using Failure = std::function<void(const std::string& text)>;

    static get_chargepoint_info::request request(const std::string& deviceId, const std::string& loginToken,
                                                 int chargepointId, const std::string& channelName);

    // Sends the request of the preferences and the build's channel. On code 0
    // and ret 0 the completion gets ("rmb", "name") of "data" (-1 and empty
    // when the answer has no "data"); otherwise the completion never runs and
    // failure gets the text, except for the ret values that show nothing.
    static HttpGet* lookup(int chargepointId, Completion done, Failure failure);

    // The answer's handling, on the UI thread.
    static void handle(int code, const get_chargepoint_info::response* answer, const Completion& done,
                       const Failure& failure);

    // The common error text: the transfer's failure text with the code for a
    // transport failure (httpFailureText), "%s(%d)" with "msg" and "ret" for a ret other than 0, -1024 and
    // 100000005; empty when nothing is to be shown.
    static std::string failureText(int code, const get_chargepoint_info::response* answer);
};

}  // namespace ptc
