// The password page of a signed-in account: the change step (old and new
// password) first; a chosen proof swaps in the reset step of a forgotten
// password. A success pops the page back to the security page.
#pragma once

#include <memory>
#include <string>

#include "account/SecurityParts.h"
#include "api/records/calls_account.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"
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

    // Sends a filled change or reset of the password from a step of the
    // page. The button waits for the answer; a success keeps the answer's
    // sign-in, toasts `successToast` (empty: the answer's msg) and pops the
    // page while it is still the one on screen; a failure toasts.
    static void sendPassword(ptc::setpassword::request& request, cocos2d::Node* step,
                             cocos2d::ui::Button* button, LivenessToken::Share alive,
                             const std::string& successToast);

private:
    void showForgetStep(int checkType);

    ChangePasswordChangePasswordLayout* changeStep = nullptr;
    ChangePasswordForgetPasswordLayout* forgetStep = nullptr;
    security_parts::OwnListeners listeners;
};
