// The registration page: a new user registers, a guest turns the guest
// account into a real one, and a user who forgot the password resets it.
// One step is shown at a time from a stack of layers; the stack's tag is
// the stage, which decides what the back key does: leave at once, or ask
// first and then leave to the page below, to the home page, or back to the
// find-password step.
#pragma once

#include "core/CreateNode.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class LayerMultiplex;
}
class RegisterBindLayer;

class RegisterScene : public ZervaScene {
public:
    // Entry modes.
    static constexpr int kModeRegister = 0;
    static constexpr int kModeFindPassword = 3;
    // A guest upgrade from the guest prompt: leaving asks first.
    static constexpr int kModeGuestUpgrade = 4;
    // A guest upgrade from the security page or its sign-in: leaving does not ask.
    static constexpr int kModeGuestFromSafety = 6;

    // Stage tags (the step stack's tag).
    static constexpr int kStageAccount = 0;
    static constexpr int kStagePassword = 1;
    static constexpr int kStageQuestion = 2;
    static constexpr int kStageBindOther = 3;
    static constexpr int kStageResetPassword = 9;

    static RegisterScene* create();
    static RegisterScene* create(int mode);

    bool init() override;

    int getMode() const { return mode; }
    cocos2d::LayerMultiplex* getSteps() const { return steps; }
    RegisterBindLayer* getBindStep() const { return bindStep; }

protected:
    // The WeChat identity waiting for an account was this scene's to bind:
    // it goes with the scene.
    friend struct ::CreateNodeAccess;
    ~RegisterScene() override;

private:
    explicit RegisterScene(int registerMode) : mode(registerMode) {}

    void onBack();
    void confirmLeaving(int stage);

    int mode = kModeRegister;
    cocos2d::LayerMultiplex* steps = nullptr;
    RegisterBindLayer* bindStep = nullptr;
};
