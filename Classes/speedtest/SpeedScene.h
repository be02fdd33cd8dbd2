// Placeholder: the region list with measured latency and bandwidth; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class SpeedScene : public ZervaScene {
public:
    static SpeedScene* create();

private:
    static SpeedScene* createPage();
};
