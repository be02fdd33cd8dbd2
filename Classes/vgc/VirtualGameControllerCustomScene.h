// Placeholder: the on-screen controller layout editor; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class VirtualGameControllerCustomScene : public ZervaScene {
public:
    static VirtualGameControllerCustomScene* create(int mode);

private:
    static VirtualGameControllerCustomScene* createPage();
};
