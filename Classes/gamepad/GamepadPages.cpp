#include "gamepad/GamepadPages.h"

#include "gamepad/ControllerInstructionScene.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/HelperScene.h"
#include "ui/PageRegistry.h"

void registerGamepadPages() {
    // 12: the phone controller; 43: the gamepads and their keys; 53: the
    // gamepad help page.
    registerPage(12, [](const PageParams&) { return HelperScene::create(); });
    registerPage(43, [](const PageParams&) { return ControllerManagementScene::create(); });
    registerPage(53, [](const PageParams&) { return ControllerInstructionScene::create(); });
}
