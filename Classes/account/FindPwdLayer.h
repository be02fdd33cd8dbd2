// The first step of a password reset before sign-in: the account whose
// password was forgotten gets a code, and the set-password step in its
// forget mode takes the code and the new password. A banned account gets
// the ban notice, from which it can appeal.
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

class FindPwdLayer : public RegisterBaseLayer {
public:
    static FindPwdLayer* create(cocos2d::LayerMultiplex* steps);
    ~FindPwdLayer() override;

    void onEnter() override;
    bool init() override;

    TextInput* getAccountInput() const { return accountInput; }
    cocos2d::ui::Button* getCodeButton() const { return codeButton; }
    cocos2d::ui::Button* getAppealButton() const { return appealButton; }
    RegisterConfigButton* getCountryCodeButton() const { return countryCodeButton; }
    CountryCodeSelector* getSelector() const { return selector.get(); }
    RegisterSetPwdLayer* getSetPwdStep() const { return setPwdStep; }

    void onGetCodeClicked();
    void onAppealClicked();

private:
    friend struct ::CreateNodeAccess;
    explicit FindPwdLayer(cocos2d::LayerMultiplex* steps);

    void onGetCodeResult(int ret, ptc::GetVerifyCode::response* response, const std::string& sent);

    std::unique_ptr<CountryCodeSelector> selector;
    RegisterConfigButton* countryCodeButton = nullptr;
    TextInput* accountInput = nullptr;
    cocos2d::ui::Button* codeButton = nullptr;
    cocos2d::ui::Button* appealButton = nullptr;
    RegisterSetPwdLayer* setPwdStep = nullptr;
};
