// The second step of the registration page: the code the server sent and a
// password (and, on a registration, an optional invitation code). It
// registers a new account, binds the account to a guest's, or, in the
// forget mode, sets a new password; the answer's user is then signed in.
// The resend button counts down the seconds until another code may be
// asked for.
#pragma once

#include <string>

#include "account/RegisterBaseLayer.h"
#include "ui/WidgetsForward.h"

class RegisterUserInviteCodeDialog;
class TextInput;

class RegisterSetPwdLayer : public RegisterBaseLayer {
public:
    static RegisterSetPwdLayer* create(cocos2d::LayerMultiplex* multiplex, std::string account);
    static RegisterSetPwdLayer* create(cocos2d::LayerMultiplex* multiplex, std::string account, bool forgetMode);
    ~RegisterSetPwdLayer() override;

    void onEnter() override;
    void update(float delta) override;
    bool init() override;

    // Copied from the bind step: a guest upgrade, and whether it came from
    // the security page (which then offers the further setup).
    void setModes(bool guestUpgrade, bool fromSafetyPage);
    // A new code went to `account` (or one sent less than the wait ago still
    // holds): the step shows it with the seconds left on its next entry.
    void handOver(const std::string& account);
    // The code kind of this step: 3 forgotten password, 4 guest upgrade, 1 registration.
    int codeType() const;

    TextInput* getCodeInput() const { return codeInput; }
    TextInput* getPasswordInput() const { return passwordInput; }
    cocos2d::ui::Button* getResendButton() const { return resendButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    cocos2d::ui::Button* getInviteButton() const { return inviteButton; }
    cocos2d::ui::Text* getSentTip() const { return sentTip; }

    void resendCode();
    void onInviteCodeClicked();
    void submit(const std::string& inviteCode);

private:
    friend struct CreateNodeAccess;
    RegisterSetPwdLayer(cocos2d::LayerMultiplex* steps, std::string sentTo, bool forget);

    void startCountdown(int seconds);
    void onResendResult(int ret, ptc::GetVerifyCode::response* response);
    void onInviteCodeConfirmed(RegisterUserInviteCodeDialog* dialog);
    void onVerifyResult(int ret, ptc::VerifyVerifyCode::response* response, const std::string& inviteCode);
    void onGoMainClicked();
    void onContinueSetClicked();

    cocos2d::ui::Text* sentTip = nullptr;
    TextInput* codeInput = nullptr;
    TextInput* passwordInput = nullptr;
    cocos2d::ui::Button* resendButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
    cocos2d::ui::Button* inviteButton = nullptr;
    bool forgetMode = false;
    bool guestUpgradeMode = false;
    bool fromSafetyPage = false;
};
