// The first step of the change-question page: a code sent to the bound
// phone or e-mail address proves the account; when the server accepts the
// typed code the step announces it and the page shows the question step.
// ChangeQuestionCheckPhoneLayout and ChangeQuestionCheckEmailLayout are its
// two members.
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

class ChangeQuestionCheckLayout : public cocos2d::ui::Layout {
public:
    struct Member {
        VerifyCodeResend::Family family;
        const char* keyPrefix;  // "changequestion_changequestioncheckphone_" and the like
    };

    ~ChangeQuestionCheckLayout() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onNextClicked();

    cocos2d::ui::Text* getSentTip() const { return sentTip; }
    TextInput* getCodeInput() const { return codeInput; }
    cocos2d::ui::Button* getResendButton() const { return resendButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    const VerifyCodeResend& resend() const { return codeResend; }

protected:
    explicit ChangeQuestionCheckLayout(const Member& member);

private:
    Member member;
    VerifyCodeResend codeResend;
    cocos2d::ui::Text* sentTip = nullptr;
    TextInput* codeInput = nullptr;
    cocos2d::ui::Button* resendButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    LivenessToken alive;
};
