// Placeholder: the page of phones that act as gamepads; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class HelperScene : public ZervaScene {
public:
    static HelperScene* create();

private:
    static HelperScene* createPage();
};
