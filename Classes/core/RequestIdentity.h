#pragma once

#include "core/UserProfile.h"

// m, a, deviceid and logintoken, the first keys of every request the core sends.
template <typename Request>
void fillRequestIdentity(Request& request, const char* module, const char* action) {
    auto* profile = UserProfile::getInstance();
    request.set_m(module);
    request.set_a(action);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
}
