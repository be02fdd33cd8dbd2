// Placeholder: the user agreement page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class AgreementScene : public cocos2d::ZervaVirtualScene {
public:
    static AgreementScene* create();

private:
    static AgreementScene* createPage();
};
