// The first step of the change-question page: a code sent to the bound
// phone or e-mail address proves the account; when the server accepts the
// typed code the step announces it and the page shows the question step.
// ChangeQuestionCheckPhoneLayout and ChangeQuestionCheckEmailLayout are its
// two members.
#pragma once

#include <string>

#include "account/VerifyCodeStep.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"

class ChangeQuestionCheckLayout : public VerifyCodeStep {
public:
    struct Member {
        VerifyCodeResend::Family family;
        const char* keyPrefix;  // "changequestion_changequestioncheckphone_" and the like
    };

    ~ChangeQuestionCheckLayout() override;

    bool init() override;

    void onNextClicked();

    cocos2d::ui::Button* getNextButton() const { return nextButton; }

protected:
    explicit ChangeQuestionCheckLayout(const Member& member);

private:
    Member member;
    cocos2d::ui::Button* nextButton = nullptr;
    LivenessToken alive;
};
