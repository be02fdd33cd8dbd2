// Placeholder: the arena list; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class ArenaListScene : public ZervaScene {
public:
    static ArenaListScene* create();

private:
    static ArenaListScene* createPage();
};
