// Placeholder: the ninja store; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class NinjaStoreScene : public ZervaScene {
public:
    static NinjaStoreScene* create();

private:
    NinjaStoreScene() = default;
};
