// Placeholder: the user's point cards; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MyPointCardManagerScene : public ZervaScene {
public:
    static MyPointCardManagerScene* create();

private:
    MyPointCardManagerScene() = default;
};
