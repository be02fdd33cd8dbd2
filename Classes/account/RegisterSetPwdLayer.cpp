#include "account/RegisterSetPwdLayer.h"

#include <glog/logging.h>

#include <new>
#include <utility>

#include "2d/CCLayer.h"
#include "account/AccountCheck.h"
#include "account/RegisterParts.h"
#include "account/RegisterScene.h"
#include "account/RegisterSetQuestionLayer.h"
#include "account/RegisterUserInviteCodeDialog.h"
#include "account/VerifyCodeThrottle.h"
#include "api/account/AccountRequests.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "net/LogMask.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kRegisteredAction = 54;
constexpr int kSuccessChoiceAction = 180;
}  // namespace

RegisterSetPwdLayer* RegisterSetPwdLayer::create(cocos2d::LayerMultiplex* multiplex, std::string account) {
    return create(multiplex, std::move(account), false);
}

RegisterSetPwdLayer* RegisterSetPwdLayer::create(cocos2d::LayerMultiplex* multiplex, std::string account,
                                                 bool forgetMode) {
    return createNode<RegisterSetPwdLayer>(multiplex, std::move(account), forgetMode);
}

RegisterSetPwdLayer::RegisterSetPwdLayer(cocos2d::LayerMultiplex* steps, std::string sentTo, bool forget)
    : RegisterBaseLayer(steps), forgetMode(forget) {
    account = std::move(sentTo);
}

RegisterSetPwdLayer::~RegisterSetPwdLayer() { unscheduleUpdate(); }

int RegisterSetPwdLayer::codeType() const {
    if (forgetMode) return kCodeForgotPassword;
    return guestUpgradeMode ? kCodeBind : kCodeRegister;
}

void RegisterSetPwdLayer::setModes(bool guestUpgrade, bool safetyPage) {
    guestUpgradeMode = guestUpgrade;
    fromSafetyPage = safetyPage;
}

void RegisterSetPwdLayer::handOver(const std::string& sentTo) {
    account = sentTo;
    // The entry restarts the countdown from what the code's wait has left.
    countdownLeft = countdownStart;
}

bool RegisterSetPwdLayer::init() {
    if (!RegisterBaseLayer::init()) return false;
    const float middle = register_parts::middleX();
    float d = 0;
    if (forgetMode) {
        titleText->setString(Utils::getString("forget_pwd_scene_title"));
        d = 111;
    } else {
        register_parts::addStepBar(this, 1, false);
    }

    // Above the resend button's top (704 + d), not across it: the account
    // the code went to ends under the button's right half otherwise.
    sentTip = register_parts::addText(this, "", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 738 + d));
    sentTip->setString("");

    codeInput = register_parts::makeInput(Size(395, 75), Rect(18, 0, 377, 75), register_parts::kDigitsInput,
                                          "register_inputcode_hint");
    if (!codeInput) return false;
    register_parts::place(codeInput, this, Vec2::ZERO, Vec2(562, 629 + d));

    // Beside the code input and as high as it, not reaching over its line.
    resendButton = register_parts::makeButton("", Size(426, 75));
    resendButton->setTitleText(Utils::format(Utils::getString("register_resend_btn_title").c_str(), countdownStart));
    resendButton->setAnchorPoint(Vec2::ZERO);
    resendButton->setPosition(Vec2(971, 629 + d));
    resendButton->setEnabled(false);
    resendButton->addClickEventListener([this](cocos2d::Ref*) { resendCode(); });
    addChild(resendButton);

    if (forgetMode) d = 65;

    passwordInput = register_parts::makeInput(Size(793, 75), Rect(18, 0, 775, 75), register_parts::kAccountInput,
                                              "register_inputpwd_hint");
    if (!passwordInput) return false;
    passwordInput->setPasswordEnabled(true);
    register_parts::place(passwordInput, this, Vec2(0.5f, 0), Vec2(middle, 448 + d));

    register_parts::addText(this, "please_set_newpwd_lab", 26, register_parts::kGrey, Vec2(0.5f, 0),
                            Vec2(middle, 590 + d));
    register_parts::addText(this, "register_setpwd_tips", 26, register_parts::kGrey, Vec2(0.5f, 0),
                            Vec2(middle, 544 + d));

    inviteButton = register_parts::makeButton("register_add_invite_code", Size(297, 128));
    inviteButton->setAnchorPoint(Vec2(0.5f, 0));
    inviteButton->setPosition(Vec2(middle, 251 + d));
    inviteButton->setVisible(false);
    inviteButton->addClickEventListener([this](cocos2d::Ref*) { onInviteCodeClicked(); });
    addChild(inviteButton);

    register_parts::addText(this, "tv_input_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 402 + d));

    submitButton = register_parts::place(register_parts::makeButton(forgetMode ? "finish_lab" : "register_btn_title", Size(297, 128)), this, Vec2(0.5f, 0), Vec2(middle, 251 + d));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { submit(""); });

    if (!forgetMode) {
        submitButton->setAnchorPoint(Vec2::ZERO);
        submitButton->setPosition(Vec2(middle + 50, 251));
        inviteButton->setAnchorPoint(Vec2(1, 0));
        inviteButton->setPosition(Vec2(middle - 50, 251));
        inviteButton->setVisible(true);
    } else {
        // No invitation on a reset: the hidden button takes no focus.
        inviteButton->setEnabled(false);
    }
    return true;
}

void RegisterSetPwdLayer::onEnter() {
    RegisterBaseLayer::onEnter();
    // Leaving the step stops its schedules; the entry picks the countdown up
    // from the code's own wait, which a new code has just restarted.
    unscheduleUpdate();
    unschedule(CC_SCHEDULE_SELECTOR(RegisterSetPwdLayer::update));
    startCountdown(VerifyCodeThrottle::secondsLeft(codeType(), account));
    sentTip->setString(Utils::format(Utils::getString("register_sended_tips").c_str(), account.c_str()));
    FocusManager::getInstance()->setFocus(codeInput);
}

void RegisterSetPwdLayer::startCountdown(int seconds) {
    countdownLeft = seconds;
    if (countdownLeft <= 0) {
        countdownLeft = 0;
        resendButton->setEnabled(true);
        resendButton->setTitleText(Utils::getString("register_resend_btn_title2"));
        return;
    }
    resendButton->setEnabled(false);
    resendButton->setTitleText(Utils::format(Utils::getString("register_resend_btn_title").c_str(), countdownLeft));
    schedule(CC_SCHEDULE_SELECTOR(RegisterSetPwdLayer::update), 1.0f);
}

void RegisterSetPwdLayer::update(float) {
    --countdownLeft;
    if (countdownLeft > 0) {
        resendButton->setTitleText(Utils::format(Utils::getString("register_resend_btn_title").c_str(), countdownLeft));
        return;
    }
    resendButton->setEnabled(true);
    resendButton->setTitleText(Utils::getString("register_resend_btn_title2"));
    unschedule(CC_SCHEDULE_SELECTOR(RegisterSetPwdLayer::update));
}

void RegisterSetPwdLayer::resendCode() {
    requestVerifyCode(
        account, codeType(),
        [this](int ret, ptc::GetVerifyCode::response* response) { onResendResult(ret, response); }, resendButton);
}

void RegisterSetPwdLayer::onResendResult(int ret, ptc::GetVerifyCode::response* response) {
    if (ret != 0) {
        ToastManager::showText(response ? response->msg() : std::string(), EmptyToast::Skip);
        return;
    }
    unschedule(CC_SCHEDULE_SELECTOR(RegisterSetPwdLayer::update));
    startCountdown(VerifyCodeThrottle::secondsLeft(codeType(), account));
}

void RegisterSetPwdLayer::onInviteCodeClicked() {
    if (const char* refusal = account_check::passwordRule(codeInput->getString(), passwordInput->getString())) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    RegisterUserInviteCodeDialog* dialog = RegisterUserInviteCodeDialog::create(this);
    if (!dialog) return;
    dialog->getSubmitButton()->addClickEventListener([this, dialog](cocos2d::Ref*) { onInviteCodeConfirmed(dialog); });
    dialog->show();
}

void RegisterSetPwdLayer::onInviteCodeConfirmed(RegisterUserInviteCodeDialog* dialog) {
    const std::string invite = dialog->getInviteCode();
    if (invite.empty()) {
        ToastManager::showKey("register_invite_code_empty_tips", EmptyToast::Skip);
        return;
    }
    // The dialog stays under the waiting one: a refused code can be corrected.
    submit(invite);
}

void RegisterSetPwdLayer::submit(const std::string& typedInvite) {
    const std::string code = ptc::AccountRequests::withoutBlanks(codeInput->getString());
    const std::string password = ptc::AccountRequests::withoutBlanks(passwordInput->getString());
    if (const char* refusal = account_check::passwordRule(code, password)) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    const std::string invite = ptc::AccountRequests::withoutBlanks(typedInvite);
    requestVerifyVerifyCode(codeType(), account, code, password, invite,
                            [this, invite](int ret, ptc::VerifyVerifyCode::response* response) {
                                onVerifyResult(ret, response, invite);
                            });
}

void RegisterSetPwdLayer::onVerifyResult(int ret, ptc::VerifyVerifyCode::response* response,
                                         const std::string& inviteCode) {
    if (ret != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return;
    }
    // The token is the account's key: the line shows the rest of the answer.
    LOG(INFO) << "registered: " << LogMask::mask(response->toJsonString());
    register_parts::signIn(response->user_info());

    if (forgetMode || (guestUpgradeMode && !fromSafetyPage)) {
        register_parts::goHome();
        return;
    }
    Utils::reportAction(kRegisteredAction, inviteCode.empty() ? "Region" : "InviteCode");
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setDismissOnTouchOutside(false);
    dialog->setBackKeys(std::set<int>());
    dialog->setMessage(Utils::getString("register_success_tips"));
    dialog->addButton(Utils::getString("register_gomain_btn_title"), [this](cocos2d::Ref*) { onGoMainClicked(); },
                      false);
    dialog->addButton(Utils::getString("register_continue_set_btn_title"),
                      [this, dialog](cocos2d::Ref*) {
                          dialog->dismiss();
                          onContinueSetClicked();
                      },
                      true);
    dialog->show();
}

void RegisterSetPwdLayer::onGoMainClicked() {
    Utils::reportAction(kSuccessChoiceAction, Utils::getString("register_gomain_btn_title"));
    register_parts::goHome();
}

void RegisterSetPwdLayer::onContinueSetClicked() {
    Utils::reportAction(kSuccessChoiceAction, Utils::getString("register_continue_set_btn_title"));
    RegisterSetQuestionLayer* question = RegisterSetQuestionLayer::create(multiplex);
    if (!question) return;
    showStep(question, RegisterScene::kStageQuestion);
}
