#include "account/AccountPages.h"

#include "account/MyDeviceScene.h"
#include "account/SafetyScene.h"
#include "ui/PageRegistry.h"

void registerAccountPages() {
    // 16: account safety; 17: the devices signed in to the account.
    registerPage(16, [](const PageParams&) { return SafetyScene::create(); });
    registerPage(17, [](const PageParams&) { return MyDeviceScene::create(); });
}
