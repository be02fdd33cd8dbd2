#include "account/RegisterBindLayer.h"

#include <new>

#include "account/AccountCheck.h"
#include "account/CountryCodeSelector.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterParts.h"
#include "account/RegisterScene.h"
#include "account/RegisterSetPwdLayer.h"
#include "account/VerifyCodeThrottle.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/SignInState.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/TextInput.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kAccountExists = -107;
constexpr int kKeyB = 1005;
// The user agreement's action number.
constexpr int kOpenAgreement = 32;
}  // namespace

RegisterBindLayer* RegisterBindLayer::create(cocos2d::LayerMultiplex* multiplex) {
    return createNode<RegisterBindLayer>(multiplex);
}

RegisterBindLayer::RegisterBindLayer(cocos2d::LayerMultiplex* steps) : RegisterBaseLayer(steps) {}

RegisterBindLayer::~RegisterBindLayer() = default;

void RegisterBindLayer::setGuestUpgrade(bool upgrade, bool safetyPage) {
    guestUpgrade = upgrade;
    fromSafetyPage = safetyPage;
    if (accountInput) {
        accountInput->setPlaceHolder(
            Utils::getString(emailAllowed() ? "register_input_hint" : "register_inputphone_hint"));
    }
}

bool RegisterBindLayer::emailAllowed() const { return guestUpgrade || Global::getCanRegisterByEmail(); }

bool RegisterBindLayer::init() {
    if (!RegisterBaseLayer::init()) return false;
    register_parts::addStepBar(this, 0, false);
    const float middle = register_parts::middleX();

    accountInput = register_parts::makeInput(Size(793, 75), Rect(82, 0, 703, 75), register_parts::kAccountInput,
                                             emailAllowed() ? "register_input_hint" : "register_inputphone_hint");
    if (!accountInput) return false;
    register_parts::place(accountInput, this, Vec2(0.5f, 0), Vec2(middle, 673));

    auto* icon = cocos2d::ui::ImageView::create("login_account_etx_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    icon->ignoreContentAdaptWithSize(false);
    icon->setContentSize(Size(41, 48));
    register_parts::place(icon, this, Vec2::ZERO, Vec2(590, 686));

    if (Utils::isPartnerChannel() || Utils::isEnglishChannel()) {
        accountInput->setContentSize(Size(471, 75));
        accountInput->setAnchorPoint(Vec2::ZERO);
        accountInput->setPosition(Vec2(930, 673));
        accountInput->setTextArea(Rect(26, 0, 445, 75));
        icon->setVisible(false);
        countryCodeButton = RegisterConfigButton::create();
        if (!countryCodeButton) return false;
        register_parts::place(countryCodeButton, this, Vec2::ZERO, Vec2(520, 673));
        selector = std::make_unique<CountryCodeSelector>(this, countryCodeButton, accountInput,
                                                         CountryCodeSelector::EmailRow::WhenOffered);
        selector->requestCountryCodes();
    }

    register_parts::addText(this, "tv_input_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 628));

    codeButton = register_parts::place(register_parts::makeButton("register_getcode_lab", Size(341, 128)), this, Vec2(0.5f, 0), Vec2(middle, 466));
    codeButton->addClickEventListener([this](cocos2d::Ref*) { onGetCodeClicked(); });

    register_parts::addText(this, "register_tips1_lab", 36, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 398));

    // A link to the user agreement, not a box to tick.
    auto* agreement = cocos2d::ui::Button::create("image/aboutus_agreement_normal.png",
                                                  "image/aboutus_agreement_press.png");
    agreement->setAnchorPoint(Vec2(0.5f, 0));
    agreement->setPosition(Vec2(middle, 270));
    agreement->setTitleText(Utils::getString("register_agreement_lab"));
    agreement->setTitleFontSize(30);
    agreement->setFocusEnabled(true);
    agreement->addClickEventListener([](cocos2d::Ref*) {
        openPage(kOpenAgreement, PageParams{});
    });
    addChild(agreement);
    return true;
}

void RegisterBindLayer::onEnter() {
    RegisterBaseLayer::onEnter();
    FocusManager::getInstance()->setFocus(accountInput);
}

void RegisterBindLayer::onGetCodeClicked() {
    const ptc::country_code_entity none;
    const account_check::Result checked = account_check::registration(
        accountInput->getString(), selector != nullptr, selector ? selector->selected() : none, emailAllowed());
    if (checked.refusal) {
        ToastManager::showKey(checked.refusal, EmptyToast::Skip);
        return;
    }
    const int type = guestUpgrade ? kCodeBind : kCodeRegister;
    requestVerifyCode(
        checked.account, type,
        [this, sent = checked.account, isEmail = checked.isEmail](int ret, ptc::GetVerifyCode::response* response) {
            onGetCodeResult(ret, response, sent, isEmail);
        },
        codeButton);
}

void RegisterBindLayer::onGetCodeResult(int ret, ptc::GetVerifyCode::response* response, const std::string& sent,
                                        bool isEmail) {
    if (ret == 0) {
        if (!setPwdStep) {
            setPwdStep = RegisterSetPwdLayer::create(multiplex, sent);
            if (!setPwdStep) return;
            setPwdStep->setModes(guestUpgrade, fromSafetyPage);
        } else {
            setPwdStep->handOver(sent);
        }
        showStep(setPwdStep, RegisterScene::kStagePassword);
        return;
    }
    if (ret == kAccountExists) {
        offerSignIn(sent, isEmail);
        return;
    }
    ToastManager::showText(response ? response->msg() : std::string(), EmptyToast::Skip);
}

void RegisterBindLayer::offerSignIn(const std::string& sent, bool isEmail) {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kKeyB});
    const std::string kind = Utils::getString(isEmail ? "mail_lab" : "phone_lab");
    dialog->setMessage(Utils::format(Utils::getString("register_account_exist_tips").c_str(), kind.c_str(),
                                     sent.c_str(), sent.c_str()));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_sure"),
        [dialog, sent](cocos2d::Ref*) {
            // The sign-in shows the account in its field when it comes back.
            registeredAccount = sent;
            dialog->dismiss();
            cocos2d::Director::getInstance()->popScene();
        },
        false);
    dialog->show();
}
