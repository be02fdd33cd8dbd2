#include "QueueLooks.h"

#include "tarnix/lobby/RecordJson.h"

namespace localservice {

namespace {

// A record kept over a restart may hold anything where a field stands: what
// is not of its kind reads as absent.
int numberIn(const Json::Value& record, const char* key, int absent) {
    const Json::Value& value = record[key];
    return value.isIntegral() && value.isConvertibleTo(Json::intValue) ? value.asInt() : absent;
}

std::string textIn(const Json::Value& record, const char* key) {
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : std::string();
}

// A membership counts while its record says it has not run out.
bool holds(const Json::Value& user, const char* level, const char* expired) {
    return numberIn(user, level, 0) > 0 && numberIn(user, expired, 1) == 0;
}

}  // namespace

void QueueLooks::readData(const Json::Value& lobbyData) {
    if (!lobbyData.isObject()) return;
    if (lobbyData["queue_cover"].isString()) defaultCover_ = lobbyData["queue_cover"].asString();
    const Json::Value& looks = lobbyData["queue_looks"];
    if (!looks.isArray()) return;
    for (const Json::Value& look : looks) {
        if (!look.isObject()) continue;
        const Tarnix::GlsQueueMember member = Tarnix::record::fromJson<Tarnix::GlsQueueMember>(look);
        if (member.accountId > 0) fromData_[member.accountId] = member;
    }
}

Tarnix::GlsQueueMember QueueLooks::lookOf(const Json::Value& user) const {
    Tarnix::GlsQueueMember look;
    look.accountId = numberIn(user, "id", -1);
    const auto given = fromData_.find(look.accountId);
    if (given != fromData_.end()) {
        look = given->second;
    } else {
        look.picture = defaultCover_;
    }
    look.nickname = textIn(user, "nickname");
    look.avatar = textIn(user, "avatar");
    // The title round the face, as the account wears it: the still picture
    // says there is one, the moving one is shown where there is one.
    const std::string still = textIn(user, "account_title_image");
    const std::string moving = textIn(user, "account_title_gif_image");
    look.decoration1 = still.empty() ? moving : still;
    look.decoration2 = moving;
    look.svipFlag = holds(user, "svip_level", "is_svip_expire") ? 1 : 0;
    look.vipFlag = holds(user, "vip_level", "is_vip_expire") ? 1 : 0;
    return look;
}

void QueueLooks::sync(const Json::Value& state, lobbytest::LobbyTestServer& lobby) {
    if (!state.isObject() || !state["accounts"].isObject()) return;
    const Json::Value& accounts = state["accounts"]["accounts"];
    if (!accounts.isArray()) return;
    for (const Json::Value& account : accounts) {
        if (!account.isObject()) continue;
        const Json::Value& user = account["user"];
        if (!user.isObject() || numberIn(user, "id", -1) <= 0) continue;
        const Tarnix::GlsQueueMember look = lookOf(user);
        Json::Value written = Tarnix::record::toJson(look);
        Json::Value& last = told_[look.accountId];
        if (last == written) continue;
        last = std::move(written);
        lobby.setQueueLook(look);
    }
}

}  // namespace localservice
