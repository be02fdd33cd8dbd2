// The first four keys of nearly every request: module, action and the
// device id and login token from the preferences.
#pragma once

#include "core/UserProfile.h"

namespace ptc {

template <class Request>
Request withCommonKeys(const char* module, const char* action) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    return request;
}

}  // namespace ptc
