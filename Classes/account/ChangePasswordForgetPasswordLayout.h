// The reset step of a forgotten password: shows the way the user chose to
// prove the account (1 a phone code, 2 an e-mail code, 5 the security
// question) and focuses its first input; any other way shows nothing.
#pragma once

#include "ui/UILayout.h"

class ChangePasswordForgetPasswordCheckPhoneLayout;
class ChangePasswordForgetPasswordCheckEmailLayout;
class ChangePasswordForgetPasswordCheckQuestionLayout;

class ChangePasswordForgetPasswordLayout : public cocos2d::ui::Layout {
public:
    static ChangePasswordForgetPasswordLayout* create();
    bool init() override;
    void onEnter() override;
    ~ChangePasswordForgetPasswordLayout() override;

    void setCheckType(int type) { checkType = type; }
    int getCheckType() const { return checkType; }
    ChangePasswordForgetPasswordCheckPhoneLayout* getPhoneLayout() const { return phoneLayout; }
    ChangePasswordForgetPasswordCheckEmailLayout* getEmailLayout() const { return emailLayout; }
    ChangePasswordForgetPasswordCheckQuestionLayout* getQuestionLayout() const { return questionLayout; }
    // The reset layout on screen, or null.
    cocos2d::ui::Layout* getShownLayout() const;

private:
    int checkType = 1;
    ChangePasswordForgetPasswordCheckPhoneLayout* phoneLayout = nullptr;
    ChangePasswordForgetPasswordCheckEmailLayout* emailLayout = nullptr;
    ChangePasswordForgetPasswordCheckQuestionLayout* questionLayout = nullptr;
};
