// The tips a game's controls picture rotates while its stream starts: the
// game data's "tips" by game id ({"1001": [{"id", "content"}, ...]}); a game
// without tips gets an empty list.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value gameTips(Call& call) {
    if (!call.user()) return loginExpired();
    const std::string gameId = std::to_string(call.intParam("gameid", 0));
    const Json::Value& tips = call.data("game")["tips"][gameId];
    Json::Value body = ok();
    body["tip_data"] = Call::shapeEach("ptc::tip_entity", tips);
    return body;
}

void installGameTips(LocalService& service) { service.handle("Tips", "get_tip", gameTips); }

} // namespace

LOCAL_SERVICE_HANDLERS("game_tips", installGameTips);

} // namespace localservice
