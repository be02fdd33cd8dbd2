#include "account/RegisterBindOtherLayer.h"

#include <new>

#include "account/AccountCheck.h"
#include "account/CountryCodeSelector.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterParts.h"
#include "account/VerifyCodeThrottle.h"
#include "api/account/AccountRequests.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kBoundAction = 182;
}

RegisterBindOtherLayer* RegisterBindOtherLayer::create(cocos2d::LayerMultiplex* steps) {
    return createNode<RegisterBindOtherLayer>(steps);
}

RegisterBindOtherLayer::RegisterBindOtherLayer(cocos2d::LayerMultiplex* steps) : RegisterBaseLayer(steps) {}

RegisterBindOtherLayer::~RegisterBindOtherLayer() { unschedule(CC_SCHEDULE_SELECTOR(RegisterBindOtherLayer::update)); }

bool RegisterBindOtherLayer::init() {
    if (!RegisterBaseLayer::init()) return false;
    const float middle = register_parts::middleX();
    register_parts::addStepBar(this, 3, true);
    const bool bindsEmail = MyUser::getBindEmail().empty();
    const bool phoneBound = !MyUser::getBindPhone().empty();

    register_parts::addText(
        this, bindsEmail ? "register_continue_bind_with_mail_tips" : "register_continue_bind_with_phone_tips", 26,
        register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 723));

    accountInput = register_parts::makeInput(Size(793, 75), Rect(18, 0, 757, 75), register_parts::kAccountInput,
                                             bindsEmail ? "register_inputmail_hint" : "register_inputphone_hint");
    codeInput = register_parts::makeInput(Size(395, 75), Rect(18, 0, 359, 75), register_parts::kDigitsInput,
                                          "register_inputcode_hint");
    if (!accountInput || !codeInput) return false;
    register_parts::place(accountInput, this, Vec2(0.5f, 0), Vec2(middle, 627));
    register_parts::place(codeInput, this, Vec2::ZERO, Vec2(562, 492));

    finishButton = register_parts::place(register_parts::makeButton("bind_finish_btn_title", Size(304, 128)), this, Vec2(0.5f, 0), Vec2(middle, 285));
    finishButton->addClickEventListener([this](cocos2d::Ref*) { onFinishClicked(); });

    // As tall as the code's field beside it and level with it, as the
    // set-password step's resend button is: the painted button has no clear
    // band above and below its face.
    codeButton = register_parts::place(register_parts::makeButton("register_getcode_lab", Size(420, 75)), this, Vec2::ZERO, Vec2(966, 492));
    codeButton->addClickEventListener([this](cocos2d::Ref*) { onGetCodeClicked(); });

    if (Utils::isPartnerChannel() || (Utils::isEnglishChannel() && !phoneBound)) {
        accountInput->setContentSize(Size(471, 75));
        accountInput->setAnchorPoint(Vec2::ZERO);
        accountInput->setPosition(Vec2(930, 627));
        accountInput->setTextArea(Rect(26, 0, 445, 75));
        countryCodeButton = RegisterConfigButton::create();
        if (!countryCodeButton) return false;
        register_parts::place(countryCodeButton, this, Vec2::ZERO, Vec2(520, 627));
        codeInput->setPosition(Vec2(520, 492));
        codeButton->setPosition(Vec2(924, 492));
        // No e-mail row here: the phone placeholder stands whatever is bound.
        selector = std::make_unique<CountryCodeSelector>(this, countryCodeButton, accountInput,
                                                         CountryCodeSelector::EmailRow::None);
        selector->requestCountryCodes();
    }

    skipButton = register_parts::place(register_parts::makeFramedButton("skip_set_btn_normal.png", "skip_set_btn_select.png",
                                                  "register_skip_step_lab", Size(240, 80)), this, Vec2(0.5f, 0), Vec2(middle, 195));
    skipButton->addClickEventListener([this](cocos2d::Ref*) { onSkipClicked(); });
    return true;
}

void RegisterBindOtherLayer::onEnter() {
    RegisterBaseLayer::onEnter();
    FocusManager::getInstance()->setFocus(accountInput);
}

void RegisterBindOtherLayer::onGetCodeClicked() {
    const account_check::Result checked =
        account_check::bindOther(accountInput->getString(), !MyUser::getBindPhone().empty(),
                                 !MyUser::getBindEmail().empty(), selector ? selector->countryCode() : "");
    if (checked.refusal) {
        ToastManager::showKey(checked.refusal, EmptyToast::Skip);
        return;
    }
    account = checked.account;
    requestVerifyCode(
        account, kCodeBind,
        [this](int ret, ptc::GetVerifyCode::response* response) { onGetCodeResult(ret, response); }, codeButton);
}

void RegisterBindOtherLayer::onGetCodeResult(int ret, ptc::GetVerifyCode::response* response) {
    if (ret != 0) {
        ToastManager::showText(response ? response->msg() : std::string(), EmptyToast::Skip);
        return;
    }
    countdownLeft = VerifyCodeThrottle::secondsLeft(kCodeBind, account);
    // A new code always goes to the address already sent.
    accountInput->setEnabled(false);
    if (countdownLeft <= 0) return;
    codeButton->setEnabled(false);
    codeButton->setTitleText(Utils::format(Utils::getString("register_resend_btn_title").c_str(), countdownLeft));
    schedule(CC_SCHEDULE_SELECTOR(RegisterBindOtherLayer::update), 1.0f);
}

void RegisterBindOtherLayer::update(float) {
    --countdownLeft;
    if (countdownLeft > 0) {
        codeButton->setTitleText(Utils::format(Utils::getString("register_resend_btn_title").c_str(), countdownLeft));
        return;
    }
    codeButton->setEnabled(true);
    codeButton->setTitleText(Utils::getString("register_resend_btn_title2"));
    unschedule(CC_SCHEDULE_SELECTOR(RegisterBindOtherLayer::update));
}

void RegisterBindOtherLayer::onFinishClicked() {
    const std::string code = ptc::AccountRequests::withoutBlanks(codeInput->getString());
    if (!ptc::AccountRequests::isCodeComplete(code)) {
        ToastManager::showKey("register_inputcode_hint", EmptyToast::Skip);
        return;
    }
    requestVerifyVerifyCode(kCodeBind, account, code, "", "",
                            [this](int ret, ptc::VerifyVerifyCode::response* response) { onBindResult(ret, response); });
}

void RegisterBindOtherLayer::onBindResult(int ret, ptc::VerifyVerifyCode::response* response) {
    if (ret != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return;
    }
    Utils::reportAction(kBoundAction, "");
    register_parts::goHome();
}

void RegisterBindOtherLayer::onSkipClicked() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("register_bind_skip_tips"));
    dialog->addButton(Utils::getString("register_skip_step_lab"), [](cocos2d::Ref*) { register_parts::goHome(); },
                      false);
    dialog->addButton(Utils::getString("register_continue_set_btn_title"), true);
    dialog->show();
}
