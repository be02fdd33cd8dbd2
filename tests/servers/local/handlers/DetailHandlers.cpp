// The game detail page: its extras (marks, DLC, notices, screenshots, video
// and event pages) are laid over the catalogue's game records at start, so
// the catalogue's own game-record answer carries them.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

void installDetail(LocalService& service) {
    service.withState([](Json::Value& state) {
        Json::Value& details = state["catalogue"]["game_details"];
        for (const Json::Value& extra : state["detail"]["game_details"]) {
            const long long id = extra.get("game_id", -1).asInt64();
            Json::Value* detail = findById(details, "game_id", id);
            if (!detail) detail = &details.append(Json::Value(Json::objectValue));
            for (const std::string& key : extra.getMemberNames()) (*detail)[key] = extra[key];
        }
    });
}

}  // namespace

LOCAL_SERVICE_HANDLERS("detail", installDetail);

}  // namespace localservice
