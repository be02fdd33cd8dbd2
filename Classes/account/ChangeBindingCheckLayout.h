// The first step of the change-binding page when the user proves himself by
// a code sent to the phone or e-mail address already bound: on one screen
// the code and the new phone number or address. The server checks the code
// and sends a new one to the new account; the step then hands that account
// to the page. ChangeBindingCheckPhoneLayout and ChangeBindingCheckEmailLayout
// are its two members.
#pragma once

#include <memory>
#include <string>

#include "account/VerifyCodeStep.h"
#include "api/records/calls_account.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"

class CountryCodeSelector;
class RegisterConfigButton;
class TextInput;

class ChangeBindingCheckLayout : public VerifyCodeStep {
public:
    // What tells the two members apart.
    struct Member {
        VerifyCodeResend::Family family;
        const char* keyPrefix;         // of the text keys
        const char* emptyEmailKey;     // the toast of an empty new address
        bool spacesOffBeforeChecks;    // the phone member tests the account without its spaces
    };

    ~ChangeBindingCheckLayout() override;

    bool init() override;

    // The kind of the new account: 1 phone number, 2 e-mail address.
    void setBindType(int kind);
    int getBindType() const { return bindKind; }

    void onNextClicked();
    void requestVerifyCodeEx();

    cocos2d::ui::Text* getAccountTip() const { return accountTip; }
    TextInput* getAccountInput() const { return accountInput; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    RegisterConfigButton* getCountryCodeButton() const { return countryCodeButton; }
    CountryCodeSelector* getCountryCodes() const { return countryCodes.get(); }

    // Shared with the question step. The selector before the new phone
    // number on the partner and English editions (null elsewhere): the
    // number field narrows beside it and the countries are asked for.
    static std::unique_ptr<CountryCodeSelector> addCountryCodes(cocos2d::ui::Layout* step, TextInput* accountInput,
                                                                RegisterConfigButton*& button);
    // Sends the check of the proof with the new account; the answer is told
    // as the prefix's events ("_event_checkok" carries the account). The
    // button waits for the answer while the step lives.
    static void sendCheck(const ptc::getverifycodeex::request& request, const std::string& prefix,
                          const std::string& account, const LivenessToken& alive, cocos2d::ui::Button* button);

protected:
    explicit ChangeBindingCheckLayout(const Member& member);

private:
    std::string key(const char* ending) const { return std::string(member.keyPrefix) + ending; }
    std::string event(const char* result) const { return codeResend.eventName(result); }

    Member member;
    std::unique_ptr<CountryCodeSelector> countryCodes;
    RegisterConfigButton* countryCodeButton = nullptr;
    int bindKind = 1;
    cocos2d::ui::Text* accountTip = nullptr;
    TextInput* accountInput = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    LivenessToken alive;
};
