// Placeholder: the invitation page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class InviteScene : public ZervaScene {
public:
    static InviteScene* create();

private:
    InviteScene() = default;
};
