// Placeholder: the welcome scene, the first page of the client; the sign-in kinds grow here.
#pragma once

#include "ui/ZervaScene.h"

class WelcomScene : public ZervaScene {
public:
    static WelcomScene* create();
    // signedOut: the scene a sign-out or a lost login leads to.
    static WelcomScene* create(bool signedOut);
    bool init() override;
    void onEnter() override;
};
