// Placeholder: the user's cards and coupons; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class CardTickManagerScene : public ZervaScene {
public:
    static CardTickManagerScene* create();

private:
    CardTickManagerScene() = default;
};
