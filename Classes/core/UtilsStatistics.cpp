#include "core/Utils.h"

#include "api/social/AnalyticsSwitch.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"

#include "api/records/calls_account.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_social.h"

namespace {
// The sign-in answer switches these on; until then, and for a client the
// server never answered, chat and sharing stay off.
bool chatDisabled = true;
int actionSequence = 0; // keeps counting across sign-outs
bool shareDisabled = true;

} // namespace

void Utils::requestAnalyticsPermission() { ptc::AnalyticsSwitch::request(); }

bool Utils::isAnalyticsAllowed() { return ptc::AnalyticsSwitch::isAllowed(); }

void Utils::reportAction(int action, std::string param) {
    if (!isAnalyticsAllowed()) {
        return;
    }
    ++actionSequence;
    auto* profile = UserProfile::getInstance();
    ptc::ZervaStatistics::request request;
    fillRequestIdentity(request, "record", "action_record");
    request.set_action_step(actionSequence);
    request.set_action_id(action);
    request.set_ver(Global::getVersionCode());
    request.set_open_time(profile->getClientStartCount());
    if (!param.empty()) {
        request.set_action_content(UrlCodec::urlEncode(param));
    }
    if (MyUser::getAccountId() > 0) {
        request.set_account_id(MyUser::getAccountId());
    }
    // Each account sends its first 99 reports with a count of 2 to 100.
    if (profile->getLimitStepCount() < 100) {
        profile->setLimitStepCount(profile->getLimitStepCount() + 1);
        request.set_limit_step(profile->getLimitStepCount());
    }
    request.send([](int, const std::string&, ptc::ZervaStatistics::response*) {}, 10000);
}

void Utils::reportAdFlow(int source) {
    ptc::ReportInfoStatistics::request request;
    fillRequestIdentity(request, "Ad", "ad_flow_stat");
    request.set_source(source);
    request.send([](int, const std::string&, ptc::ReportInfoStatistics::response*) {}, 10000);
}

void Utils::reportShareSuccess(std::string type, std::string id) {
    ptc::ShareSuccessHttp::request request;
    fillRequestIdentity(request, "share", "share_callback");
    request.set_type(type);
    request.set_id(id);
    request.send([](int, const std::string&, ptc::ShareSuccessHttp::response*) {}, 10000);
}

bool Utils::isChatDisabled() { return chatDisabled; }
void Utils::setChatDisabled(bool disabled) { chatDisabled = disabled; }
bool Utils::isShareDisabled() { return shareDisabled; }
void Utils::setShareDisabled(bool disabled) { shareDisabled = disabled; }
