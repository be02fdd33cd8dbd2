// Placeholder: the user's own short videos; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MyShortVideoScene : public ZervaScene {
public:
    static MyShortVideoScene* create();

private:
    static MyShortVideoScene* createPage();
};
