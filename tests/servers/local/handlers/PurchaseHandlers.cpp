// Buying with the balance: the VIP price list, the purchase of any charge
// point (VIP periods, a game, play time, packages, bundles), the account's
// coupons with what they are exchanged for, the packages recommended with a
// game and the game bundles; the home page's advert clicks.
#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <algorithm>
#include <string>

namespace localservice {

namespace {

// What the client shows for a balance that does not cover the price.
constexpr int kBalanceTooLow = -108;
constexpr long long kDay = 86400;

Json::Value vipPrices(Call& call) {
    Json::Value& data = call.data("purchase");
    Json::Value info = data["vip_prices"];
    info["vip_chargepoint_arr"] = Call::shapeEach("ptc::chargepoint_entity", data["vip"]);
    info["svip_chargepoint_arr"] = Call::shapeEach("ptc::chargepoint_entity", data["svip"]);
    info["update_vip_chargepoint_arr"] = Call::shapeEach("ptc::chargepoint_entity", data["vip_upgrade"]);
    Json::Value body = ok();
    body["vip_info"] = Call::shape("ptc::vip_info_entity", info);
    return body;
}

// The name a charge shows in the payment history, and what it bought.
struct Sold {
    std::string name;
    std::string kind;
};

// Who gets what is bought: the friend of a gift, else the buyer; null when
// the gift names nobody the service knows.
Json::Value* receiverOf(Call& call, Json::Value* buyer) {
    if (call.intParam("to_account_id", -1) <= 0) return buyer;
    Json::Value* account = call.accountById(call.intParam("to_account_id", -1));
    return account ? &(*account)["user"] : nullptr;
}

// The save serial of the account that the charge point sells; null when it
// sells none.
Json::Value* serialSoldBy(Call& call, long long accountId, long long chargepointId) {
    for (auto& serial : perAccount(call.data("saves")["serials"], accountId)) {
        const Json::Value& point = static_cast<const Json::Value&>(serial)["chargepoint"];
        if (point.isObject() && point.get("chargepoint_id", -1).asInt64() == chargepointId) return &serial;
    }
    return nullptr;
}

// The buyer's account as the purchase answers it, with the days its
// memberships have left.
Json::Value accountAnswer(const Json::Value& user) {
    Json::Value account = user;
    account["vip_remain_day"] = static_cast<Json::Int>(
        std::max<long long>(0, (user.get("vip_valid_time", 0).asInt64() - nowSeconds()) / kDay));
    account["svip_remain_day"] = static_cast<Json::Int>(
        std::max<long long>(0, (user.get("svip_valid_time", 0).asInt64() - nowSeconds()) / kDay));
    Json::Value body = ok();
    body["account"] = Call::shape("ptc::purchase_account_entity", account);
    body["content"]["account_point_card"] = 0;
    body["content"]["game_buy_ratio"] = "1";
    return body;
}

// What the charge point gives, to the receiver's account; the name and the
// kind of it for the history.
Sold give(Call& call, const Json::Value& offer, long long chargepointId, long long gameId, Json::Value& receiver) {
    const long long owner = idOf(&receiver);
    Sold sold{offer.get("name", "").asString(), offer.get("type_name", "").asString()};
    const long long seconds = offer.get("deadline_time_increase", 0).asInt64();
    // A term of the VIP price list: VIP, or SVIP (also the upgrade to it).
    Json::Value& memberships = call.data("purchase");
    if (findById(memberships["vip"], "chargepoint_id", chargepointId)) {
        ledger::extendMembership(receiver, "vip_level", "vip_valid_time", "is_vip_expire", seconds ? seconds : 30 * kDay);
        sold.kind = "VIP会员";
    } else if (findById(memberships["svip"], "chargepoint_id", chargepointId) ||
               findById(memberships["vip_upgrade"], "chargepoint_id", chargepointId)) {
        ledger::extendMembership(receiver, "svip_level", "svip_valid_time", "is_svip_expire",
                                 seconds ? seconds : 30 * kDay);
        sold.kind = "SVIP会员";
    }
    // A save serial's charge point: the account owns the serial now.
    if (Json::Value* serial = serialSoldBy(call, owner, chargepointId)) {
        (*serial)["is_buy"] = 1;
        sold.kind = "存档";
    }
    // A ninja skin is the buyer's for thirty days.
    if (Json::Value* skin = findNinjaSkin(call, owner, chargepointId)) {
        (*skin)["valid_time"] = static_cast<Json::Int>(30 * kDay);
        (*skin)["str"] = "剩余30天";
        sold.kind = "忍者皮肤";
    }
    // An arena playground or substitute is the buyer's for ever.
    if (Json::Value* goods = findArenaGoods(call, owner, chargepointId)) {
        (*goods)["permanent"] = 1;
        (*goods)["str"] = "";
        sold.kind = "对战道具";
    }
    // Shop goods are the buyer's from now on: the shop shows them owned, and
    // a title or skin among them is his to wear.
    if (Json::Value* goods = findShopGoods(call, chargepointId)) {
        ledger::grantGoods(call, owner, *goods);
        const Json::Value& info = (*goods)["goods_info"];
        for (const char* key : {"name", "skin_name", "short_name"}) {
            if (sold.name.empty()) sold.name = info.get(key, "").asString();
        }
        sold.kind = ledger::shopTabOf(call, *goods);
    }
    // A game's own charge points: the game itself, or play time of it.
    if (ledger::sellsGameForGood(offer) && gameId > 0) {
        ledger::grantGame(call, owner, gameId);
        sold.kind = "游戏";
    } else if (gameId > 0 && sold.kind == offer.get("type_name", "").asString() && seconds > 0) {
        sold.kind = "游戏时长";
    }
    if (sold.kind.empty()) sold.kind = "商品";
    return sold;
}

// A purchase pays the charge point from the buyer's balance of the currency
// asked for ("money"). A gift ("to_account_id") gives it to the friend; its
// check ("buy_type" try), sent when the friend is picked and before any
// charge point is chosen, only asks whether the charge point is sold and the
// friend is known: it pays and gives nothing. Goods the receiver owns for good
// (a game itself, shop goods, a save serial) are not sold to him again.
Json::Value purchase(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long chargepointId = call.intParam("chargepointid", -1);
    long long gameId = -1;
    const Json::Value* found = findChargepoint(call, chargepointId, &gameId);
    if (!found) return failure(-1, "商品不存在");
    const Json::Value offer = *found;
    const std::string currency = call.param("money") == "gold" ? "gold" : "coin";
    const int price = offer.get(currency, 0).asInt();
    // A price below 0 marks what is not sold for that currency: "buying" it
    // would raise the balance.
    if (price < 0) return failure(-1, "商品不存在");
    Json::Value* receiver = receiverOf(call, user);
    if (!receiver) return failure(-1, "好友不存在");
    const bool gift = receiver != user;
    if (call.param("buy_type") == "try") return accountAnswer(*user);

    const long long owner = idOf(receiver);
    const Json::Value* shopGoods = findShopGoods(call, chargepointId);
    const Json::Value* serial = serialSoldBy(call, owner, chargepointId);
    if ((shopGoods && ledger::ownsGoods(call, owner, *shopGoods)) ||
        (serial && (*serial).get("is_buy", 0).asInt() == 1)) {
        return failure(-1, gift ? "好友已拥有该商品" : "已拥有该商品");
    }
    if (ledger::sellsGameForGood(offer) && ledger::ownsGame(call, owner, gameId)) {
        return failure(-1, gift ? "好友已拥有该游戏" : "已拥有该游戏");
    }
    const int balance = user->get(currency, 0).asInt();
    if (price > balance) return failure(kBalanceTooLow, currency == "gold" ? "金币不足" : "Z币不足");

    (*user)[currency] = balance - price;
    const Sold sold = give(call, offer, chargepointId, gameId, *receiver);
    ledger::Charge charge;
    charge.name = gift ? sold.name + "（赠送给" + receiver->get("nickname", "").asString() + "）" : sold.name;
    charge.kind = sold.kind;
    charge.chargepointId = chargepointId;
    charge.currency = currency;
    charge.amount = price;
    ledger::recordCharge(call, idOf(user), charge);

    Json::Value body = accountAnswer(*user);
    body["msg"] = gift ? "赠送成功" : "购买成功";
    return body;
}

// A coupon the client lets the user use: not disabled (status above 0),
// neither used nor expired (coupon_status 0).
bool usableCoupon(const Json::Value& coupon) {
    return coupon.get("status", 0).asInt() <= 0 && coupon.get("coupon_status", 0).asInt() == 0;
}

// The coupon centre: usable coupons, then used or expired ones.
Json::Value coupons(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value usable(Json::arrayValue), spent(Json::arrayValue);
    for (const auto& coupon : perAccount(call.data("purchase")["coupons"], idOf(user))) {
        (usableCoupon(coupon) ? usable : spent).append(Call::shape("ptc::coupon_entity", coupon));
    }
    Json::Value body = ok();
    Json::Value first(Json::objectValue), second(Json::objectValue);
    first["index"] = 0;
    first["title"] = "可使用";
    first["item"] = usable;
    second["index"] = 1;
    second["title"] = "已使用/已过期";
    second["item"] = spent;
    body["result"].append(first);
    body["result"].append(second);
    return body;
}

// The games a coupon of the signed-in account is exchanged for, with the
// gold each saves and the text of the confirmation.
Json::Value couponGames(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("purchase");
    if (!findById(perAccount(data["coupons"], idOf(user)), "id", call.intParam("coupon_id", -1))) {
        return failure(-1, "卡券不存在");
    }
    Json::Value games(Json::arrayValue);
    for (const auto& offer : data["coupon_games"][call.param("coupon_id")]) {
        const Json::Value* game = findById(call.data("catalogue")["games"], "game_id", offer["game_id"].asInt64());
        if (!game) continue;
        Json::Value shown = ledger::gameSeenBy(call, idOf(user), *game);
        shown["save_gold"] = offer.get("save_gold", 0);
        shown["buy_info"] = offer.get("buy_info", "");
        games.append(Call::shape("ptc::game_entity", shown));
    }
    Json::Value body = ok();
    body["result"] = games;
    return body;
}

// The extras a coupon of the signed-in account buys.
Json::Value couponMods(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("purchase");
    if (!findById(perAccount(data["coupons"], idOf(user)), "id", call.intParam("coupon_id", -1))) {
        return failure(-1, "卡券不存在");
    }
    // An extra that is a save serial the account bought reads as owned.
    Json::Value mods(Json::arrayValue);
    for (Json::Value mod : data["coupon_mods"][call.param("coupon_id")]) {
        const Json::Value* serial = serialSoldBy(call, idOf(user), mod.get("chargepoint_id", -1).asInt64());
        if (serial && serial->get("is_buy", 0).asInt() == 1) mod["type_weight"] = kShopOwnedWeight;
        mods.append(Call::shape("ptc::mod_entity", mod));
    }
    Json::Value body = ok();
    body["result"] = mods;
    return body;
}

// Uses the user's copy of a coupon, for one of its games when it names any
// (never one the account owns); the coupon is used from then on.
Json::Value exchangeCoupon(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("purchase");
    Json::Value* coupon =
        findById(perAccount(data["coupons"], idOf(user)), "user_coupon_id", call.intParam("user_coupon_id", -1));
    if (!coupon) return failure(-1, "卡券不存在");
    if (!usableCoupon(*coupon)) return failure(-1, "该卡券不可用");
    const long long gameId = call.intParam("game_id", -1);
    std::string gameName;
    if (!(*coupon)["games"].empty()) {
        bool named = false;
        for (const auto& id : (*coupon)["games"]) named = named || id.asInt64() == gameId;
        if (!named) return failure(-1, "该游戏不在兑换范围内");
        // As a purchase of it is refused: the coupon would buy nothing.
        if (ledger::ownsGame(call, idOf(user), gameId)) return failure(-1, "已拥有该游戏");
        if (const Json::Value* game = findById(call.data("catalogue")["games"], "game_id", gameId)) {
            gameName = (*game)["game_name"].asString();
        }
    }
    (*coupon)["coupon_status"] = 1;
    (*coupon)["is_new"] = 0;
    (*coupon)["buy_info"] = gameName.empty() ? "已使用" : "已兑换《" + gameName + "》";
    // The game the coupon is exchanged for is the account's from now on.
    if (!gameName.empty()) ledger::grantGame(call, idOf(user), gameId);
    return ok();
}

// The packages of the buy-game page, the same for every game. One that
// names a bundle's charge point is the bundle's record, which the entry only
// completes (its description): a bundle costs what its own page asks on
// every page.
Json::Value recommended(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value& data = call.data("purchase");
    Json::Value packages(Json::arrayValue);
    for (const Json::Value& entry : data["recommended"]) {
        Json::Value package = entry;
        for (auto& pack : data["packs"]) {
            const long long id = entry.get("chargepoint_id", -1).asInt64();
            const Json::Value* bundled = id > 0 ? findById(pack["chargepoints"], "chargepoint_id", id) : nullptr;
            if (!bundled) continue;
            package = *bundled;
            for (const std::string& key : entry.getMemberNames()) {
                if (!package.isMember(key)) package[key] = entry[key];
            }
        }
        packages.append(Call::shape("ptc::chargepoint_entity", package));
    }
    Json::Value body = ok();
    body["label"] = data.get("recommend_label", "").asString();
    body["data"] = packages;
    return body;
}

// One bundle with its games taken from the catalogue.
Json::Value gamePack(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value& data = call.data("purchase");
    const long long id = call.intParam("packid", -1);
    const Json::Value* found = findById(data["packs"], "pack_id", id);
    if (!found) return failure(-1, "礼包不存在");
    Json::Value pack = *found;
    Json::Value games(Json::arrayValue);
    for (const auto& gameId : data["pack_games"][std::to_string(id)]) {
        if (const Json::Value* game = findById(call.data("catalogue")["games"], "game_id", gameId.asInt64())) {
            games.append(Call::shape("ptc::game_entity", ledger::gameSeenBy(call, idOf(call.user()), *game)));
        }
    }
    pack["games"] = games;
    pack["game_count"] = static_cast<Json::Int>(games.size());
    Json::Value body = ok();
    body["pack"] = Call::shape("ptc::pack_entity", pack);
    return body;
}

void installPurchase(LocalService& service) {
    service.handle("money", "svip_vip_chargepoints", vipPrices);
    service.handle("money", "purchase", purchase);
    service.handle("Coupon", "coupon_center", coupons);
    service.handle("Coupon", "get_gamelist_by_coupon", couponGames);
    service.handle("Coupon", "get_modlist_by_coupon", couponMods);
    service.handle("Coupon", "exchange_coupon", exchangeCoupon);
    // The home page's advert clicks are counted by the service; the demo
    // only acknowledges them.
    service.handle("banner", "advert_entrance_click", [](Call& call) { return call.user() ? ok() : loginExpired(); });
    service.handle("GameList", "recommend", recommended);
    service.handle("GameList", "game_pack", gamePack);
}

} // namespace

LOCAL_SERVICE_HANDLERS("purchase", installPurchase);

} // namespace localservice
