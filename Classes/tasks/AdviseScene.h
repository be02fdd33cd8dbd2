// Placeholder: the user feedback page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class AdviseScene : public ZervaScene {
public:
    static AdviseScene* create();

private:
    static AdviseScene* createPage();
};
