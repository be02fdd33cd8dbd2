// Placeholder: the recently played games; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class PlayedScene : public ZervaScene {
public:
    static PlayedScene* create();

private:
    static PlayedScene* createPage();
};
