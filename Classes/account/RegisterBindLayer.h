// The first step of the registration page: the mobile number or e-mail
// address that becomes the account (with the country-code selector in the
// partner and English builds). Its get-code button has the server send a
// code there and shows the set-password step; an account that exists
// already leads back to the sign-in with the account filled in.
#pragma once

#include <memory>
#include <string>

#include "account/RegisterBaseLayer.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"

class CountryCodeSelector;
class RegisterConfigButton;
class RegisterSetPwdLayer;
class TextInput;

class RegisterBindLayer : public RegisterBaseLayer {
public:
    static RegisterBindLayer* create(cocos2d::LayerMultiplex* multiplex);
    ~RegisterBindLayer() override;

    bool init() override;
    void onEnter() override;

    // A guest turns the guest account into this one (scene modes 4 and 6);
    // `fromSafetyPage` in mode 6. Set before init: the placeholder follows.
    void setGuestUpgrade(bool guestUpgrade, bool fromSafetyPage);
    bool isGuestUpgrade() const { return guestUpgrade; }

    TextInput* getAccountInput() const { return accountInput; }
    cocos2d::ui::Button* getCodeButton() const { return codeButton; }
    RegisterConfigButton* getCountryCodeButton() const { return countryCodeButton; }
    CountryCodeSelector* getSelector() const { return selector.get(); }
    RegisterSetPwdLayer* getSetPwdStep() const { return setPwdStep; }

    void onGetCodeClicked();

private:
    friend struct ::CreateNodeAccess;
    explicit RegisterBindLayer(cocos2d::LayerMultiplex* steps);

    bool emailAllowed() const;
    void onGetCodeResult(int ret, ptc::GetVerifyCode::response* response, const std::string& sent, bool isEmail);
    void offerSignIn(const std::string& sent, bool isEmail);

    RegisterConfigButton* countryCodeButton = nullptr;
    std::unique_ptr<CountryCodeSelector> selector;
    RegisterSetPwdLayer* setPwdStep = nullptr;
    TextInput* accountInput = nullptr;
    cocos2d::ui::Button* codeButton = nullptr;
    bool guestUpgrade = false;
    bool fromSafetyPage = false;
};
