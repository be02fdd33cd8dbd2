// The change step of the password page: the current and a new password,
// checked here and sent as digests; the forgotten-password button asks how
// to prove the account and hands the choice to the page.
#pragma once

#include <string>

#include "account/SecurityParts.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class TextInput;

class ChangePasswordChangePasswordLayout : public cocos2d::ui::Layout {
public:
    static ChangePasswordChangePasswordLayout* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    TextInput* getOldPasswordInput() const { return oldPasswordInput; }
    TextInput* getNewPasswordInput() const { return newPasswordInput; }
    cocos2d::ui::Button* getChangeButton() const { return changeButton; }
    cocos2d::ui::Button* getForgetButton() const { return forgetButton; }

    // The key of the toast that refuses the typed pair, in the step's order
    // of checks; null when the pair may be sent.
    static const char* refusalOf(const std::string& typedOld, const std::string& typedNew);

private:
    void onChange();
    void onForget();

    TextInput* oldPasswordInput = nullptr;
    TextInput* newPasswordInput = nullptr;
    cocos2d::ui::Button* changeButton = nullptr;
    cocos2d::ui::Button* forgetButton = nullptr;
    security_parts::OwnListeners listeners;
    LivenessToken alive;
};
