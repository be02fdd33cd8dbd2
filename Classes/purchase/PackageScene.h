// Placeholder: the page of one game bundle and its purchase; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class PackageScene : public cocos2d::ZervaVirtualScene {
public:
    static PackageScene* create(int packId);

private:
    static PackageScene* createPage();
};
