// Placeholder: the version check and update page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class CheckUpdateScene : public ZervaScene {
public:
    static CheckUpdateScene* create();

private:
    static CheckUpdateScene* createPage();
};
