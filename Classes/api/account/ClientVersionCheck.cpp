/*
 * Builds the version query and turns its answer into a verdict, without downloading or storing
 * anything itself. Requests come from explicit values or, in the overload without parameters, from
 * the user profile and the build. decide and sceneNeedsRecheck keep no state, so callers must pass
 * in the kept answer and the network state.
 */
#include "api/account/ClientVersionCheck.h"

#include "core/Global.h"
#include "core/UserProfile.h"

namespace ptc {

updateinfo::request ClientVersionCheck::request(const std::string& deviceId, const std::string& loginToken,
                                                const std::string& channelName, int versionCode) {
    updateinfo::request request;
    request.set_m(updateinfo::kModule);
    request.set_a(updateinfo::kAction);
    request.set_deviceid(deviceId);
    request.set_logintoken(loginToken);
    request.set_product(0);
    request.set_client_type(1);
    request.set_pid(channelName);
    request.set_ver(std::to_string(versionCode));
    return request;
}

updateinfo::request ClientVersionCheck::request() {
    auto* profile = UserProfile::getInstance();
    return request(profile->getDeviceId(), profile->getAccountLoginToken(), Global::getChannelName(),
                   Global::getVersionCode());
}

ClientVersionCheck::Decision ClientVersionCheck::decide(int code, const updateinfo::response* answer, int versionCode,
                                                        int networkState) {
    Decision decision;
    if (code != 0 || answer == nullptr) return decision;
    if (answer->ret() != 0) {
        decision.outcome = Outcome::Refused;
        return decision;
    }
    decision.outcome = Outcome::Checked;
    decision.storeBuild = answer->ver().store() == 1;
    // The comparison is strict: build 120 with latest 121 gets an update, while latest 120 gets
    // none and leaves downloadUrl empty and forced false.
    if (answer->has_ver() && answer->ver().latest().ver() > versionCode) {
        const client_version_entity& latest = answer->ver().latest();
        decision.updateAvailable = true;
        decision.forced = latest.force_update() > 1;
        decision.downloadUrl = latest.url();
        decision.startDownload = !decision.storeBuild && networkState != 0 && networkState != 3;
    }
    return decision;
}

bool ClientVersionCheck::sceneNeedsRecheck(int code, const updateinfo::response* answer,
                                           const updateinfo::response* kept, int versionCode) {
    if (code != 0 || answer == nullptr || answer->ret() != 0 || !answer->has_ver()) return false;
    const int latest = answer->ver().latest().ver();
    const bool sameAsKept = kept != nullptr && latest == kept->ver().latest().ver();
    // With build 120 and latest 121, a kept answer naming 121 gives false, while a kept 119 or no
    // kept answer gives true. A latest of 120 gives true whatever was kept.
    return !(latest > versionCode && sameAsKept);
}

}  // namespace ptc
