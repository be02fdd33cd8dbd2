// Placeholder: the registration scene (registration, password recovery,
// guest upgrade); an empty page until registration is built.
#pragma once

#include "ui/ZervaScene.h"

class RegisterScene : public ZervaScene {
public:
    // The normal registration.
    static RegisterScene* create();
    // 3: password recovery; 6: the registration of a guest who upgrades.
    static RegisterScene* create(int mode);

    int getMode() const { return mode; }

protected:
    // The WeChat identity waiting for an account was this scene's to bind:
    // it goes with the scene.
    ~RegisterScene() override;

private:
    explicit RegisterScene(int registerMode) : mode(registerMode) {}

    int mode = 1;
};
