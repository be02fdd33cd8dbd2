// What only the social call suites add to the shared web API support: the
// request of a call from its own constants and the expected start of a query.
#pragma once

#include <string>

#include "api_support/WebApiTestSupport.h"

namespace social_test {

// The request of call X with the call's own module and action constants.
#define SOCIAL_COMMON(X) ::webapi_test::signedIn<::ptc::X::request>(::ptc::X::kModule, ::ptc::X::kAction)

// The expected start of a query: m, a, deviceid and logintoken as the service spells them.
inline std::string head(const std::string& module, const std::string& action) {
    return "m=" + module + "&a=" + action + "&deviceid=" + webapi_test::kDevice + "&logintoken=" + webapi_test::kToken;
}

}  // namespace social_test
