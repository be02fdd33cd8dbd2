// A step of an account page that proves the account by a code sent to the
// bound phone or e-mail address: the heading, the sent tip (shown once the
// code went out), the code input and the resend button with its countdown.
// The steps that ask for the code derive from it and add their own rows
// between and below.
#pragma once

#include <string>

#include "account/VerifyCodeResend.h"
#include "math/Vec2.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class TextInput;

class VerifyCodeStep : public cocos2d::ui::Layout {
public:
    ~VerifyCodeStep() override;

    void onEnter() override;
    void onExit() override;

    cocos2d::ui::Text* getSentTip() const { return sentTip; }
    TextInput* getCodeInput() const { return codeInput; }
    cocos2d::ui::Button* getResendButton() const { return resendButton; }
    const VerifyCodeResend& resend() const { return codeResend; }

protected:
    explicit VerifyCodeStep(const VerifyCodeResend::Family& family);

    // The heading, the hidden sent tip with the bound account after it, and
    // the code input; false when the input could not be made.
    bool addCodeRows(const std::string& headingKey, const std::string& sentTipKey, const cocos2d::Size& inputSize,
                     const cocos2d::Vec2& inputPosition);
    // The resend button the countdown runs on (the step places it).
    void attachResend(cocos2d::ui::Button* button);

    VerifyCodeResend codeResend;

private:
    cocos2d::ui::Text* sentTip = nullptr;
    TextInput* codeInput = nullptr;
    cocos2d::ui::Button* resendButton = nullptr;
};
