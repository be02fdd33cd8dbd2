// Placeholder: the advanced settings; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class AdvancedSetScene : public ZervaScene {
public:
    static AdvancedSetScene* create();

private:
    static AdvancedSetScene* createPage();
};
