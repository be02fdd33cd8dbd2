// A forgotten password reset by a code sent to the bound phone or e-mail
// address: the code asked for as the layout shows (with the resend
// countdown), then the typed code and a new password's digest.
// ChangePasswordForgetPasswordCheckPhoneLayout and ...CheckEmailLayout are
// its two members.
#pragma once

#include <string>

#include "account/VerifyCodeStep.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"

class TextInput;

class ChangePasswordForgetPasswordCheckCodeLayout : public VerifyCodeStep {
public:
    struct Member {
        VerifyCodeResend::Family family;
        const char* keyPrefix;     // of the heading ("tip") and sent-tip ("senttip") keys
        const char* typeCheckKey;  // the toast of a tab, CR or LF in the new password
        float resendX;
    };

    ~ChangePasswordForgetPasswordCheckCodeLayout() override;
    bool init() override;

    TextInput* getNewPasswordInput() const { return newPasswordInput; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }

protected:
    explicit ChangePasswordForgetPasswordCheckCodeLayout(const Member& member);

private:
    void onNext();

    Member member;
    TextInput* newPasswordInput = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    LivenessToken alive;
};
