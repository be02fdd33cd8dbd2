// Placeholder: the user's own information page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class UserInfoScene : public ZervaScene {
public:
    static UserInfoScene* create();

private:
    static UserInfoScene* createPage();
};
