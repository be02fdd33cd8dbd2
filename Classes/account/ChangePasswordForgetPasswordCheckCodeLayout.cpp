#include "account/ChangePasswordForgetPasswordCheckCodeLayout.h"

#include "account/ChangePasswordForgetPasswordCheckQuestionLayout.h"
#include "account/ChangePasswordScene.h"
#include "api/account/AccountRequests.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

ChangePasswordForgetPasswordCheckCodeLayout::ChangePasswordForgetPasswordCheckCodeLayout(const Member& row)
    : VerifyCodeStep(row.family), member(row) {}
ChangePasswordForgetPasswordCheckCodeLayout::~ChangePasswordForgetPasswordCheckCodeLayout() = default;

bool ChangePasswordForgetPasswordCheckCodeLayout::init() {
    if (!Layout::init()) return false;
    const std::string keys = member.keyPrefix;
    if (!addCodeRows(keys + "tip", keys + "senttip", Size(400, 75), Vec2(570, 700))) return false;
    newPasswordInput = security_parts::addInput(this, Size(800, security_parts::kInputHeight), 0,
                                                Utils::getString("changepassword_changepasswordforgetpassword_npplaceholder"),
                                                Vec2(570, 520));
    if (!newPasswordInput) return false;
    newPasswordInput->setPasswordEnabled(true);
    attachResend(security_parts::addButton(this, Utils::getString("common_resend"), Vec2(member.resendX, 737.5f)));
    security_parts::addLabel(this, Utils::getString("changepassword_changepasswordforgetpassword_nptip"), Vec2(960, 620));
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 460));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 355));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNext(); });
    security_parts::addAppealButton(this, Vec2(960, 250));
    return true;
}

void ChangePasswordForgetPasswordCheckCodeLayout::onNext() {
    const char* refusal =
        ChangePasswordForgetPasswordCheckQuestionLayout::refusalOf(newPasswordInput->getString(), member.typeCheckKey);
    if (refusal && *refusal) {
        ToastManager::showKey(refusal, EmptyToast::Skip);
        return;
    }
    ptc::setpassword::request request;
    fillRequestIdentity(request, "User", "set_password");
    request.set_username(codeResend.boundAccount());
    request.set_verify_code(ptc::AccountRequests::withoutBlanks(getCodeInput()->getString()));
    request.set_password(ptc::AccountRequests::passwordDigest(newPasswordInput->getString()));
    request.set_is_login(0);
    ChangePasswordScene::sendPassword(request, this, nextButton, alive.share(), "");
}
