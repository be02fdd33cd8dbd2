// The country-code selector of an account field in the partner and English
// builds: asks the server for its countries once, builds the drop-down list
// under the selector button, and keeps the chosen entry, which decides the
// rule the typed account must meet and the prefix it is sent with. An entry
// with an id below 1 (the default) stands for e-mail.
//
// The owning step creates the button and the input, hands them over and
// keeps the selector for its own lifetime (it holds one reference on the
// list). UI thread.
#pragma once

#include <string>
#include <utility>

#include "api/records/calls_social.h"

class PopListDialog;
class RegisterConfigButton;
class TextInput;
namespace cocos2d {
class Node;
}

class CountryCodeSelector {
public:
    // Whether the list begins with the e-mail entry (and a separator line):
    // never; when the server's "is_email" is 1, which also makes it the
    // default; or always, as the default unless the server names a country.
    enum class EmailRow { None, WhenOffered, Always };

    // A country of status 2 is the default unless the e-mail entry is (the
    // last of several wins). The e-mail entry shows the label and sets the
    // placeholder of these keys.
    CountryCodeSelector(cocos2d::Node* owner, RegisterConfigButton* button, TextInput* accountInput, EmailRow emailRow,
                        std::string emailLabelKey = "mail_lab",
                        std::string emailPlaceholderKey = "register_inputmail_hint");
    ~CountryCodeSelector();
    CountryCodeSelector(const CountryCodeSelector&) = delete;
    CountryCodeSelector& operator=(const CountryCodeSelector&) = delete;

    // The steps that change a binding: the list always starts with the
    // separator line (and never with the e-mail entry), the button shows the
    // e-mail icon and "mail_or_id_lab" until a country is chosen, a choice
    // leaves the input's placeholder and keyboard as the step set them, and
    // a failed request is told in a toast. Call before the request.
    void leaveInputAlone();

    // Asks for the countries behind a waiting dialog over the owner. A
    // failed transfer shows nothing (a toast after leaveInputAlone) and
    // leaves the button inert.
    void requestCountryCodes();
    void onCountryCodesResult(int code, const ptc::GetRegisterInfo::response* response);
    // Opens the list hanging from the button's lower left corner.
    void showCountryCodeList();
    void onCountryCodeChosen(const ptc::country_code_entity& entry);
    void onEmailChosen();

    const ptc::country_code_entity& selected() const { return selectedCountryCode; }
    bool isCountryChosen() const { return selectedCountryCode.id() >= 1; }
    // The dialling code of the chosen country; empty for e-mail.
    std::string countryCode() const { return selectedCountryCode.country_code(); }
    PopListDialog* getList() const { return countryCodeList; }

private:
    void showEmail();

    cocos2d::Node* owner;
    RegisterConfigButton* countryCodeButton;
    TextInput* accountInput;
    EmailRow emailRow;
    std::string emailLabelKey;
    std::string emailPlaceholderKey;
    ptc::country_code_entity selectedCountryCode;
    PopListDialog* countryCodeList = nullptr;
    bool inputAlone = false;
};
