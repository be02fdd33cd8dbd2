// What the account pages call of the sign-in subsystem, which stands above
// them: the welcome scene and the home page they leave for, and the sign-in
// of a newly registered account. The sign-in pages fill it at launch
// (registerHomePages()); while a hook is empty its step does nothing. The
// sign-in's process-wide values the registration reads and leaves are in
// core/SignInState.h. UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/account.h"

namespace cocos2d {
class ZervaVirtualScene;
}

struct AccountHooks {
    // The welcome scene, on the login panel when asked; with both: a guest
    // sent to sign in or register.
    std::function<cocos2d::ZervaVirtualScene*(bool toLoginPanel, bool visitorUpgrade)> makeWelcomeScene;
    std::function<cocos2d::ZervaVirtualScene*()> makeHomePage;
    // Takes a signed-in user's record into the current user, as a sign-in
    // on the welcome scene does.
    std::function<void(const ptc::userinfo& user)> takeSignedInUser;
};

AccountHooks& accountHooks();

// The welcome scene of the hook; null while it is empty.
cocos2d::ZervaVirtualScene* makeWelcomeScene(bool toLoginPanel, bool visitorUpgrade);
