// Placeholder: the account's devices; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MyDeviceScene : public ZervaScene {
public:
    static MyDeviceScene* create();

private:
    static MyDeviceScene* createPage();
};
