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
    service.handle("G16", "market", store);
    service.handle("G16", "special_ninja", tokenOffer);
}

} // namespace

LOCAL_SERVICE_HANDLERS("ninja", installNinja);

} // namespace localservice
