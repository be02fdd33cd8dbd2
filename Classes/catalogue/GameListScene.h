// Placeholder: the game list by category; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class GameListScene : public ZervaScene {
public:
    static GameListScene* create();
    static GameListScene* create(int category);

private:
    static GameListScene* createPage();
};
