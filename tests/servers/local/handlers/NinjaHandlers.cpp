// The ninja mode: the account's ninjas and the store's categories.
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

void installNinja(LocalService& service) {
    service.handle("G16", "my_ninja", myNinjas);
    service.handle("G16", "market", store);
}

} // namespace

LOCAL_SERVICE_HANDLERS("ninja", installNinja);

} // namespace localservice
