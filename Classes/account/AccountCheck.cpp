/*
 * Turns a typed account, code or password into a verdict: a refusal key, or the text to send. The
 * three account checks share one order: strip the blanks, refuse an empty rest, then judge the
 * format; the two that may have a country selector hand that case to one helper. Nothing is kept
 * between calls and no toast is shown here. The account in a result counts only while its refusal
 * is null.
 */
#include "account/AccountCheck.h"

#include <algorithm>
#include <cctype>

#include "api/account/AccountRequests.h"
#include "core/Utils.h"

namespace account_check {

namespace {

constexpr const char* kEmpty = "register_account_empty_tips";
constexpr const char* kFormat = "register_inputaccount_format_error_tips";

// True for an empty text as well, so emptiness has to be refused before this is asked, as both
// callers of bySelector() do.
bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

Result refused(const char* key) {
    Result result;
    result.refusal = key;
    return result;
}

// With a country selector: e-mail while no country is chosen, digits under one.
Result bySelector(const std::string& account, const ptc::country_code_entity& selected) {
    // An id below 1 means that no country is chosen; only then is an e-mail address accepted, and
    // digits alone are refused.
    if (selected.id() < 1) {
        if (!Utils::isEmail(account)) return refused(kFormat);
    } else if (!allDigits(account)) {
        return refused(kFormat);
    }
    Result result;
    result.isEmail = selected.id() < 1;
    // An e-mail address takes this path too, with the country code of the unchosen entry.
    result.account = ptc::AccountRequests::phoneNumber(selected.country_code(), account);
    return result;
}

}  // namespace

Result registration(const std::string& typed, bool withSelector, const ptc::country_code_entity& selected,
                    bool emailAllowed) {
    const std::string account = ptc::AccountRequests::withoutBlanks(typed);
    if (account.empty()) return refused(kEmpty);
    if (withSelector) return bySelector(account, selected);
    Result result;
    result.account = account;
    result.isEmail = Utils::isEmail(account);
    if (result.isEmail) {
        // The address itself is well formed here, so the refusal asks for a phone number instead
        // of reporting a format error.
        if (!emailAllowed) return refused("register_input_phone_tips1");
    } else if (!Utils::isMobileNumber(account)) {
        return refused(kFormat);
    }
    return result;
}

Result findPassword(const std::string& typed, bool withSelector, const ptc::country_code_entity& selected) {
    const std::string account = ptc::AccountRequests::withoutBlanks(typed);
    if (account.empty()) return refused("findpwd_account_empty_tips");
    if (withSelector) return bySelector(account, selected);
    Result result;
    result.account = account;
    result.isEmail = Utils::isEmail(account);
    if (!result.isEmail && !Utils::isMobileNumber(account)) return refused(kFormat);
    return result;
}

Result bindOther(const std::string& typed, bool phoneBound, bool emailBound, const std::string& countryCode) {
    const std::string text = ptc::AccountRequests::withoutBlanks(typed);
    if (text.empty()) return refused(kEmpty);
    Result result;
    result.isEmail = Utils::isEmail(text);
    const bool phone = Utils::isMobileNumber(text);
    result.account = phoneBound ? text : ptc::AccountRequests::phoneNumber(countryCode, text);
    // Judges the text as typed, so the country code put before the account above cannot spoil the
    // match. With both kinds bound either one passes; with neither bound everything is refused.
    if (!((phoneBound && result.isEmail) || (emailBound && phone))) return refused(kFormat);
    return result;
}

const char* passwordRule(const std::string& typedCode, const std::string& typedPassword) {
    // The code is judged first: when both are wrong, only the code's key comes back. Null means
    // that both pass.
    if (!ptc::AccountRequests::isCodeComplete(typedCode)) return "register_inputcode_hint";
    const auto check = ptc::AccountRequests::checkNewPassword(typedPassword);
    if (check != ptc::AccountRequests::PasswordCheck::Ok) return ptc::AccountRequests::passwordTipKey(check);
    return nullptr;
}

}  // namespace account_check
