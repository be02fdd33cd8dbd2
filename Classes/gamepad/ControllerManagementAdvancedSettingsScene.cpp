// Placeholder: the advanced settings of one seat's gamepad.
#include "gamepad/ControllerManagementAdvancedSettingsScene.h"

#include <new>

ControllerManagementAdvancedSettingsScene* ControllerManagementAdvancedSettingsScene::create(int position) {
    auto* scene = new (std::nothrow) ControllerManagementAdvancedSettingsScene(position);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
