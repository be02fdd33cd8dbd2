/*
 * Builds the page from two flags and, separately, spreads a signed-in user's record over the
 * process-wide state. The factories hand the flags to the constructor; init reads them to decide
 * whether the last user is wiped first and which layers go into the multiplex. The layers take the
 * multiplex pointer when they are created, so the multiplex has to exist before them.
 * onLoginSuccess is static and touches no scene: it writes to stores, caches and global values, so
 * it needs no page on screen.
 */
#include "signin/WelcomScene.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "signin/ExitConfirmation.h"
#include "signin/InitialLayer.h"
#include "signin/LoginLayer.h"
#include "signin/LoginTypeLayer.h"
#include "signin/WelcomMultiplex.h"
#include "ui/FaithIconTable.h"

WelcomScene::WelcomScene(bool toPanel, bool upgrade) : toLoginPanel(toPanel), visitorUpgrade(upgrade) {}

WelcomScene* WelcomScene::create() { return create(false, false); }

WelcomScene* WelcomScene::create(bool toLoginPanel) { return create(toLoginPanel, false); }

WelcomScene* WelcomScene::create(bool toLoginPanel, bool visitorUpgrade) {
    // The upgrade flag counts only together with the panel: create(false, true) builds the same
    // page as create(false, false).
    return createNode<WelcomScene>(toLoginPanel, toLoginPanel && visitorUpgrade);
}

bool WelcomScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackgroundVisible(false);
    if (toLoginPanel) {
        // Runs before any layer is created, so the login panel built below starts from the reset
        // user.
        MyUser::reset();
        homeReloadPending = true;
        // A WeChat identity waiting for an account was the last person's.
        wechatBindUnionId.clear();
        wechatBindUnionIdType.clear();
    }
    setBackEnabled(true);
    setBackCallback([this] { confirmExit(); });

    multiplex = WelcomMultiplex::create();
    if (!multiplex) {
        return false;
    }
    if (!toLoginPanel) {
        // Both layers are created before either is added, so a failure leaves the multiplex empty.
        // The order of the two addLayer calls fixes their indices.
        InitialLayer* opening = InitialLayer::create(multiplex);
        LoginTypeLayer* pages = LoginTypeLayer::create(multiplex);
        if (!opening || !pages) {
            return false;
        }
        multiplex->addLayer(opening);
        multiplex->addLayer(pages);
    } else {
        LoginLayer* panel = LoginLayer::create(multiplex, visitorUpgrade);
        if (!panel) {
            return false;
        }
        multiplex->addLayer(panel);
    }
    // The first layer added is the one shown (index 0).
    addChild(multiplex);
    return true;
}

void WelcomScene::confirmExit() { confirmClientExit(this); }

void WelcomScene::onLoginSuccess(ptc::userinfo user) {
    // The last account's friends and conversations go before the new one's
    // values arrive.
    ChatStore::get().clear();
    ChatMessageDialog::cacheUserInfo(user);

    // endUpdate has to be reached on every path, so no return belongs among these setters.
    MyUser::beginUpdate();
    MyUser::setSharedFields(user);
    MyUser::setWechatUnionId(user.wechat_unionid());
    MyUser::setWechatNickname(user.wechat_nickname());
    // The gif title image wins when the record has one; the other image is used only when that
    // field is empty.
    MyUser::setAccountTitleImage(user.account_title_gif_image().empty() ? user.account_title_image()
                                                                        : user.account_title_gif_image());
    MyUser::setLastLoginTime(user.device_info().last_login_time());
    MyUser::setForbiddenSpeak(user.forbidden_speak());
    MyUser::setForbiddenLogin(user.forbidden_login());
    MyUser::setForbiddenGame(user.forbidden_game());
    MyUser::setForbiddenReason(user.forbidden_reason());
    MyUser::setFaithIcon(user.faith_icon());
    MyUser::setFaithLevel(user.faith_level());
    MyUser::setFaithExp(user.faith_exp());
    MyUser::setFaithLevelExp(user.faith_level_exp());
    MyUser::setFaithNextExp(user.faith_next_exp());
    MyUser::setBackgroundImage(user.background_img());
    MyUser::endUpdate();

    MyUser::setContactWays(user.contact_way());
    MyUser::setShowContactWay(user.show_contact_way());
    MyUser::setSwich(user.swich());
    MyUser::setBalanceAction(user.balance_action());
    FaithIconTable::store(user.faith_icon_array());
    // Kept when the record carries none: the messaging sign-in needs them.
    if (user.has_tim_information()) {
        Global::setImAppId(user.tim_information().app_id());
        Global::setImAccountType(user.tim_information().account_type());
    }
    // A record with an empty app id counts as carrying no advert values: all eight settings stay
    // as they were, so old and new ones do not mix.
    if (user.has_advert_pa_information() && !user.advert_pa_information().app_id().empty()) {
        const ptc::advert_pa_information_entity& advert = user.advert_pa_information();
        Global::setAdvertGlsAddr(advert.gls_addr());
        Global::setAdvertGlsPort(advert.gls_port());
        Global::setAdvertAppId(advert.app_id());
        Global::setAdvertAppKey(advert.app_key());
        Global::setAdvertThirdAppId(advert.third_app_id());
        Global::setAdvertThirdAppName(advert.third_app_name());
        Global::setAdvertThirdAppPkgName(advert.third_app_pkg_name());
        Global::setAdvertNotifyUrl(advert.notify_url());
    }
}
