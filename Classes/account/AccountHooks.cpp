/*
 * Keeps one set of hooks for the whole process, created empty the first time it is asked for.
 */
#include "account/AccountHooks.h"

AccountHooks& accountHooks() {
    static AccountHooks hooks;
    return hooks;
}

cocos2d::ZervaVirtualScene* makeWelcomeScene(bool toLoginPanel, bool visitorUpgrade) {
    const AccountHooks& hooks = accountHooks();
    return hooks.makeWelcomeScene ? hooks.makeWelcomeScene(toLoginPanel, visitorUpgrade) : nullptr;
}
