#include "ninja/NinjaPages.h"

#include "ninja/NinjaStoreScene.h"
#include "ui/PageRegistry.h"

void registerNinjaPages() {
    // 46: the ninja store.
    registerPage(46, [](const PageParams&) { return NinjaStoreScene::create(); });
}
