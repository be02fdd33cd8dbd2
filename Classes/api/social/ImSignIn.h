// The instant-messaging sign-in that follows the home page's request for the
// user signature. The messaging layer and the message dialog are set by the
// glue that owns them; without them the steps are only logged.
#pragma once

#include "api/records/calls_social.h"

#include <cstdint>
#include <functional>
#include <string>

class HttpGet;

namespace ptc {

class ImSignIn {
public:
    struct Hooks {
        // (app id, account type, identifier, user signature), in this order.
        std::function<void(int32_t, const std::string&, const std::string&, const std::string&)> login;
        // Empties the friend list, both message lists, the conversation store
        // and the friend state map of the signed-in user.
        std::function<void()> clearChatData;
        // A refused request: a message with one "common_sure" button.
        std::function<void(const std::string&)> showMessage;
    };

    static void setHooks(Hooks hooks);

    // m, a, deviceid and identifier only: this request goes without a login token.
    static GetImToken::request tokenRequest(int accountId);
    // Sends the request for the signed-in account; the answer goes to onAnswer().
    static HttpGet* request();
    // Code other than 0: nothing. ret not 0: the message. ret 0: clear the
    // chat data, store the signature in one batch, note the time and log in.
    static void onAnswer(int code, const GetImToken::response* answer);

    // Seconds since the epoch of the last sign-in that was started; 0 before.
    static int64_t lastLoginRequestTime();
};

}  // namespace ptc
