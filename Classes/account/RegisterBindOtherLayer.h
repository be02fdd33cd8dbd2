// The last step of a registration: the kind of account the new one lacks
// (an e-mail address after a mobile number, a mobile number after an e-mail
// address) gets a code and is bound to it; then the home page. It can be
// skipped for the home page.
#pragma once

#include <memory>
#include <string>

#include "account/RegisterBaseLayer.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"

class CountryCodeSelector;
class RegisterConfigButton;
class TextInput;

class RegisterBindOtherLayer : public RegisterBaseLayer {
public:
    static RegisterBindOtherLayer* create(cocos2d::LayerMultiplex* steps);
    ~RegisterBindOtherLayer() override;

    void onEnter() override;
    void update(float delta) override;
    bool init() override;

    TextInput* getAccountInput() const { return accountInput; }
    TextInput* getCodeInput() const { return codeInput; }
    cocos2d::ui::Button* getCodeButton() const { return codeButton; }
    cocos2d::ui::Button* getFinishButton() const { return finishButton; }
    cocos2d::ui::Button* getSkipButton() const { return skipButton; }
    RegisterConfigButton* getCountryCodeButton() const { return countryCodeButton; }
    CountryCodeSelector* getSelector() const { return selector.get(); }

    void onGetCodeClicked();
    void onFinishClicked();
    void onSkipClicked();

private:
    friend struct ::CreateNodeAccess;
    explicit RegisterBindOtherLayer(cocos2d::LayerMultiplex* steps);

    void onGetCodeResult(int ret, ptc::GetVerifyCode::response* response);
    void onBindResult(int ret, ptc::VerifyVerifyCode::response* response);

    cocos2d::ui::Button* finishButton = nullptr;
    cocos2d::ui::Button* skipButton = nullptr;
    cocos2d::ui::Button* codeButton = nullptr;
    TextInput* accountInput = nullptr;
    TextInput* codeInput = nullptr;
    RegisterConfigButton* countryCodeButton = nullptr;
    std::unique_ptr<CountryCodeSelector> selector;
};
