// The ninja mode: the account's ninjas, the store's categories and the
// special mode's token packs.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value myNinjas(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["info"] = Call::shapeEach("ptc::ninja_entity", perAccount(call.data("ninja")["ninjas"], idOf(user)));
    return body;
}

// Recruits a ninja of no stars (it gets one) or raises an owned one by a
// star, spending the pieces the step needs; a ninja short of pieces is refused.
Json::Value upgradeNinja(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long id = call.intParam("ninja_id", -1);
    for (Json::Value& ninja : perAccount(call.data("ninja")["ninjas"], idOf(user))) {
        if (ninja.get("ninja_id", -1).asInt64() != id) continue;
        if (ninja.get("can_upgrade", 0).asInt() == 0) return failure(-3, "忍魂不足");
        ninja["pieces"] = ninja.get("pieces", 0).asInt() - ninja.get("up_pieces", 0).asInt();
        ninja["star_level"] = ninja.get("star_level", 0).asInt() + 1;
        ninja["can_upgrade"] = 0;
        return ok();
    }
    return failure(-2, "忍者不存在");
}

Json::Value store(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["data"] = call.data("ninja")["store"];
    return body;
}

// The special ninja mode's token packs, offered when the lobby refuses a
// join for the lack of tokens.
Json::Value tokenOffer(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["info"] = call.data("ninja")["token_offer"];
    return body;
}

void installNinja(LocalService& service) {
    service.handle("G16", "my_ninja", myNinjas);
    service.handle("G16", "upgrade_ninja", upgradeNinja);
    service.handle("G16", "market", store);
    service.handle("G16", "special_ninja", tokenOffer);
}

} // namespace

LOCAL_SERVICE_HANDLERS("ninja", installNinja);

} // namespace localservice
