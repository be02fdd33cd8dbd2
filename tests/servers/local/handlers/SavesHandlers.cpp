// Game saves: the account's save serials of a game, the last save, the
// temporary saves kept after a game without a serial, and the save market's
// default serial and red dots.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

// Returns copies, so a caller may reshape what it gets without touching the stored state; handlers
// that change saves go through serialsOfAccount instead. A gameId of zero or below switches the
// filter off: the callers' default of -1 brings back the serials of every game, while 7 keeps
// those whose "game_id" is 7. A serial without a "game_id" counts as -1 and so matches no positive
// id.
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
        // A positive "serial_id" selects by id alone and ignores the default flag; without one the
        // flag decides. If serial 11 is the default, serial_id=12 skips 11 and takes 12, and a
        // request without it takes 11.
        if (wanted > 0 ? serial.get("id", -1).asInt64() != wanted : serial.get("is_default", 0).asInt() != 1) continue;
        Json::Value record = Call::shape("ptc::get_last_save::serial", serial);
        // Set after shaping, so the id goes out as text whatever the shape made of the field.
        record["game_id"] = std::to_string(serial.get("game_id", -1).asInt64());
        // The end of the list counts as the newest, which copySave and moveTemporary keep true by
        // appending. The test for an empty list matters because size() is unsigned and size() - 1
        // would wrap around.
        const Json::Value& saves = serial["gamesaveinfo"];
        if (saves.isArray() && !saves.empty()) record["save"] = saves[saves.size() - 1];
        Json::Value body = ok();
        body["serial"] = record;
        return body;
    }
    // An account without a matching serial still gets a success, only with no "serial" in it.
    return ok();
}

Json::Value temporary(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    // The account's whole temporary list goes out; "gameid" narrows the choice of the serial
    // below, not these saves.
    body["tmp_serials"]["tmp_save_serial"] =
        Call::shapeEach("ptc::save_entity", perAccount(call.data("saves")["temporary"], idOf(user)));
    // The serial asked for, or the game's default one.
    const long long wanted = call.intParam("serialid", -1);
    for (const auto& serial : serialsOf(call, idOf(user), call.intParam("gameid", -1))) {
        if (wanted > 0 ? serial.get("id", -1).asInt64() != wanted : serial.get("is_default", 0).asInt() != 1) continue;
        // The saves are dropped from a copy because the loop variable is const. The first match
        // ends the loop, and when nothing matches the reply has no "serial_info".
        Json::Value info = serial;
        info.removeMember("gamesaveinfo");
        body["tmp_serials"]["serial_info"] = Call::shape("ptc::serial_entity", info);
        break;
    }
    return body;
}

// The changes the save pages make: every save of the account is found by
// its id in the serials (or the temporary saves) of the signed-in account.
Json::Value& serialsOfAccount(Call& call, long long accountId) {
    return perAccount(call.data("saves")["serials"], accountId);
}

// The pointer leads into the given array, so writing through it changes the stored serial. It must
// not be used after that array has been replaced.
Json::Value* findSerial(Json::Value& serials, long long serialId) {
    for (auto& serial : serials) {
        if (serial.get("id", -1).asInt64() == serialId) return &serial;
    }
    return nullptr;
}

// Removes the save from its list; the removed save, or null.
Json::Value takeSave(Json::Value& list, long long saveId) {
    // Only the first match is taken. With ids 5, 8, 5 and a saveId of 5, the first 5 is returned
    // and 8, 5 stay in their order.
    Json::Value kept(Json::arrayValue);
    Json::Value taken;
    for (const auto& save : list) {
        if (save.get("id", -1).asInt64() == saveId && taken.isNull()) {
            taken = save;
        } else {
            kept.append(save);
        }
    }
    // Assigned even when nothing was taken, so a null list becomes an empty array. Pointers into
    // the old list are dead from here on.
    list = kept;
    return taken;
}

// Looks through the serials of all the account's games and stops at the first hit. A serial
// without saves is passed over, as iterating a null value yields nothing.
Json::Value* findSave(Json::Value& serials, long long saveId) {
    for (auto& serial : serials) {
        for (auto& save : serial["gamesaveinfo"]) {
            if (save.get("id", -1).asInt64() == saveId) return &save;
        }
    }
    return nullptr;
}

Json::Value deleteSave(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long saveId = call.intParam("saveid", -1);
    // The request names no serial, so the lists are tried in turn until one gives the save up. The
    // loop runs over references into the state, which makes the removal last.
    for (auto& serial : serialsOfAccount(call, idOf(user))) {
        if (!takeSave(serial["gamesaveinfo"], saveId).isNull()) return ok();
    }
    return failure(5, "存档不存在");
}

// Works on a save that already lies in a serial: it stays in its place and only its type changes.
// Taking a save out of the temporary list is moveTemporary's work.
Json::Value recoverSave(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* save = findSave(serialsOfAccount(call, idOf(user)), call.intParam("saveid", -1));
    if (!save) return failure(5, "存档不存在");
    (*save)["save_type"] = 1;
    // Code 0 is a success; failure() is used because it lets the reply carry a text, as setRemark
    // does too.
    return failure(0, "存档已恢复");
}

Json::Value deleteTemporary(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& temporary = perAccount(call.data("saves")["temporary"], idOf(user));
    if (takeSave(temporary, call.intParam("saveid", -1)).isNull()) return failure(5, "临时存档不存在");
    return ok();
}

// Empties the serial but keeps the slot itself, with its id, game and default flag.
Json::Value formatSerial(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* serial = findSerial(serialsOfAccount(call, idOf(user)), call.intParam("serialid", -1));
    if (!serial) return failure(5, "存档位不存在");
    (*serial)["gamesaveinfo"] = Json::Value(Json::arrayValue);
    return ok();
}

Json::Value copySave(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& serials = serialsOfAccount(call, idOf(user));
    Json::Value* from = findSerial(serials, call.intParam("from_serialid", -1));
    Json::Value* to = findSerial(serials, call.intParam("to_serialid", -1));
    if (!from || !to) return failure(5, "存档位不存在");
    Json::Value* save = findSave(serials, call.intParam("from_saveid", -1));
    if (!save) return failure(5, "存档不存在");
    // Copied by value, so the changes below leave the original save as it was.
    Json::Value copy = *save;
    // The new id is derived from the old one: save 42 gives 42 * 10 + 1 = 421.
    copy["id"] = save->get("id", 0).asInt64() * 10 + 1;
    // The save's own "serial_id" has to name the serial that holds it. The append then puts the
    // copy last, where lastSave looks for the newest.
    copy["serial_id"] = (*to)["id"];
    copy["compatible"] = 1;
    (*to)["gamesaveinfo"].append(copy);
    return ok();
}

// A temporary save goes into the account's default serial.
Json::Value moveTemporary(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    for (auto& serial : serialsOfAccount(call, idOf(user))) {
        if (serial.get("is_default", 0).asInt() != 1) continue;
        // Taken only once a default serial is in hand; taking it earlier would lose the save when
        // the account has no default and the request ends in the last failure.
        Json::Value save = takeSave(perAccount(call.data("saves")["temporary"], idOf(user)), call.intParam("saveid", -1));
        if (save.isNull()) return failure(5, "临时存档不存在");
        save["serial_id"] = serial["id"];
        serial["gamesaveinfo"].append(save);
        return ok();
    }
    return failure(5, "没有默认存档位");
}

Json::Value setRemark(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* save = findSave(serialsOfAccount(call, idOf(user)), call.intParam("saveid", -1));
    if (!save) return failure(5, "存档不存在");
    (*save)["desc"] = call.param("desc");  // decoded by the server
    return failure(0, "备注已保存");
}

// The save market's changes: the default serial of a game (the newest
// default time wins on the page) and a new serial seen.
Json::Value setDefault(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long gameId = call.intParam("gameid", -1);
    Json::Value& serials = serialsOfAccount(call, idOf(user));
    Json::Value* chosen = findSerial(serials, call.intParam("serialid", -1));
    // The serial must belong to the named game, because the loop below clears the flags of that
    // game alone.
    if (!chosen || chosen->get("game_id", -1).asInt64() != gameId) return failure(5, "存档位不存在");
    // Refused only when the serial is for sale and not yet bought; one that is not for sale needs
    // no purchase.
    if (chosen->get("is_buy", 0).asInt() != 1 && chosen->get("is_sale", 0).asInt() == 1) {
        return failure(6, "请先购买该存档");
    }
    // The chosen serial is among those cleared, so its flag has to be set after the loop. This
    // leaves one default for the game, and other games keep theirs.
    for (auto& serial : serials) {
        if (serial.get("game_id", -1).asInt64() == gameId) serial["is_default"] = 0;
    }
    (*chosen)["is_default"] = 1;
    (*chosen)["default_time"] = Json::Int64(nowSeconds());
    return ok();
}

// Clears the dot on every serial that matches both ids. No match is a success as well, so
// repeating the call does no harm.
Json::Value readRedDot(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long gameId = call.intParam("game_id", -1);
    const long long chargepointId = call.intParam("chargepoint_id", -1);
    for (auto& serial : serialsOfAccount(call, idOf(user))) {
        if (serial.get("game_id", -1).asInt64() == gameId && serial.get("chargepoint_id", -1).asInt64() == chargepointId) {
            serial["is_reddot"] = 0;
        }
    }
    return ok();
}

// A request is matched by the two names, so they have to stay as the client sends them; the
// functions may be renamed freely.
void installSaves(LocalService& service) {
    service.handle("GameSave", "my_serial_list", serialList);
    service.handle("GameSave", "last_save", lastSave);
    service.handle("GameSave", "tmp_serial_list", temporary);
    service.handle("GameSave", "save_del", deleteSave);
    service.handle("GameSave", "recovery_tmp_to_save", recoverSave);
    service.handle("GameSave", "del_tmp_save", deleteTemporary);
    service.handle("GameSave", "save_del_by_serial", formatSerial);
    service.handle("GameSave", "copy_game_save", copySave);
    service.handle("GameSave", "move_tmp_save_to_serial", moveTemporary);
    service.handle("GameSave", "set_save_desc", setRemark);
    service.handle("GameSave", "serial_def", setDefault);
    service.handle("GameSave", "move_reddot", readRedDot);
}

} // namespace

LOCAL_SERVICE_HANDLERS("saves", installSaves);

} // namespace localservice
