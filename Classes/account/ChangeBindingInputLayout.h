// The change-binding page's first step when the account has nothing to
// prove itself with: the new phone number or e-mail address alone. The
// step asks the server to send a code there and hands the account to the
// page. ChangeBindingInputPhoneLayout and ChangeBindingInputEmailLayout are
// its two members.
#pragma once

#include <memory>
#include <string>

#include "account/SecurityParts.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class CountryCodeSelector;
class RegisterConfigButton;
class TextInput;

class ChangeBindingInputLayout : public cocos2d::ui::Layout {
public:
    // A new account gets at most one code in this time, however often the
    // step is entered or its button pressed.
    static constexpr int kCodeWaitSeconds = 60;
    static constexpr int kCodeType = 4;

    struct Member {
        const char* prefix;
        int bindKind;  // 1 phone (digits, country selector), 2 e-mail ("@")
        const char* tipKey;
        const char* placeholderKey;
        const char* emptyKey;
    };

    ~ChangeBindingInputLayout() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onNextClicked();
    void requestVerifyCode();

    TextInput* getAccountInput() const { return accountInput; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    CountryCodeSelector* getCountryCodes() const { return countryCodes.get(); }

protected:
    explicit ChangeBindingInputLayout(const Member& member);

private:
    std::string event(const char* result) const { return std::string(member.prefix) + "_event_" + result; }

    Member member;
    std::unique_ptr<CountryCodeSelector> countryCodes;
    RegisterConfigButton* countryCodeButton = nullptr;
    cocos2d::ui::Text* accountTip = nullptr;
    TextInput* accountInput = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    security_parts::OwnListeners listeners;
    LivenessToken alive;
};
