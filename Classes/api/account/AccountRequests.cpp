#include "api/account/AccountRequests.h"

#include <algorithm>

#include "core/MD5.h"
#include "core/UserProfile.h"

namespace ptc {

namespace {
constexpr size_t kShortestPassword = 6;
constexpr size_t kLongestPassword = 18;
constexpr size_t kCodeLength = 4;
}  // namespace

std::string AccountRequests::withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string AccountRequests::passwordDigest(const std::string& typed) { return MD5::hexDigest(withoutBlanks(typed)); }

AccountRequests::PasswordCheck AccountRequests::checkNewPassword(const std::string& typed) {
    const std::string password = withoutBlanks(typed);
    if (password.size() < kShortestPassword) return PasswordCheck::TooShort;
    if (password.size() > kLongestPassword) return PasswordCheck::TooLong;
    for (unsigned char c : password) {
        if (c < '!' || c > '~') return PasswordCheck::BadCharacter;
    }
    return PasswordCheck::Ok;
}

const char* AccountRequests::passwordTipKey(PasswordCheck check) {
    switch (check) {
    case PasswordCheck::TooShort: return "register_setpwd_tips";
    case PasswordCheck::TooLong: return "password_too_long_tips";
    case PasswordCheck::BadCharacter: return "set_pwdparams_tips4";
    case PasswordCheck::Ok: break;
    }
    return "";
}

bool AccountRequests::isCodeComplete(const std::string& typed) { return withoutBlanks(typed).size() == kCodeLength; }

VerifyVerifyCode::request AccountRequests::registration(const Registration& values) {
    VerifyVerifyCode::request request;
    request.set_m(VerifyVerifyCode::kModule);
    switch (values.mode) {
    case RegisterMode::Register: request.set_a("reg"); break;
    case RegisterMode::ForgotPassword: request.set_a("set_password"); break;
    case RegisterMode::Bind: request.set_a("Bind"); break;
    }
    request.set_deviceid(values.deviceId);
    if (values.mode == RegisterMode::Bind) request.set_logintoken(values.loginToken);
    request.set_type(static_cast<int>(values.mode));
    if (values.mode == RegisterMode::Register && !values.unionId.empty()) {
        request.set_unionid(values.unionId);
        request.set_unionid_type(values.unionIdType);
    }
    request.set_username(values.username);
    request.set_verify_code(withoutBlanks(values.typedCode));
    // No password typed, or an empty one: no key at all, never the digest
    // of an empty text.
    if (values.typedPassword && !withoutBlanks(*values.typedPassword).empty()) {
        request.set_password(passwordDigest(*values.typedPassword));
    }
    request.set_is_login(values.mode == RegisterMode::ForgotPassword ? 1 : 0);
    request.set_ver(values.versionCode);
    const std::string invite = withoutBlanks(values.typedInviteCode);
    if (values.mode != RegisterMode::ForgotPassword && !invite.empty()) request.set_invite_code(invite);
    return request;
}

VerifyVerifyCode::request AccountRequests::binding(const std::string& deviceId, const std::string& loginToken,
                                                   const std::string& address, const std::string& typedCode) {
    VerifyVerifyCode::request request;
    request.set_m(VerifyVerifyCode::kModule);
    request.set_a("Bind");
    request.set_deviceid(deviceId);
    request.set_logintoken(loginToken);
    request.set_username(address);
    request.set_verify_code(withoutBlanks(typedCode));
    return request;
}

std::optional<WxQrLogin::request> AccountRequests::wechatQrLogin(const std::string& deviceId, int result,
                                                                 const std::string& unionId,
                                                                 const std::string& state) {
    if (result != 0) return std::nullopt;
    WxQrLogin::request request;
    request.set_m(WxQrLogin::kModule);
    request.set_a(WxQrLogin::kAction);
    request.set_deviceid(deviceId);
    request.set_unionid(unionId);
    request.set_unionid_type("website");
    request.set_state_code(state);
    return request;
}

std::string AccountRequests::accountName(const std::string& bindPhone, const std::string& bindEmail, int accountId) {
    if (!bindPhone.empty()) return bindPhone;
    if (!bindEmail.empty()) return bindEmail;
    return std::to_string(accountId);
}

std::string AccountRequests::phoneNumber(const std::string& countryCode, const std::string& typedNumber) {
    const std::string number = withoutBlanks(typedNumber);
    return countryCode.empty() ? number : countryCode + "-" + number;
}

void AccountRequests::storeSignIn(const device_info_entity& device) {
    if (!device.device_uuid().empty()) UserProfile::getInstance()->setDeviceId(device.device_uuid());
    if (!device.login_token().empty()) UserProfile::getInstance()->setAccountLoginToken(device.login_token());
}

}  // namespace ptc
