// Placeholder: the management of physical gamepads; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class ControllerManagementScene : public ZervaScene {
public:
    static ControllerManagementScene* create();

private:
    static ControllerManagementScene* createPage();
};
