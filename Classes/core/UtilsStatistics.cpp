/*
 * Passes analytics and action reports on to the ptc classes, sends two small statistics requests
 * itself, prepares the social SDK and keeps the chat and share switches. The two requests are
 * filled with the identity first, then with their own fields, and nobody waits for their outcome.
 * The switches are plain file-local bools without a lock, so they should be set and read on one
 * thread.
 */
#include "core/Utils.h"

#include "api/account/StatisticsReports.h"
#include "api/social/AnalyticsSwitch.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/CoreSettings.h"
#include "platform/UmSocialSdk.h"

#include "api/records/calls_account.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_social.h"

namespace {
// The sign-in answer switches these on; until then, and for a client the
// server never answered, chat and sharing stay off.
bool chatDisabled = true;
bool shareDisabled = true;

} // namespace

void Utils::requestAnalyticsPermission() { ptc::AnalyticsSwitch::request(); }

bool Utils::isAnalyticsAllowed() { return ptc::AnalyticsSwitch::isAllowed(); }

void Utils::reportAction(int action, std::string param) {
    // One report routine, so the sequence and the account's limit step are
    // counted once whichever entry a page uses.
    ptc::StatisticsReports::reportAction(action, param);
}

void Utils::reportAdFlow(int source) {
    ptc::ReportInfoStatistics::request request;
    fillRequestIdentity(request, "Ad", "ad_flow_stat");
    request.set_source(source);
    // The empty callback drops the answer: a report that fails is neither retried nor shown to the
    // user.
    request.send([](int, const std::string&, ptc::ReportInfoStatistics::response*) {}, 10000);
}

void Utils::reportShareSuccess(std::string type, std::string id) {
    ptc::ShareSuccessHttp::request request;
    fillRequestIdentity(request, "share", "share_callback");
    request.set_type(type);
    request.set_id(id);
    request.send([](int, const std::string&, ptc::ShareSuccessHttp::response*) {}, 10000);
}

UmSocialSdk* Utils::initSocialSdk() {
    UmSocialSdk* sdk = UmSocialSdk::create();
    // Keys are read from CoreSettings only when the object has none yet; otherwise it is returned
    // as it is.
    if (!sdk->hasKeys()) {
        const CoreSettings::SocialKeys keys = CoreSettings::getSocialKeys();
        sdk->setPlatformKeys(UmSocialSdk::kWechat, keys.wechatAppId, keys.wechatAppSecret);
        // WeChat and its circle share one key pair, as QQ and Qzone do below, so three accounts
        // fill five platforms.
        sdk->setPlatformKeys(UmSocialSdk::kWechatCircle, keys.wechatAppId, keys.wechatAppSecret);
        sdk->setPlatformKeys(UmSocialSdk::kQq, keys.qqAppId, keys.qqAppKey);
        sdk->setPlatformKeys(UmSocialSdk::kQzone, keys.qqAppId, keys.qqAppKey);
        sdk->setPlatformKeys(UmSocialSdk::kSina, keys.weiboAppKey, keys.weiboAppSecret);
        sdk->markConfigured();
    }
    return sdk;
}

bool Utils::isChatDisabled() { return chatDisabled; }
void Utils::setChatDisabled(bool disabled) { chatDisabled = disabled; }
bool Utils::isShareDisabled() { return shareDisabled; }
void Utils::setShareDisabled(bool disabled) { shareDisabled = disabled; }
