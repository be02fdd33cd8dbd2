// Placeholder: the about page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class AboutUSScene : public ZervaScene {
public:
    static AboutUSScene* create();

private:
    static AboutUSScene* createPage();
};
