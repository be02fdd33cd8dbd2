// Placeholder: the account safety page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class SafetyScene : public ZervaScene {
public:
    static SafetyScene* create();

private:
    static SafetyScene* createPage();
};
