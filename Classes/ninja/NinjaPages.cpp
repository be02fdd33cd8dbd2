#include "ninja/NinjaPages.h"

#include "ninja/NinjaStorePrompts.h"
#include "ninja/NinjaStoreScene.h"
#include "profile/ProfileHooks.h"
#include "ui/PageRegistry.h"

void registerNinjaPages() {
    // 46: the ninja store.
    registerPage(46, [](const PageParams&) { return NinjaStoreScene::create(); });
    // A profile's purchase refused for its balance offers the recharge.
    profileHooks().showRechargePrompt = ninja_store::showRechargePrompt;
}
