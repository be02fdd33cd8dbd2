// What the account pages call of the sign-in subsystem, which stands above
// them: the welcome scene and the home page they leave for, the sign-in of
// a newly registered account, and the sign-in's process-wide values the
// registration reads and leaves. The sign-in pages fill it at launch
// (registerHomePages()); while a hook is empty its step does nothing and a
// read finds nothing. UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/account.h"

namespace cocos2d {
class ZervaVirtualScene;
}

struct AccountHooks {
    // A WeChat identity no account owns yet ("website" or "app").
    struct WechatIdentity {
        std::string unionId;
        std::string type;
    };

    // The welcome scene, on the login panel when asked; with both: a guest
    // sent to sign in or register.
    std::function<cocos2d::ZervaVirtualScene*(bool toLoginPanel, bool visitorUpgrade)> makeWelcomeScene;
    std::function<cocos2d::ZervaVirtualScene*()> makeHomePage;
    // Takes a signed-in user's record into the current user, as a sign-in
    // on the welcome scene does.
    std::function<void(const ptc::userinfo& user)> takeSignedInUser;

    // The identity a WeChat sign-in found no account for, which the new
    // account takes over; and its end when the registration goes.
    std::function<WechatIdentity()> pendingWechatIdentity;
    std::function<void()> forgetWechatIdentity;
    // The account name the login panel shows when the registration gives
    // way to it.
    std::function<void(const std::string& account)> leaveAccountForLogin;
};

AccountHooks& accountHooks();

// The welcome scene of the hook; null while it is empty.
cocos2d::ZervaVirtualScene* makeWelcomeScene(bool toLoginPanel, bool visitorUpgrade);
