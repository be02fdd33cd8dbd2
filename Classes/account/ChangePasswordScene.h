// The password page of a signed-in account: the change step (old and new
// password) first; a chosen proof swaps in the reset step of a forgotten
// password. A success pops the page back to the security page.
#pragma once

#include "account/SecurityParts.h"
#include "ui/ZervaScene.h"

class ChangePasswordChangePasswordLayout;
class ChangePasswordForgetPasswordLayout;

class ChangePasswordScene : public ZervaScene {
public:
    static constexpr const char* kForgetEvent = "changepasswordchangepassword_event_forgetpassword";

    static ChangePasswordScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~ChangePasswordScene() override;

    ChangePasswordChangePasswordLayout* getChangeStep() const { return changeStep; }
    ChangePasswordForgetPasswordLayout* getForgetStep() const { return forgetStep; }

private:
    void showForgetStep(int checkType);

    ChangePasswordChangePasswordLayout* changeStep = nullptr;
    ChangePasswordForgetPasswordLayout* forgetStep = nullptr;
    security_parts::OwnListeners listeners;
};
