// The invitation centre: the signed-in account's invite account and invited
// users (invite.json's "centres" by account id). Collecting a user's rewards
// turns his reachable steps into collected ones and pays their points and
// coins, the coins into the account's balance; an exchange spends points on
// an option the account can afford, which adds its coins, experience or
// SVIP time to the account. The lobby then tells the client the account's
// new record, as it does of every change made on the web side.
// The accounts one may invite into a multi-player game come from
// invite.json's "lan_games" by game id ("default" for any other game).
#include <algorithm>
#include <string>

#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {
namespace {

const char* const kSteps[] = {"bind_mobile", "level", "vip", "buy_game"};
constexpr int kReachable = 1;
constexpr int kCollected = 2;
// The lobby's push of the account's user record.
constexpr int kUserRecordPush = 1;

Json::Value* centreOf(Call& call) {
    Json::Value* user = call.user();
    if (!user) return nullptr;
    Json::Value& centres = call.data("invite")["centres"];
    const std::string id = std::to_string(idOf(user));
    return centres.isMember(id) ? &centres[id] : nullptr;
}

void addTo(Json::Value& user, const char* key, int amount) {
    if (amount > 0) user[key] = user.get(key, 0).asInt() + amount;
}

void tellClient(Call& call, const Json::Value& user) {
    call.service().pushNotice(idOf(&user), kUserRecordPush, Call::shape("ptc::userinfo", user));
}

// The server's "can afford" flags follow the points left.
void markAffordable(Json::Value& account) {
    const int points = account.get("usable_point", 0).asInt();
    for (Json::Value& option : account["exchange"]) option["usable"] = option.get("point", 0).asInt() <= points ? 1 : 0;
}

Json::Value centre(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    if (Json::Value* mine = centreOf(call)) {
        body["result"] = *mine;
    } else {
        body["result"]["users_info"]["data"] = Json::Value(Json::arrayValue);
    }
    return body;
}

Json::Value collect(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* mine = centreOf(call);
    if (!mine) return failure(3, "没有可领取的奖励");
    const long long id = call.intParam("id", -1);
    Json::Value& account = (*mine)["account_info"];
    const Json::Value& rules = (*mine)["users_info"]["reward"];
    for (Json::Value& invited : (*mine)["users_info"]["data"]) {
        if (invited.get("id", -1).asInt64() != id) continue;
        int paid = 0;
        for (const char* step : kSteps) {
            if (invited.get(step, 0).asInt() != kReachable) continue;
            invited[step] = kCollected;
            const int coin = std::max(0, rules[step].get("coin", 0).asInt());
            const int point = std::max(0, rules[step].get("point", 0).asInt());
            account["got_coin"] = account.get("got_coin", 0).asInt() + coin;
            account["not_have_coin"] = std::max(0, account.get("not_have_coin", 0).asInt() - coin);
            account["got_point"] = account.get("got_point", 0).asInt() + point;
            account["usable_point"] = account.get("usable_point", 0).asInt() + point;
            addTo(*user, "coin", coin);
            ++paid;
        }
        if (paid == 0) break;
        markAffordable(account);
        tellClient(call, *user);
        return ok();
    }
    return failure(3, "没有可领取的奖励");
}

Json::Value exchange(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* mine = centreOf(call);
    if (!mine) return failure(7, "积分不足");
    const long long id = call.intParam("id", -1);
    Json::Value& account = (*mine)["account_info"];
    for (const Json::Value& option : account["exchange"]) {
        if (option.get("id", -1).asInt64() != id) continue;
        const int price = option.get("point", 0).asInt();
        const int points = account.get("usable_point", 0).asInt();
        if (price > points) return failure(7, "积分不足");
        account["usable_point"] = points - price;
        account["used_point"] = account.get("used_point", 0).asInt() + price;
        markAffordable(account);
        addTo(*user, "coin", option.get("coin", 0).asInt());
        addTo(*user, "exp", option.get("exp", 0).asInt());
        if (option.get("svip", 0).asInt64() > 0) {
            ledger::extendMembership(*user, "svip_level", "svip_valid_time", "is_svip_expire",
                                     option.get("svip", 0).asInt64());
        }
        tellClient(call, *user);
        return ok();
    }
    return failure(8, "兑换项目不存在");
}

Json::Value lanAccounts(Call& call) {
    if (!call.user()) return loginExpired();
    const Json::Value& games = call.data("invite")["lan_games"];
    const std::string id = std::to_string(call.intParam("gameid", -1));
    Json::Value body = ok();
    body["data"] = games.isMember(id) ? games[id] : games["default"];
    return body;
}

void installInvite(LocalService& service) {
    service.handle("Yue", "center", centre);
    service.handle("Yue", "get_reward", collect);
    service.handle("Yue", "exchange", exchange);
    service.handle("GameList", "select_online_accounts", lanAccounts);
}

}  // namespace
LOCAL_SERVICE_HANDLERS("invite", installInvite);
}  // namespace localservice
