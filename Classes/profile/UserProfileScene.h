// Placeholder: another player's profile page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class UserProfileScene : public ZervaScene {
public:
    static UserProfileScene* create(int accountId);

private:
    static UserProfileScene* createPage();
};
