// What the account-security page shows a guest account (neither a bound
// phone nor a bound e-mail address): register this guest account, or sign
// in to another, registered one after a warning. UI thread.
#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class DialogMessage;

class SafetyTmpUserLayout : public cocos2d::ui::Layout {
public:
    static SafetyTmpUserLayout* create();

    bool init() override;

    // The warning before signing in to another account.
    DialogMessage* showLoginTips();

    cocos2d::ui::Button* getLoginButton() const { return loginButton; }
    cocos2d::ui::Button* getRegisterButton() const { return registerButton; }

protected:
    friend struct CreateNodeAccess;
    SafetyTmpUserLayout() = default;

private:
    cocos2d::ui::Button* loginButton = nullptr;
    cocos2d::ui::Button* registerButton = nullptr;
};
