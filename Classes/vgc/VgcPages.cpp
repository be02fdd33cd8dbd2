#include "vgc/VgcPages.h"

#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/SoftControllerManagementScene.h"
#include "ui/PageRegistry.h"

void registerVgcPages() {
    // 40: the on-screen controller's layouts.
    registerPage(40, [](const PageParams&) { return SoftControllerManagementScene::create(); });
    // The game stream reads the layout in use from the store.
    CustomVirtualGameControllerManagement::registerLayoutSource();
}
