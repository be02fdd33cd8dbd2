// Game saves: the account's save serials of a game, the last save, and the
// temporary saves kept after a game without a serial.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value serialsOf(Call& call, long long accountId, long long gameId) {
    Json::Value out(Json::arrayValue);
    for (const auto& serial : perAccount(call.data("saves")["serials"], accountId)) {
        if (gameId <= 0 || serial.get("game_id", -1).asInt64() == gameId) out.append(serial);
    }
    return out;
}

Json::Value serialList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["serialssave"] =
        Call::shapeEach("ptc::serial_entity", serialsOf(call, idOf(user), call.intParam("gameid", -1)));
    return body;
}

// The newest save of the game's default serial (or of the asked serial).
Json::Value lastSave(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long wanted = call.intParam("serial_id", -1);
    for (const auto& serial : serialsOf(call, idOf(user), call.intParam("gameid", -1))) {
        if (wanted > 0 ? serial.get("id", -1).asInt64() != wanted : serial.get("is_default", 0).asInt() != 1) continue;
        Json::Value record = Call::shape("ptc::get_last_save::serial", serial);
        record["game_id"] = std::to_string(serial.get("game_id", -1).asInt64());
        const Json::Value& saves = serial["gamesaveinfo"];
        if (saves.isArray() && !saves.empty()) record["save"] = saves[saves.size() - 1];
        Json::Value body = ok();
        body["serial"] = record;
        return body;
    }
    return ok();
}

Json::Value temporary(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["tmp_serials"]["tmp_save_serial"] =
        Call::shapeEach("ptc::save_entity", perAccount(call.data("saves")["temporary"], idOf(user)));
    return body;
}

void installSaves(LocalService& service) {
    service.handle("GameSave", "my_serial_list", serialList);
    service.handle("GameSave", "last_save", lastSave);
    service.handle("GameSave", "tmp_serial_list", temporary);
}

} // namespace

LOCAL_SERVICE_HANDLERS("saves", installSaves);

} // namespace localservice
