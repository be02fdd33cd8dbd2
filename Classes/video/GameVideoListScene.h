// Placeholder: the video centre; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <string>

class GameVideoListScene : public ZervaScene {
public:
    static GameVideoListScene* create();
    static GameVideoListScene* create(std::string tabType);

private:
    static GameVideoListScene* createPage();
};
