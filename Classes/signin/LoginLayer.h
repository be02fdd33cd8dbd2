// The login panel of the welcome scene: the account and password fields and
// the buttons to sign in, sign in as a guest, register, recover a password
// and (when this build has a WeChat sign-in address) sign in by WeChat. Two
// layouts by channel: the default one, and a wide centred one for the
// partner, English, "brotv" and console channels, which but on the consoles
// adds a phone country-code button beside the account field.
#pragma once

#include "signin/WelcomLayer.h"
#include "ui/WidgetsForward.h"

class PopListDialog;
class RegisterConfigButton;
class WechatQrDialog;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

class LoginLayer : public WelcomLayer {
public:
    static constexpr const char* kBackground = "image/aboutus_bg.webp";
    static constexpr const char* kWechatQrEvent = "wechat_qrcode_login";
    static constexpr const char* kWechatAppEvent = "wechat_app_login";
    static constexpr const char* kLogoTextName = "LoginLayer_logoName";
    static constexpr int kShownReport = 18;
    static constexpr int kRegisterReport = 178;
    static constexpr int kWidePasswordLimit = 18;
    // Input types of the account field: a phone number, or an e-mail address or id.
    static constexpr int kPhoneInput = 1;
    static constexpr int kMailOrIdInput = 2;

    static LoginLayer* create(WelcomMultiplex* multiplex, bool visitorUpgrade);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool buildPanel();
    bool buildWidePanel();

    // ---- The phone country codes (wide layout) ----------------------------
    void requestCountryCodes();
    void onCountryCodes(int code, const std::string& body, ptc::GetRegisterInfo::response* response);
    // The account field and the button for a country row, or for the
    // e-mail-or-id row; the list closes.
    void chooseCountry(const ptc::country_code_entity& record);
    void chooseMailOrId();

    // ---- Buttons ----------------------------------------------------------
    void onSignInPressed();
    void onVisitorPressed();
    void onRegisterPressed(bool report);
    void onRecoverPressed();
    void onWechatPressed();

    TextInput* getAccountInput() const { return accountInput; }
    TextInput* getPasswordInput() const { return passwordInput; }
    RegisterConfigButton* getCountryCodeButton() const { return countryCodeButton; }
    PopListDialog* getAccountKindList() const { return accountKindList; }
    cocos2d::ui::Button* getSignInButton() const { return signInButton; }
    cocos2d::ui::Button* getVisitorButton() const { return visitorButton; }
    cocos2d::ui::Button* getRegisterButton() const { return registerButton; }
    cocos2d::ui::Button* getRecoverButton() const { return recoverButton; }
    cocos2d::ui::Button* getWechatButton() const { return wechatButton; }
    cocos2d::ui::Widget* getHint() const { return hint; }
    WechatQrDialog* getWechatDialog() const { return wechatDialog; }
    bool isVisitorUpgrade() const { return visitorUpgrade; }
    bool isWide() const { return wide; }

private:
    friend struct CreateNodeAccess;
    LoginLayer(WelcomMultiplex* layers, bool upgrade) : WelcomLayer(layers), visitorUpgrade(upgrade) {}
    ~LoginLayer() override;

    // The widgets both layouts share, not yet placed.
    void makeCommonWidgets();
    void centreLogoName(float scale);
    void showMailOrIdState();
    void buildCountryList(const ptc::register_info_entity& info);
    void closeWechatDialog();

    PopListDialog* accountKindList = nullptr;  // retained once built
    RegisterConfigButton* countryCodeButton = nullptr;
    cocos2d::EventListenerCustom* qrListener = nullptr;
    cocos2d::EventListenerCustom* appListener = nullptr;
    TextInput* accountInput = nullptr;
    TextInput* passwordInput = nullptr;
    bool visitorUpgrade = false;

    bool wide = false;
    cocos2d::ui::Widget* logo = nullptr;
    cocos2d::ui::Widget* accountIcon = nullptr;
    cocos2d::ui::Widget* passwordIcon = nullptr;
    cocos2d::ui::Widget* hint = nullptr;
    cocos2d::ui::Button* signInButton = nullptr;
    cocos2d::ui::Button* visitorButton = nullptr;
    cocos2d::ui::Button* registerButton = nullptr;
    cocos2d::ui::Button* recoverButton = nullptr;
    cocos2d::ui::Button* wechatButton = nullptr;
    WechatQrDialog* wechatDialog = nullptr;  // while it is open
};
