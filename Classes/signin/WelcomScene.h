// Placeholder: the welcome scene, the first page of the client; the sign-in kinds grow here.
#pragma once

#include "2d/ZervaVirtualScene.h"

class WelcomScene : public cocos2d::ZervaVirtualScene {
public:
    static WelcomScene* create();
    bool init() override;
    void onEnter() override;
};
