// What the sign-in, registration, binding and password pages put into the
// account calls: the password digest the server compares, the checks a typed
// password or code passes before anything is sent, the mode-dependent keys of
// a registration, and the addresses the security pages send codes to.
#pragma once

#include "api/records/calls_account.h"

#include <optional>
#include <string>

namespace ptc {

class AccountRequests {
public:
    // The mode of the registration scene; also the "type" it sends.
    enum class RegisterMode { Register = 1, ForgotPassword = 3, Bind = 4 };

    enum class PasswordCheck { Ok, TooShort, TooLong, BadCharacter };

    static std::string withoutBlanks(std::string text);

    // The server stores and compares MD5 digests, so the password never
    // leaves the client in any other form: blanks removed, 32 lower-case hex.
    static std::string passwordDigest(const std::string& typed);

    // 6 to 18 characters, each from "!" to "~", judged without blanks.
    static PasswordCheck checkNewPassword(const std::string& typed);
    // The localized key of the toast that refuses a password; empty for Ok.
    static const char* passwordTipKey(PasswordCheck check);

    // The scene sends only codes of exactly four characters (blanks removed).
    static bool isCodeComplete(const std::string& typed);

    // What a registration, reset or binding from the registration scene
    // carries; empty texts stay out of the request.
    struct Registration {
        RegisterMode mode = RegisterMode::Register;
        std::string deviceId;
        std::string loginToken;      // sent for Bind only
        std::string username;        // as typed
        std::string typedCode;
        std::optional<std::string> typedPassword;  // absent: the binding step has no password field
        std::string typedInviteCode; // Register and Bind only
        std::string unionId;         // Register only: a WeChat sign-in that found no account
        std::string unionIdType;     // "website" or "app"
        int versionCode = 0;
    };
    static VerifyVerifyCode::request registration(const Registration& values);

    // A binding from the change-binding layouts: the address kept from the
    // code step and the typed code, nothing else of the call's keys.
    static VerifyVerifyCode::request binding(const std::string& deviceId, const std::string& loginToken,
                                             const std::string& address, const std::string& typedCode);

    // The QR-code sign-in for the "wechat_qrcode_login" event; none when the
    // event's result is not 0 (the union id is kept for a binding instead).
    static std::optional<WxQrLogin::request> wechatQrLogin(const std::string& deviceId, int result,
                                                           const std::string& unionId,
                                                           const std::string& state);

    // The account name of the password layouts: the bound phone, else the
    // bound e-mail, else the account id in decimal.
    static std::string accountName(const std::string& bindPhone, const std::string& bindEmail, int accountId);

    // A phone number under a chosen country code: "86-13800000000", blanks
    // removed; the number alone without a country code.
    static std::string phoneNumber(const std::string& countryCode, const std::string& typedNumber);

    // Keeps the device id and login token of a sign-in in the preferences,
    // each only when the answer carries one (an empty token would sign the
    // user out).
    static void storeSignIn(const device_info_entity& device);
};

}  // namespace ptc
