// The sign-in kinds of the welcome layers (automatic, account and password,
// guest, WeChat QR code, WeChat app), their dialogs, and the steps every
// successful sign-in ends in. No password, digest, token or union id is
// written to the log here: the web API layer masks its own lines.
#include "core/UiThread.h"
#include "signin/WelcomLayer.h"

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "account/RegisterScene.h"
#include "api/account/AccountRequests.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/SignInState.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "net/HttpFailureText.h"
#include "signin/WelcomScene.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

namespace {

// Answers of the sign-in calls with a meaning here.
constexpr int kWrongPassword = -107;
constexpr int kWechatNotBound = -120;

// The layouts of the on-screen controller belong to the account.
void reloadControllerLayouts() {
    CustomVirtualGameControllerManagement* layouts = CustomVirtualGameControllerManagement::getInstance();
    layouts->clearConfigs();
    layouts->requestConfigs();
    layouts->requestDefaultConfig();
}

}  // namespace

ptc::user_login::request WelcomLayer::baseLoginRequest(const std::string& deviceId) {
    ptc::user_login::request request;
    request.set_m("User");
    request.set_a("login");
    request.set_deviceid(deviceId);
    request.set_pid(Global::getChannelName());
    request.set_version(Global::getVersionCode());
    request.set_type(UrlCodec::urlEncode(Global::getPlatformName()));
    request.set_ver(Global::getVersionCode());
    return request;
}

// ---- Automatic -------------------------------------------------------------

void WelcomLayer::autoLogin() {
    ptc::user_login::request request = baseLoginRequest(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.send(whileAlive<ptc::user_login::response>(
                     [this](int code, const std::string& body, ptc::user_login::response* response) {
                         onAutoLogin(code, body, response);
                     }),
                 kTimeoutMs);
}

void WelcomLayer::onAutoLogin(int code, const std::string&, ptc::user_login::response* response) {
    if (code != 0 || !response) {
        pendingStep = kStepErrorShown;
        showErrorRetry(httpFailureText(code, Utils::formatLocalized("welcom_http_error", code)),
                       &WelcomLayer::autoLogin);
        return;
    }
    if (response->ret() == 0) {
        loginSucceeded(response->user_info(), "AutoLogin");
    } else if (response->ret() == kBannedRet) {
        showBanDialog(response->msg(), response->account_id());
    } else {
        proceed(kStepLoginPanel);
    }
}

// ---- Account and password ------------------------------------------------------

void WelcomLayer::accountLogin(TextInput* account, TextInput* password) {
    if (!account || !password) {
        return;
    }
    std::string name = ptc::AccountRequests::withoutBlanks(account->getString());
    const std::string typedPassword = ptc::AccountRequests::withoutBlanks(password->getString());
    if (name.empty() || typedPassword.empty()) {
        ToastManager::showKey("login_account_pwd_empty_tips");
        return;
    }
    if (!countryCode.country_code().empty()) {
        name = countryCode.country_code() + "-" + name;
    }
    loginRequest = baseLoginRequest(UserProfile::getInstance()->getDeviceId());
    // Encoded here: an e-mail address may hold "+" or "&", which the guarded
    // key would pass as they are.
    loginRequest.set_username(UrlCodec::urlEncode(name));
    // The server compares MD5 digests: the password itself never leaves.
    loginRequest.set_password(ptc::AccountRequests::passwordDigest(typedPassword));
    if (!wechatBindUnionId.empty()) {
        loginRequest.set_unionid(wechatBindUnionId);
        loginRequest.set_unionid_type(wechatBindUnionIdType);
    }
    requestWithWaiting(
        loginRequest,
        [this, password](int code, const std::string& body, ptc::user_login::response* response) {
            onAccountLogin(password, code, body, response);
        },
        kRequestErrorMessage, this, this);
}

void WelcomLayer::onAccountLogin(TextInput* password, int code, const std::string&,
                                 ptc::user_login::response* response) {
    if (code != 0 || !response) {
        return;
    }
    if (response->ret() == 0) {
        if (loginRequest.has_unionid()) {
            // Bound now; kept, it would bind the next account signed in here.
            wechatBindUnionId.clear();
            wechatBindUnionIdType.clear();
        }
        loginSucceeded(response->user_info(), "Pwd");
    } else if (response->ret() == kWrongPassword) {
        if (password) password->setString("");
    } else if (response->ret() == kBannedRet) {
        showBanDialog(response->msg(), response->account_id());
    }
}

// ---- Guest -------------------------------------------------------------------

void WelcomLayer::visitorLogin(bool withWaiting) {
    // The guest account belongs to the machine, not to a stored device id.
    const ptc::user_login::request request = baseLoginRequest(Global::getHardwareDeviceId());
    if (!withWaiting) {
        request.send(whileAlive<ptc::user_login::response>(
                         [this](int code, const std::string& body, ptc::user_login::response* response) {
                             onVisitorLogin(false, code, body, response);
                         }),
                     kTimeoutMs);
        return;
    }
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::user_login::response* response) {
            onVisitorLogin(true, code, body, response);
        },
        kRequestErrorRetry, this, this);
}

void WelcomLayer::onVisitorLogin(bool withWaiting, int code, const std::string&,
                                 ptc::user_login::response* response) {
    const bool signedIn = code == 0 && response && response->ret() == 0;
    if (signedIn) {
        loginSucceeded(response->user_info(), "Visitor");
    } else if (!withWaiting) {
        proceed(kStepLoginPanel);
    } else if (code == 0 && response && response->ret() == kBannedRet) {
        showBanDialog(response->msg(), response->account_id());
    }
}

// ---- WeChat ------------------------------------------------------------------

void WelcomLayer::onWechatQrEvent(cocos2d::EventCustom* event) {
    auto* result = event ? static_cast<ptc::wechat_info_entity*>(event->getUserData()) : nullptr;
    if (!result) {
        return;
    }
    if (result->ret() == 0) {
        wechatQrLogin(result->unionid(), "website", result->state());
        return;
    }
    pendingUnionId = result->unionid();
    pendingUnionIdType = "website";
    showUnboundWechatDialog();
}

void WelcomLayer::wechatQrLogin(const std::string& unionId, const std::string& unionIdType,
                                const std::string& stateCode) {
    std::optional<ptc::WxQrLogin::request> request =
        ptc::AccountRequests::wechatQrLogin(UserProfile::getInstance()->getDeviceId(), 0, unionId, stateCode);
    if (!request) {
        return;
    }
    request->set_unionid_type(unionIdType);
    requestWithWaiting(
        *request,
        [this](int code, const std::string& body, ptc::WxQrLogin::response* response) {
            onWechatQrLogin(code, body, response);
        },
        kRequestErrorToastFailedTransfer, this, this);
}

void WelcomLayer::onWechatQrLogin(int code, const std::string&, ptc::WxQrLogin::response* response) {
    if (code != 0 || !response) {
        return;
    }
    if (response->ret() == 0) {
        loginSucceeded(response->user_info(), "WeiXin");
    } else if (response->ret() == kBannedRet) {
        showBanDialog(response->msg(), response->account_id());
    } else {
        ToastManager::showText(response->msg());
    }
}

void WelcomLayer::wechatAppLogin(const std::string& code) {
    ptc::WXappLogin::request request;
    request.set_m("WechatInfo");
    request.set_a("wechat_app_login");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_code(code);
    requestWithWaiting(
        request,
        [this](int transport, const std::string& body, ptc::WXappLogin::response* response) {
            onWechatAppLogin(transport, body, response);
        },
        kRequestErrorToastFailedTransfer, this, this);
}

void WelcomLayer::onWechatAppLogin(int code, const std::string&, ptc::WXappLogin::response* response) {
    if (code != 0 || !response) {
        return;
    }
    if (response->ret() == 0) {
        loginSucceeded(response->user_info(), "WeiXinApp");
    } else if (response->ret() == kWechatNotBound) {
        pendingUnionId = response->unionid();
        pendingUnionIdType = "app";
        showUnboundWechatDialog();
    } else if (response->ret() == kBannedRet) {
        showBanDialog(response->msg(), response->account_id());
    } else {
        ToastManager::showText(response->msg());
    }
}

void WelcomLayer::keepPendingUnionIdForBinding() {
    if (!pendingUnionId.empty()) {
        wechatBindUnionId = pendingUnionId;
        wechatBindUnionIdType = pendingUnionIdType;
    }
}

void WelcomLayer::showUnboundWechatDialog() {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) {
        return;
    }
    dialog->setMessage(Utils::getString("wx_not_bind_tips"));
    // The identity as it is now: the dialog may outlive a change of it.
    auto keep = [id = pendingUnionId, type = pendingUnionIdType] {
        if (!id.empty()) {
            wechatBindUnionId = id;
            wechatBindUnionIdType = type;
        }
    };
    dialog->addButton(
        Utils::getString("login_and_bind"),
        [dialog, keep](cocos2d::Ref*) {
            keep();
            dialog->dismiss();
        },
        true);
    dialog->addButton(
        Utils::getString("register_and_bind"),
        [dialog, keep](cocos2d::Ref*) {
            dialog->dismiss();
            keep();
            if (RegisterScene* registration = RegisterScene::create()) {
                cocos2d::Director::getInstance()->pushScene(registration);
            }
        },
        false);
    dialog->show();
}

void WelcomLayer::showBanDialog(const std::string& msg, const std::string& accountId) {
    BanTipDialog* dialog = BanTipDialog::create(msg);
    if (!dialog) {
        return;
    }
    dialog->addButton(Utils::getString("common_sure"), true);
    dialog->addButton(
        Utils::getString("welcome_appeal"),
        [dialog, accountId](cocos2d::Ref*) {
            if (BanAppealDialog* appeal = BanAppealDialog::create(accountId, BanAppealDialog::kAccountBan)) {
                appeal->show();
            }
            dialog->dismiss();
        },
        false);
    dialog->show();
}

// ---- After a sign-in -------------------------------------------------------------

void WelcomLayer::loginSucceeded(const ptc::userinfo& user, const std::string& tag) {
    WelcomScene::onLoginSuccess(user);
    // The device id and login token of the answer (neither replaced by an
    // empty one).
    ptc::AccountRequests::storeSignIn(user.device_info());
    Utils::requestFriendPrivacy();
    Utils::reportAction(kSignInReport, tag);
    if (GLS* gls = GLS::getInstance()) {
        gls->postToLink([gls] { startLobby(gls); });
    }
    proceed(kStepHomePage);
}

void WelcomLayer::startLobby(GLS* gls) {
    if (gls->restart()) ui_thread::post([] { requestRegionList(); });
}

void WelcomLayer::requestRegionList() {
    UserProfile* profile = UserProfile::getInstance();
    if (profile->getAccountLoginToken().empty()) {
        return;
    }
    ptc::region_list::request request;
    request.set_m("Client");
    request.set_a("region_list");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_province_id(profile->getNetEnvRegionID());
    request.set_isp_id(profile->getNetEnvISPID());
    request.send(&WelcomLayer::onRegionList, kTimeoutMs);
}

void WelcomLayer::onRegionList(int code, const std::string&, ptc::region_list::response* response) {
    if (code == 0 && response && response->ret() == 0) {
        RegionManager::getInstance()->setRegions(response->regions());
        reloadControllerLayouts();
        return;
    }
    const std::string text = code == 0 && response
                                 ? Utils::formatLocalized("welcom_web_error", response->ret(), response->msg())
                                 : httpFailureText(code, Utils::formatLocalized("welcom_http_error", code));
    // The welcome scene has usually gone by now: the page on screen carries
    // the dialog, and its retry asks again by itself.
    showRetryDialog(nullptr, text, [] { requestRegionList(); });
}
