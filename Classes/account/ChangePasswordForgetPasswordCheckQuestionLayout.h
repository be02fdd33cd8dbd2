// A forgotten password reset by the account's security question: the
// answer as typed and a new password, sent with the question the client
// holds.
#pragma once

#include <string>

#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class TextInput;

class ChangePasswordForgetPasswordCheckQuestionLayout : public cocos2d::ui::Layout {
public:
    static ChangePasswordForgetPasswordCheckQuestionLayout* create();
    bool init() override;

    TextInput* getAnswerInput() const { return answerInput; }
    TextInput* getNewPasswordInput() const { return newPasswordInput; }
    cocos2d::ui::Text* getQuestionLabel() const { return questionLabel; }
    cocos2d::ui::Button* getCompleteButton() const { return completeButton; }

    // The key of the toast that refuses a typed new password of a reset
    // (`typeCheckKey` for a tab, CR or LF); empty when it may be sent.
    static const char* refusalOf(const std::string& typedPassword,
                                 const char* typeCheckKey = "changepassword_error_newpasswordtypewrong");

private:
    void onComplete();

    TextInput* answerInput = nullptr;
    cocos2d::ui::Text* questionLabel = nullptr;
    TextInput* newPasswordInput = nullptr;
    cocos2d::ui::Button* completeButton = nullptr;
    LivenessToken alive;
};
