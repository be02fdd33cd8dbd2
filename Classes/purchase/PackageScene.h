// Placeholder: the page of one game bundle and its purchase; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class PackageScene : public ZervaScene {
public:
    static PackageScene* create(int packId);

private:
    static PackageScene* createPage();
};
