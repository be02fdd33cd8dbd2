// Placeholder: the password change and reset page; an empty page until the account-security pages build it.
#pragma once

#include "ui/ZervaScene.h"

class ChangePasswordScene : public ZervaScene {
public:
    static ChangePasswordScene* create();
};
