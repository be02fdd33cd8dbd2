#include "account/ChangePasswordForgetPasswordCheckQuestionLayout.h"

#include <new>

#include "account/ChangePasswordScene.h"
#include "account/SecurityParts.h"
#include "api/account/AccountRequests.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

std::string text(const char* key) { return Utils::getString(key); }

}  // namespace

ChangePasswordForgetPasswordCheckQuestionLayout* ChangePasswordForgetPasswordCheckQuestionLayout::create() {
    return createNode<ChangePasswordForgetPasswordCheckQuestionLayout>();
}

bool ChangePasswordForgetPasswordCheckQuestionLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    security_parts::addLabel(this, text("changepassword_changepasswordforgetpasswordcheckquestionlayout_tip"),
                             Vec2(960, 860));
    questionLabel = security_parts::addLabel(
        this, text("changepassword_changepasswordforgetpasswordcheckquestionlayout_questiontip") + MyUser::getSafeQuestion(),
        Vec2(960, 800));
    answerInput = security_parts::addInput(
        this, Size(800, 75), 0, text("changepassword_changepasswordforgetpasswordcheckquestionlayout_answerplaceholder"),
        Vec2(560, 700));
    security_parts::addLabel(this, text("changepassword_changepasswordforgetpassword_nptip"), Vec2(960, 620));
    newPasswordInput = security_parts::addInput(
        this, Size(800, security_parts::kInputHeight), 0, text("changepassword_changepasswordforgetpassword_npplaceholder"),
        Vec2(570, 520));
    if (!answerInput || !newPasswordInput) return false;
    newPasswordInput->setPasswordEnabled(true);
    security_parts::addLabel(this, text("common_tvtip"), Vec2(960, 460));
    completeButton = security_parts::addButton(this, text("common_complete"), Vec2(960, 355));
    completeButton->addClickEventListener([this](cocos2d::Ref*) { onComplete(); });
    security_parts::addAppealButton(this, Vec2(960, 250));
    return true;
}

const char* ChangePasswordForgetPasswordCheckQuestionLayout::refusalOf(const std::string& typedPassword,
                                                                       const char* typeCheckKey) {
    const std::string password = ptc::AccountRequests::withoutBlanks(typedPassword);
    if (password.size() > 18) return "password_too_long_tips";
    if (password.find_first_of("\t\r\n") != std::string::npos) return typeCheckKey;
    // The account's rule: 6 to 18 printable characters, as at registration.
    return ptc::AccountRequests::passwordTipKey(ptc::AccountRequests::checkNewPassword(password));
}

void ChangePasswordForgetPasswordCheckQuestionLayout::onComplete() {
    const char* refusal = refusalOf(newPasswordInput->getString());
    if (refusal && *refusal) {
        ToastManager::showText(text(refusal), EmptyToast::Skip);
        return;
    }
    ptc::setpassword::request request;
    fillRequestIdentity(request, "User", "set_password");
    request.set_username(
        ptc::AccountRequests::accountName(MyUser::getBindPhone(), MyUser::getBindEmail(), MyUser::getAccountId()));
    request.set_safe_question(UrlCodec::urlEncode(MyUser::getSafeQuestion()));
    // The answer goes as typed: spaces kept, nothing trimmed.
    request.set_answer(UrlCodec::urlEncode(answerInput->getString()));
    request.set_password(ptc::AccountRequests::passwordDigest(newPasswordInput->getString()));
    request.set_is_login(0);
    ChangePasswordScene::sendPassword(request, this, completeButton, alive.share(), "");
}
