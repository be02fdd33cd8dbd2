// A forgotten password reset by a code sent to the bound phone or e-mail
// address: the code asked for as the layout shows (with the resend
// countdown), then the typed code and a new password's digest.
// ChangePasswordForgetPasswordCheckPhoneLayout and ...CheckEmailLayout are
// its two members.
#pragma once

#include <string>

#include "account/VerifyCodeResend.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"

class TextInput;
namespace cocos2d {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cocos2d

class ChangePasswordForgetPasswordCheckCodeLayout : public cocos2d::ui::Layout {
public:
    struct Member {
        VerifyCodeResend::Family family;
        const char* keyPrefix;     // of the heading ("tip") and sent-tip ("senttip") keys
        const char* typeCheckKey;  // the toast of a tab, CR or LF in the new password
        float resendX;
    };

    ~ChangePasswordForgetPasswordCheckCodeLayout() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::ui::Text* getSentTip() const { return sentTip; }
    TextInput* getCodeInput() const { return codeInput; }
    TextInput* getNewPasswordInput() const { return newPasswordInput; }
    cocos2d::ui::Button* getResendButton() const { return resendButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    const VerifyCodeResend& resend() const { return codeResend; }

protected:
    explicit ChangePasswordForgetPasswordCheckCodeLayout(const Member& member);

private:
    void onNext();

    Member member;
    VerifyCodeResend codeResend;
    cocos2d::ui::Text* sentTip = nullptr;
    TextInput* codeInput = nullptr;
    TextInput* newPasswordInput = nullptr;
    cocos2d::ui::Button* resendButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    LivenessToken alive;
};
