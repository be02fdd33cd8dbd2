// The welcome layers' common base: the picture view, the parked steps, the
// start-up requests and the decision after them. The sign-in kinds and what
// follows a sign-in are in WelcomLayerSignIn.cpp.
#include "signin/WelcomLayer.h"

#include <glog/logging.h>

#include <climits>

#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "net/HttpFailureText.h"
#include "signin/HomePageScene.h"
#include "signin/LoginLayer.h"
#include "signin/WelcomMultiplex.h"
#include "tarnix/AvcList.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"

WelcomLayer::WelcomLayer(WelcomMultiplex* layers) : multiplex(layers) {}

WelcomLayer::~WelcomLayer() { alive.end(); }

bool WelcomLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    pictureView = AnyImageView::create(false);
    if (!pictureView) {
        return false;
    }
    pictureView->ignoreContentAdaptWithSize(false);
    pictureView->setContentSize(visible);
    pictureView->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    pictureView->setPosition(cocos2d::Vec2(visible.width / 2, visible.height / 2));
    pictureView->setLocalZOrder(INT_MAX);
    pictureView->setVisible(false);
    addChild(pictureView);
    return true;
}

void WelcomLayer::onEnter() {
    Layer::onEnter();
    // Nobody is signed in on the welcome scene: a lobby connection left from
    // the last account goes.
    GLS* gls = GLS::getInstance();
    if (gls && gls->isConnected()) {
        gls->disconnect();
    }
}

void WelcomLayer::proceed(int step) {
    if (splashFinished) {
        runPendingStep(step);
    } else {
        pendingStep = step;
    }
}

void WelcomLayer::runPendingStep(int step) {
    switch (step) {
    case kStepShowPicture: {
        pictureView->setVisible(true);
        // The view reports every load, a failed one too, and tries a failed
        // one again every ten seconds: only the first report decides, or a
        // picture that never loads would sign in again and again.
        auto decided = std::make_shared<bool>(false);
        pictureView->loadImage(
            channelPicUrl,
            [this, decided, token = alive.share()](int, const std::string&) {
                if (!*token || *decided) return;
                *decided = true;
                scheduleOnce([this](float) { afterChannelPicture(); }, picSeconds, kPictureDecisionKey);
            },
            true);
        break;
    }
    case kStepWelcomePages:
        if (multiplex) multiplex->switchTo(kWelcomePagesIndex);
        break;
    case kStepLoginPanel:
    case kStepNoAccount:
        showLoginPanel();
        break;
    case kStepHomePage:
        if (HomePageScene* home = HomePageScene::create()) {
            cocos2d::Director::getInstance()->replaceScene(home);
        }
        break;
    default:
        break;
    }
}

void WelcomLayer::showLoginPanel() {
    if (!multiplex) {
        return;
    }
    LoginLayer* panel = LoginLayer::create(multiplex, false);
    if (!panel) {
        return;
    }
    multiplex->putLayer(kLoginPanelIndex, panel);
    multiplex->switchTo(kLoginPanelIndex);
}

void WelcomLayer::afterChannelPicture() {
    pictureView->setLocalZOrder(0);
    pictureView->setVisible(false);

    const std::string previousVersion = UserProfile::getInstance()->getCustomPreVersionName();
    const bool newVersion = previousVersion.empty() || previousVersion != Global::getVersionName();
    if (newVersion) {
        proceed(kStepWelcomePages);
        return;
    }
    switch (deviceInfoRet) {
    case 0:
        if (!MyUser::getBindEmail().empty() || !MyUser::getBindPhone().empty()) {
            if (!UserProfile::getInstance()->getAccountLoginToken().empty()) {
                autoLogin();
            } else {
                proceed(kStepLoginPanel);
            }
        } else {
            visitorLogin(false);
        }
        break;
    case -106:
        proceed(kStepNoAccount);
        break;
    default:
        // The start-up error dialog is open; its retry asks again.
        break;
    }
}

void WelcomLayer::requestDeviceInfo() {
    ptc::get_device_info::request request;
    request.set_m("User");
    request.set_a("get_device_info");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_pid(Global::getChannelName());
    request.set_ver(Global::getVersionCode());
    const std::string platform = UrlCodec::urlEncode(Global::getPlatformName());
    request.set_model(platform);
    request.set_product(platform);
    request.set_type(platform);
    request.set_gls(1);
    request.send(whileAlive<ptc::get_device_info::response>(
                     [this](int code, const std::string& body, ptc::get_device_info::response* response) {
                         onDeviceInfo(code, body, response);
                     }),
                 kTimeoutMs);
}

void WelcomLayer::onDeviceInfo(int code, const std::string&, ptc::get_device_info::response* response) {
    if (code != 0 || !response) {
        pendingStep = kStepErrorShown;
        showErrorRetry(httpFailureText(code, Utils::formatLocalized("welcom_http_error", code)),
                       &WelcomLayer::requestDeviceInfo);
        return;
    }
    deviceInfoRet = response->ret();
    if (deviceInfoRet == 0) {
        storeDeviceInfo(response->user_info());
        requestChannelPic();
    } else if (deviceInfoRet == -106) {
        requestChannelPic();
    } else {
        pendingStep = kStepErrorShown;
        showErrorRetry(Utils::formatLocalized("welcom_web_error", deviceInfoRet, response->msg()),
                       &WelcomLayer::requestDeviceInfo);
    }
}

void WelcomLayer::storeDeviceInfo(const ptc::user_info_entity& info) {
    MyUser::beginUpdate();
    MyUser::setSharedFields(info);
    MyUser::setWechatUnionId(info.bind_wechat());
    MyUser::setDeviceAlias(info.device_info().byname());
    MyUser::setDeviceModel(info.model());
    MyUser::setLastLoginTime(info.device_info().last_login_time());
    MyUser::endUpdate();

    if (info.has_gls()) {
        Global::setGlsHost(info.gls().host());
        Global::setGlsPort(info.gls().port());
    }
    Utils::setChatDisabled(info.chat() == 0);
    Utils::setShareDisabled(info.share() == 0);
    Global::setGameBuyRatio(info.game_buy_ratio());
    if (!info.has_id()) {
        deviceInfoRet = -106;
    }
    Global::setH265Whitelist(info.h265_whitelist());
    Global::setH264Whitelist(info.h264_whitelist());
    Tarnix::_AvcList.assign(info.h264_whitelist());
    Global::setCanRegisterByEmail(info.can_register_by_email() != 0);
    Global::setCurrentDeviceId(info.device_info().id());
}

void WelcomLayer::requestChannelPic() {
    pidLogoRequest = ptc::getChannelPic::request();
    pidLogoRequest.set_m("Client");
    pidLogoRequest.set_a("pid_logo");
    pidLogoRequest.set_deviceid(UserProfile::getInstance()->getDeviceId());
    pidLogoRequest.set_pid(Global::getChannelName());
    pidLogoRequest.set_product(0);
    pidLogoRequest.set_client_type(0);
    pidLogoRequest.send(whileAlive<ptc::getChannelPic::response>(
                            [this](int code, const std::string& body, ptc::getChannelPic::response* response) {
                                onChannelPic(code, body, response);
                            }),
                        kTimeoutMs);
}

void WelcomLayer::onChannelPic(int code, const std::string&, ptc::getChannelPic::response* response) {
    if (code == 0 && response && response->ret() == 0 && !response->pid_logo().logo_url().empty()) {
        channelPicUrl = response->pid_logo().logo_url();
        proceed(kStepShowPicture);
    } else {
        afterChannelPicture();
    }
}

void WelcomLayer::showErrorRetry(const std::string& text, Retry retry) {
    // The dialog stands on this layer and goes with it.
    showRetryDialog(this, text, [this, retry] { (this->*retry)(); });
}

void WelcomLayer::showRetryDialog(cocos2d::Node* parent, const std::string& text, std::function<void()> retry) {
    DialogMessage* dialog = DialogMessage::create(parent);
    if (!dialog) {
        return;
    }
    dialog->setDismissOnBack(false);
    dialog->setDismissOnTouchOutside(false);
    dialog->setTitle(Utils::getString("common_error"));
    dialog->setMessage(text);
    dialog->addButton(
        Utils::getString("common_retry"),
        [dialog, retry](cocos2d::Ref*) {
            dialog->dismiss();
            if (retry) retry();
        },
        true);
    dialog->addButton(
        Utils::getString("common_exit"),
        [dialog](cocos2d::Ref*) {
            dialog->dismiss();
            cocos2d::Director::getInstance()->end();
        },
        false);
    dialog->show();
}
