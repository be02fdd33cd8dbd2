#include "account/RegisterBaseLayer.h"

#include "2d/CCSprite.h"
#include "account/RegisterParts.h"
#include "account/VerifyCodeThrottle.h"
#include "api/account/AccountRequests.h"
#include "api/social/RequestWithWaiting.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/SignInState.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

ptc::AccountRequests::RegisterMode modeOf(int type) {
    switch (type) {
    case RegisterBaseLayer::kCodeForgotPassword: return ptc::AccountRequests::RegisterMode::ForgotPassword;
    case RegisterBaseLayer::kCodeBind: return ptc::AccountRequests::RegisterMode::Bind;
    default: return ptc::AccountRequests::RegisterMode::Register;
    }
}

}  // namespace

bool RegisterBaseLayer::init() {
    if (!Layer::init()) return false;
    auto* background = cocos2d::Sprite::create("image/aboutus_bg.webp");
    if (background) {
        register_parts::place(background, this, Vec2::ZERO, Vec2::ZERO);
    }
    // A picture only: leaving is the scene's back key.
    auto* back = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    back->ignoreContentAdaptWithSize(false);
    back->setContentSize(Size(32, 35));
    register_parts::place(back, this, Vec2::ZERO, Vec2(92, 974));
    titleText = register_parts::addText(this, "register_scene_title", 36, cocos2d::Color4B::WHITE, Vec2::ZERO,
                                        Vec2(136, 974));
    return true;
}

void RegisterBaseLayer::requestVerifyCode(const std::string& codeAccount, int type, CodeResult result,
                                          cocos2d::ui::Widget* trigger) {
    if (VerifyCodeThrottle::secondsLeft(type, codeAccount) > 0) {
        if (result) result(0, nullptr);
        return;
    }
    ptc::GetVerifyCode::request request;
    fillRequestIdentity(request, "User", "get_verify_code");
    request.set_type(type);
    request.set_username(codeAccount);
    // One press, one code: a second press while the first one is under way
    // would send another.
    if (trigger) trigger->setEnabled(false);
    requestWithWaiting(
        request,
        [type, codeAccount, result = std::move(result), trigger](int code, const std::string&,
                                                                 ptc::GetVerifyCode::response* response) {
            if (trigger) trigger->setEnabled(true);
            if (code != 0 || !response) return;
            if (response->ret() == 0) VerifyCodeThrottle::accepted(type, codeAccount);
            if (result) result(response->ret(), response);
        },
        kRequestErrorToastFailedTransfer, this, this);
}

void RegisterBaseLayer::requestVerifyVerifyCode(int type, std::string codeAccount, std::string code,
                                                std::string password, std::string inviteCode, VerifyResult result) {
    if (!password.empty()) {
        const auto check = ptc::AccountRequests::checkNewPassword(password);
        if (check != ptc::AccountRequests::PasswordCheck::Ok) {
            ToastManager::showKey(ptc::AccountRequests::passwordTipKey(check), EmptyToast::Skip);
            return;
        }
    }
    UserProfile* profile = UserProfile::getInstance();
    ptc::AccountRequests::Registration values;
    values.mode = modeOf(type);
    values.deviceId = profile->getDeviceId();
    values.loginToken = profile->getAccountLoginToken();
    values.username = std::move(codeAccount);
    values.typedCode = std::move(code);
    if (!password.empty()) values.typedPassword = std::move(password);
    values.typedInviteCode = std::move(inviteCode);
    // A WeChat sign-in that found no account: the new account takes it over.
    values.unionId = wechatBindUnionId;
    values.unionIdType = wechatBindUnionIdType;
    values.versionCode = Global::getVersionCode();
    requestWithWaiting(
        ptc::AccountRequests::registration(values),
        [result = std::move(result)](int transfer, const std::string&, ptc::VerifyVerifyCode::response* response) {
            if (transfer != 0 || !response) return;
            // Whatever the answer says, credentials it carries are the
            // account's now.
            const ptc::device_info_entity& device = response->user_info().device_info();
            ptc::AccountRequests::storeSignIn(device);
            if (!device.device_uuid().empty()) {
                Utils::requestFriendPrivacy();
                restartLobby();
            }
            if (result) result(response->ret(), response);
        },
        kRequestErrorMessage, this, this);
}

void RegisterBaseLayer::restartLobby() {
    GLS* lobby = GLS::getInstance();
    if (!lobby) return;
    lobby->postToLink([lobby] { lobby->restart(); });
}

void RegisterBaseLayer::showStep(RegisterBaseLayer* step, int stageTag) {
    int index = -1;
    for (int i = 0; i < multiplex->getLayerCount(); ++i) {
        if (multiplex->getLayer(i) == step) index = i;
    }
    if (index < 0) {
        multiplex->addLayer(step);
        index = static_cast<int>(multiplex->getLayerCount()) - 1;
    }
    multiplex->setTag(stageTag);
    multiplex->switchTo(index);
}
