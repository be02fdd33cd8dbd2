#include "vgc/VgcPages.h"

#include "vgc/VirtualGameControllerCustomScene.h"
#include "ui/PageRegistry.h"

void registerVgcPages() {
    // 40: the on-screen controller's layouts.
    registerPage(40, [](const PageParams&) { return VirtualGameControllerCustomScene::create(0); });
}
