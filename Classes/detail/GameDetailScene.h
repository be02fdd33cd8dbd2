// Placeholder: the detail page of one game, with its start button, pictures, videos and comments; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class GameDetailScene : public ZervaScene {
public:
    static GameDetailScene* create(int gameId);

private:
    static GameDetailScene* createPage();
};
