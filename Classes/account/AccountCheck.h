// The checks a typed account, code and password pass on the registration
// steps before anything is sent, and the account text that is then sent.
// Spaces are removed first; a refusal is the localized key of its toast.
#pragma once

#include <string>

#include "api/records/calls_social.h"

namespace account_check {

struct Result {
    const char* refusal = nullptr;  // null: accepted
    std::string account;            // as sent: spaces removed, "code-" before a chosen country's number
    bool isEmail = false;           // the typed text is an e-mail address (never with a country chosen)
};

// The bind-account step. Without the selector: a mainland mobile number, or
// an e-mail address where e-mail accounts are allowed. With it: an e-mail
// address while no country is chosen (the e-mail entry, or a failed list),
// else digits of any length.
Result registration(const std::string& typed, bool withSelector, const ptc::country_code_entity& selected,
                    bool emailAllowed);

// The find-password step: with the selector as above; without it an e-mail
// address or a mainland mobile number.
Result findPassword(const std::string& typed, bool withSelector, const ptc::country_code_entity& selected);

// The bind-other-account step: the kind the account lacks (an e-mail
// address when a phone is bound, a mainland mobile number when an e-mail
// address is), the country's code before it while no phone is bound.
Result bindOther(const std::string& typed, bool phoneBound, bool emailBound, const std::string& countryCode);

// The code must have 4 bytes, then the password 6 to 18 printable ASCII
// characters (bytes counted in UTF-8). The key of the first broken rule.
const char* passwordRule(const std::string& typedCode, const std::string& typedPassword);

}  // namespace account_check
