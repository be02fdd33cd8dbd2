// The ninja mode: the account's ninjas, the role selection's ninjas and
// teams, the arena's playgrounds and substitutes with the setting that
// names one of each, the store's categories and the special mode's token
// packs.
#include <json/reader.h>
#include <json/writer.h>

#include <sstream>
#include <string>

#include "Ledger.h"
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

constexpr int kBalanceTooLow = -108;
// What the store's purchases are in the payment history.
constexpr const char* kStoreKind = "忍者商店";

Json::Value parsed(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(reader, in, &value, &errors)) return Json::Value();
    return value;
}

// Soul chips of the day's offer: type 1 and 2 are one and ten in gold, 3
// and 4 in coins; the account pays from its balance of that currency, gets
// the chips on its ninja, and the offer answers with its prices.
Json::Value buyChips(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const int type = static_cast<int>(call.intParam("type", 0));
    if (type < 1 || type > 4) return failure(-1, "购买类型错误");
    const long long ninjaId = call.intParam("ninja_id", -1);
    for (Json::Value& category : call.data("ninja")["store"]) {
        if (category.get("type", 0).asInt() != 2) continue;
        Json::Value page = parsed(category.get("info", "").asString());
        for (const Json::Value& offer : page["ninja_infos"]) {
            if (offer.get("id", -1).asInt64() != ninjaId) continue;
            const bool ten = type == 2 || type == 4;
            const std::string currency = type <= 2 ? "gold" : "coin";
            const int price = offer[ten ? "buy_ten" : "buy_one"].get(currency, 0).asInt();
            if (price < 1) return failure(-1, "该商品不支持此货币");
            const int balance = user->get(currency, 0).asInt();
            if (price > balance) return failure(kBalanceTooLow, currency == "gold" ? "金币不足" : "Z币不足");
            (*user)[currency] = balance - price;
            ledger::recordCharge(call, idOf(user),
                                 {offer.get("ninja_name", "").asString() + (ten ? "忍魂×10" : "忍魂×1"), kStoreKind, -1,
                                  currency, price});
            for (Json::Value& ninja : perAccount(call.data("ninja")["ninjas"], idOf(user))) {
                if (ninja.get("ninja_id", -1).asInt64() == ninjaId) {
                    ninja["pieces"] = ninja.get("pieces", 0).asInt() + (ten ? 10 : 1);
                }
            }
            Json::Value body = ok();
            body["data"]["ninja_price"]["ninja_id"] = offer["id"];
            body["data"]["ninja_price"]["buy_one"] = offer["buy_one"];
            body["data"]["ninja_price"]["buy_ten"] = offer["buy_ten"];
            return body;
        }
    }
    return failure(-2, "今日没有该忍者的忍魂");
}

// The page of one kind in the store (2 souls, 3 mystery scrolls, 4 the
// account's scrolls), null when the store has none.
Json::Value* storePage(Call& call, int type) {
    for (Json::Value& category : call.data("ninja")["store"]) {
        if (category.get("type", 0).asInt() == type) return &category;
    }
    return nullptr;
}

// What any scroll holds in the demo.
Json::Value scrollOpened(Call& call) {
    Json::Value body = ok();
    body["res"] = call.data("ninja")["scroll_prize"];
    return body;
}

// A mystery scroll bought in coins or gold from the balance; the answer
// holds what it brought.
Json::Value buyScroll(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string currency = call.param("money_type");
    if (currency != "gold" && currency != "coin") return failure(-1, "购买类型错误");
    Json::Value* category = storePage(call, 3);
    const Json::Value page = category ? parsed(category->get("info", "").asString()) : Json::Value();
    const long long id = call.intParam("scroll_id", -1);
    for (const Json::Value& scroll : page["scroll"]) {
        if (scroll.get("id", -1).asInt64() != id) continue;
        const int price = scroll["chargepoint"].get(currency, -1).asInt();
        if (price < 1) return failure(-1, "该商品不支持此货币");
        const int balance = user->get(currency, 0).asInt();
        if (price > balance) return failure(kBalanceTooLow, currency == "gold" ? "金币不足" : "Z币不足");
        (*user)[currency] = balance - price;
        ledger::recordCharge(call, idOf(user), {scroll.get("name", "").asString(), kStoreKind, id, currency, price});
        return scrollOpened(call);
    }
    return failure(-2, "卷轴不存在");
}

// One of the account's scrolls opened: it leaves the my-scrolls page.
Json::Value openScroll(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value* category = storePage(call, 4);
    if (!category) return failure(-2, "卷轴不存在");
    Json::Value page = parsed(category->get("info", "").asString());
    const long long id = call.intParam("scroll_id", -1);
    Json::Value left(Json::arrayValue);
    bool found = false;
    for (const Json::Value& scroll : page["scroll"]) {
        if (!found && scroll.get("id", -1).asInt64() == id) {
            found = true;
        } else {
            left.append(scroll);
        }
    }
    if (!found) return failure(-2, "卷轴不存在");
    page["scroll"] = left;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    (*category)["info"] = Json::writeString(writer, page);
    return scrollOpened(call);
}

// The daily draw's board, as the store's first page carries it.
Json::Value drawBoard(Call& call) {
    Json::Value* category = storePage(call, 1);
    return category ? parsed(category->get("info", "").asString()) : Json::Value();
}

// A draw of one or ten paid in gold; the prizes go round the board in
// turn, so a demo shows every slot.
Json::Value draw(Call& call, int count) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value board = drawBoard(call);
    const Json::Value& prizes = board["prize"];
    if (!prizes.isArray() || prizes.empty()) return failure(-2, "奖池为空");
    const char* buttonKey = count == 1 ? "one_times" : "ten_times";
    const int price = board[buttonKey]["chargepoint_info"].get("gold", 0).asInt();
    const int balance = user->get("gold", 0).asInt();
    if (price > balance) return failure(kBalanceTooLow, "金币不足");
    (*user)["gold"] = balance - price;
    ledger::recordCharge(call, idOf(user), {count == 1 ? "每日抽奖" : "每日抽奖十连", kStoreKind, -1, "gold", price});
    int next = user->get("demo_draws", 0).asInt();
    Json::Value won(Json::arrayValue);
    for (int i = 0; i < count; ++i, next += 5) {
        const int position = next % static_cast<int>(prizes.size());
        // What the board shows of a prize but a win does not carry.
        Json::Value prize = prizes[position];
        prize.removeMember("frame");
        prize.removeMember("background");
        prize["position"] = position;
        won.append(prize);
    }
    (*user)["demo_draws"] = next;
    Json::Value body = ok();
    Json::Value& data = body["data"];
    data["desc"] = count == 1 ? "恭喜获得" : "恭喜获得十件奖品";
    // Confirm is the result's own 确定; drawing again is the board's button of the same draw.
    const Json::Value& result = call.data("ninja")["scroll_prize"];
    data["normal_confirm"] = result["sure_btn_normal"];
    data["focus_confirm"] = result["sure_btn_focus"];
    data["normal_again"] = board[buttonKey]["normal"];
    data["focus_again"] = board[buttonKey]["focus"];
    data[buttonKey] = board[buttonKey];
    if (count == 1) {
        for (const std::string& key : won[0].getMemberNames()) data[key] = won[0][key];
    } else {
        data["info"] = won;
    }
    return body;
}

Json::Value drawOne(Call& call) { return draw(call, 1); }
Json::Value drawTen(Call& call) { return draw(call, 10); }

// A new board: the demo's prizes turned round by four slots.
Json::Value refreshBoard(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* category = storePage(call, 1);
    if (!category) return failure(-2, "奖池为空");
    Json::Value board = parsed(category->get("info", "").asString());
    const int price = board["freshen"]["chargepoint_info"].get("gold", 0).asInt();
    const int balance = user->get("gold", 0).asInt();
    if (price > balance) return failure(kBalanceTooLow, "金币不足");
    (*user)["gold"] = balance - price;
    ledger::recordCharge(call, idOf(user), {"刷新奖池", kStoreKind, -1, "gold", price});
    Json::Value turned(Json::arrayValue);
    const Json::Value& prizes = board["prize"];
    for (Json::ArrayIndex i = 0; i < prizes.size(); ++i) turned.append(prizes[(i + 4) % prizes.size()]);
    board["prize"] = turned;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    (*category)["info"] = Json::writeString(writer, board);
    Json::Value body = ok();
    body["data"] = board;
    return body;
}

// The store's news were seen: the categories show no red dot from now on.
Json::Value clearReddot(Call& call) {
    if (!call.user()) return loginExpired();
    for (Json::Value& category : call.data("ninja")["store"]) category["reddot"] = 0;
    return ok();
}

// The account's playground setting as the service answers it: the chosen
// playground and substitute, and the teams last played, A and B.
Json::Value playgroundSetting(Call& call, long long accountId) {
    return Call::shape("ptc::ninja_playground_entity",
                       call.data("ninja")["settings"].get(std::to_string(accountId), Json::Value()));
}

// The role selection's ninjas with the account's arena playgrounds and
// substitutes, owned or on sale, and its playground setting (the chosen
// playground and substitute, teams A, B and last).
Json::Value selectNinjas(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("ninja");
    Json::Value body = ok();
    body["info"]["ninjas"] = Call::shapeEach("ptc::ninja_entity", perAccount(data["selection"], idOf(user)));
    body["info"]["bg"] = Call::shapeEach("ptc::ninja_bg_entity", perAccount(data["playgrounds"], idOf(user)));
    body["info"]["sub"] = Call::shapeEach("ptc::ninja_sub_entity", perAccount(data["substitutes"], idOf(user)));
    body["info"]["setting"] = playgroundSetting(call, idOf(user));
    return body;
}

// The entry of that id in one of the account's goods lists, null when none.
const Json::Value* goodsById(Json::Value& list, const char* idKey, long long id) {
    for (const Json::Value& goods : list) {
        if (goods.get(idKey, -1).asInt64() == id) return &goods;
    }
    return nullptr;
}

// The account may play on an entry it owns for ever or for a time, or on
// one that is not sold at all.
bool usableGoods(const Json::Value& goods) {
    const Json::Value& point = goods["chargepoint"];
    const bool unsold = point.get("id", -1).asInt64() == -1 && point.get("chargepoint_id", -1).asInt64() == -1;
    return goods.get("permanent", 0).asInt() == 1 || goods.get("valid_time", 0).asInt64() > 0 || unsold;
}

// The arena setting's playground and substitute, each one the account may
// use; the setting keeps their indexes beside the ids.
Json::Value saveSetting(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("ninja");
    const long long bgId = call.intParam("bg_id", -1);
    const long long subId = call.intParam("sub_id", -1);
    const Json::Value* bg = goodsById(perAccount(data["playgrounds"], idOf(user)), "bg_id", bgId);
    const Json::Value* sub = goodsById(perAccount(data["substitutes"], idOf(user)), "sub_id", subId);
    if (!bg || !usableGoods(*bg)) return failure(-1, "场地不可用");
    if (!sub || !usableGoods(*sub)) return failure(-1, "替身不可用");
    Json::Value& setting = data["settings"][std::to_string(idOf(user))];
    setting["account_id"] = Json::Int64(idOf(user));
    setting["bg_id"] = Json::Int64(bgId);
    setting["bg_g_index"] = bg->get("g_index", -1);
    setting["sub_id"] = Json::Int64(subId);
    setting["sub_g_index"] = sub->get("g_index", -1);
    return ok();
}

// A team saved as team A or B: the demo keeps the text the client sent.
Json::Value saveTeam(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string team = call.param("team");
    if (team != "a_team" && team != "b_team") return failure(-1, "编队名称错误");
    const Json::Value content = parsed(call.param("content"));
    if (!content.isObject() || !content["lead"].isObject()) return failure(-1, "编队内容错误");
    call.data("ninja")["saved_teams"][std::to_string(idOf(user))][team] = content;
    return ok();
}

// The special ninja mode's token packs, offered when the lobby refuses a
// join for the lack of tokens; the special-ninja selection reads the same
// answer for the ninjas it lends and the tokens the account holds.
Json::Value tokenOffer(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("ninja");
    Json::Value body = ok();
    body["info"] = data["token_offer"];
    body["info"]["ninjas"] = Call::shapeEach("ptc::ninja_entity", data["special"]["ninjas"]);
    body["info"]["token_num"] =
        data["special"]["tokens"].get(std::to_string(idOf(user)), data["token_offer"].get("token_num", 0));
    return body;
}

void installNinja(LocalService& service) {
    service.handle("G16", "my_ninja", myNinjas);
    service.handle("G16", "upgrade_ninja", upgradeNinja);
    service.handle("G16", "market", store);
    service.handle("G16", "clear_reddot", clearReddot);
    service.handle("G16", "buy_today_ninja", buyChips);
    service.handle("G16", "buy_scroll", buyScroll);
    service.handle("G16", "open_scroll", openScroll);
    service.handle("G16", "turn_one_times", drawOne);
    service.handle("G16", "turn_ten_times", drawTen);
    service.handle("G16", "turntable_refresh", refreshBoard);
    service.handle("G16", "special_ninja", tokenOffer);
    service.handle("G16", "select_ninjas", selectNinjas);
    service.handle("G16", "save_team", saveTeam);
    service.handle("G16", "save_setting", saveSetting);
}

} // namespace

LOCAL_SERVICE_HANDLERS("ninja", installNinja);

} // namespace localservice
