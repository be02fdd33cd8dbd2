#include "account/ChangePasswordForgetPasswordCheckCodeLayout.h"

#include "account/ChangePasswordForgetPasswordCheckQuestionLayout.h"
#include "account/ChangePasswordScene.h"
#include "api/account/AccountRequests.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

ChangePasswordForgetPasswordCheckCodeLayout::ChangePasswordForgetPasswordCheckCodeLayout(const Member& row)
    : member(row), codeResend(row.family) {}
ChangePasswordForgetPasswordCheckCodeLayout::~ChangePasswordForgetPasswordCheckCodeLayout() = default;

bool ChangePasswordForgetPasswordCheckCodeLayout::init() {
    if (!Layout::init()) return false;
    const std::string keys = member.keyPrefix;
    security_parts::addLabel(this, Utils::getString(keys + "tip"), Vec2(960, 860));
    sentTip = security_parts::addLabel(this, Utils::getString(keys + "senttip") + codeResend.boundAccount(),
                                       Vec2(960, 800));
    sentTip->setVisible(false);
    codeInput = security_parts::addInput(this, Size(400, 75), security_parts::kDigitsInput,
                                         Utils::getString("common_inputcheckcode"), Vec2(570, 700));
    newPasswordInput = security_parts::addInput(this, Size(800, security_parts::kInputHeight), 0,
                                                Utils::getString("changepassword_changepasswordforgetpassword_npplaceholder"),
                                                Vec2(570, 520));
    if (!codeInput || !newPasswordInput) return false;
    newPasswordInput->setPasswordEnabled(true);
    resendButton = security_parts::addButton(this, Utils::getString("common_resend"), Vec2(member.resendX, 737.5f));
    codeResend.attach(this, sentTip, resendButton);
    security_parts::addLabel(this, Utils::getString("changepassword_changepasswordforgetpassword_nptip"), Vec2(960, 620));
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 460));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 355));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNext(); });
    security_parts::addAppealButton(this, Vec2(960, 250));
    return true;
}

void ChangePasswordForgetPasswordCheckCodeLayout::onEnter() {
    Layout::onEnter();
    codeResend.onEnter();
}

void ChangePasswordForgetPasswordCheckCodeLayout::onExit() {
    codeResend.onExit();
    Layout::onExit();
}

void ChangePasswordForgetPasswordCheckCodeLayout::onNext() {
    const char* refusal =
        ChangePasswordForgetPasswordCheckQuestionLayout::refusalOf(newPasswordInput->getString(), member.typeCheckKey);
    if (refusal && *refusal) {
        security_parts::toast(Utils::getString(refusal));
        return;
    }
    ptc::setpassword::request request;
    fillRequestIdentity(request, "User", "set_password");
    request.set_username(codeResend.boundAccount());
    request.set_verify_code(ptc::AccountRequests::withoutBlanks(codeInput->getString()));
    request.set_password(ptc::AccountRequests::passwordDigest(newPasswordInput->getString()));
    request.set_is_login(0);
    ChangePasswordScene::sendPassword(request, this, nextButton, alive.share(), "");
}
