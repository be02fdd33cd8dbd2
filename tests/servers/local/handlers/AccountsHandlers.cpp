// Accounts and sign-in: the device's record, the sign-in kinds' shared call
// (which tells a banned account of its ban) and the WeChat QR-code sign-in, the user records of any accounts, the
// wallet and the IM signature.
#include "LocalService.h"
#include "ServiceRegistry.h"
#include "handlers/CheckinState.h"

#include <sstream>
#include <unordered_map>

namespace localservice {

namespace {

// What every sign-in answers a banned account.
constexpr int kAccountBanned = 100000005;

bool listHolds(const Json::Value& list, const std::string& text) {
    if (!list.isArray()) return false;
    for (const auto& item : list) {
        if (item.isString() && item.asString() == text) return true;
    }
    return false;
}

Json::Value& accountList(Call& call) {
    Json::Value& list = call.data("accounts")["accounts"];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

Json::Value* accountOfDevice(Call& call, const std::string& device) {
    if (device.empty()) return nullptr;
    for (auto& account : accountList(call)) {
        if (listHolds(static_cast<const Json::Value&>(account)["devices"], device)) return &account;
    }
    return nullptr;
}

// By the name typed on the login panel: the login name, the bound phone
// (with or without its country code, "86-138..."), the bound e-mail address
// or the account id.
// The name typed without the phone's country code ("86-138..." is 138...).
std::string bareName(const std::string& typed) {
    const auto dash = typed.find('-');
    if (dash != std::string::npos && dash > 0 && typed.find('@') == std::string::npos) return typed.substr(dash + 1);
    return typed;
}

Json::Value* accountNamed(Call& call, const std::string& typed) {
    const std::string name = bareName(typed);
    for (auto& account : accountList(call)) {
        const Json::Value& user = static_cast<const Json::Value&>(account)["user"];
        if (account.get("guest", false).asBool()) continue;
        if (account.get("login", "").asString() == typed || account.get("login", "").asString() == name ||
            (!name.empty() && user.get("bind_phone", "").asString() == name) ||
            (!typed.empty() && user.get("bind_email", "").asString() == typed) ||
            std::to_string(idOf(&user)) == typed) {
            return &account;
        }
    }
    return nullptr;
}

// The banned account of the name typed on the login panel (the
// registration data's, whose ban the password reset reports too); null when
// the name is no banned account's.
const Json::Value* bannedNamed(Call& call, const std::string& typed) {
    const std::string name = bareName(typed);
    for (const Json::Value& banned : static_cast<const Json::Value&>(call.data("register"))["banned"]) {
        const std::string login = banned.get("login", "").asString();
        if (!login.empty() && (login == typed || login == name)) return &banned;
    }
    return nullptr;
}

// The guest account of a device, made from the template on its first guest sign-in.
Json::Value& guestOf(Call& call, const std::string& device) {
    for (auto& account : accountList(call)) {
        const Json::Value& devices = static_cast<const Json::Value&>(account)["devices"];
        if (account.get("guest", false).asBool() && listHolds(devices, device)) {
            return account;
        }
    }
    Json::Value& data = call.data("accounts");
    const long long id = data.get("next_guest_id", 90001).asInt64();
    data["next_guest_id"] = Json::Int64(id + 1);
    Json::Value account(Json::objectValue);
    account["guest"] = true;
    account["login"] = "";
    account["devices"].append(device);
    account["tokens"] = Json::Value(Json::arrayValue);
    account["user"] = data["guest"];
    account["user"]["id"] = Json::Int64(id);
    account["user"]["nickname"] = "游客" + std::to_string(id % 10000);
    return accountList(call).append(account);
}

// A sign-in: a new login token, the device bound to the account, and the
// answer with the user record that carries both.
Json::Value signedIn(Call& call, Json::Value& account) {
    Json::Value body = ok();
    body["account_id"] = std::to_string(idOf(&account["user"]));
    body["user_info"] = Call::shape("ptc::userinfo", signInRecord(call, account));
    return body;
}

Json::Value deviceInfo(Call& call) {
    const std::string device = call.param("deviceid");
    Json::Value info = call.data("accounts")["device_info"];
    info["device_info"]["byname"] = kUnnamedDeviceAlias;
    if (Json::Value* account = accountOfDevice(call, device)) {
        const Json::Value& user = (*account)["user"];
        for (const std::string& key : user.getMemberNames()) info[key] = user[key];
        info["bind_wechat"] = user.get("wechat_unionid", "").asString();
        // The client marks this device in the account's device list by it.
        info["device_info"]["id"] = deviceNumber(*account, device);
        info["device_info"]["byname"] = deviceAlias(call, *account, device);
    }
    info["device_info"]["device_uuid"] = device;
    info["device_info"]["type"] = "Windows";
    info["device_info"]["last_login_time"] = static_cast<Json::Int>(nowSeconds());
    info["gls"]["host"] = "127.0.0.1";
    info["gls"]["port"] = call.service().lobbyPort();
    Json::Value body = ok();
    body["user_info"] = Call::shape("ptc::user_info_entity", info);
    return body;
}

Json::Value login(Call& call) {
    const std::string token = call.param("logintoken");
    if (!token.empty()) {
        Json::Value* account = call.account();
        return account ? signedIn(call, *account) : failure(-1, "登录信息已失效，请重新登录");
    }
    if (call.request().has("username")) {
        // A banned account is told of its ban, with the id its appeal names.
        if (const Json::Value* banned = bannedNamed(call, call.param("username"))) {
            Json::Value body = failure(kAccountBanned, banned->get("notice", "").asString());
            body["account_id"] = banned->get("account_id", "");
            return body;
        }
        Json::Value* account = accountNamed(call, call.param("username"));
        if (!account) return failure(-105, "账号不存在");
        // The client sends the digest of the password, never the password.
        if (passwordDigestOf(*account) != call.param("password")) {
            return failure(-107, "密码错误");
        }
        if (!call.param("unionid").empty()) (*account)["user"]["wechat_unionid"] = call.param("unionid");
        return signedIn(call, *account);
    }
    const std::string device = call.param("deviceid");
    if (device.empty()) return failure(-1, "缺少设备号");
    return signedIn(call, guestOf(call, device));
}

// The WeChat QR-code sign-in: the account the WeChat identity is bound to
// (bound by an account sign-in that sent it, or in the data).
Json::Value wechatQrLogin(Call& call) {
    const std::string unionId = call.param("unionid");
    if (unionId.empty() || call.param("state_code").empty()) return failure(-1, "缺少微信登录信息");
    for (auto& account : accountList(call)) {
        const Json::Value& user = static_cast<const Json::Value&>(account)["user"];
        if (user.get("wechat_unionid", "").asString() == unionId) return signedIn(call, account);
    }
    return failure(-120, "该微信还没有绑定账号");
}

// The records of the accounts and players asked for; an id the service does
// not know has none. The demo's other players (who have no sign-in) are
// looked up by an index of the call's: a test may seed tens of thousands.
Json::Value usersInfo(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["users_info"] = Json::Value(Json::arrayValue);
    std::unordered_map<long long, const Json::Value*> players;
    for (const auto& player : call.data("accounts")["players"]) players.emplace(idOf(&player["user"]), &player["user"]);
    std::istringstream ids(call.param("account_ids"));
    std::string id;
    while (std::getline(ids, id, ',')) {
        char* end = nullptr;
        const long long number = std::strtoll(id.c_str(), &end, 10);
        if (id.empty() || *end) continue;
        const auto player = players.find(number);
        if (Json::Value* account = call.accountById(number)) {
            body["users_info"].append(Call::shape("ptc::userinfo", (*account)["user"]));
        } else if (player != players.end()) {
            body["users_info"].append(Call::shape("ptc::userinfo", *player->second));
        }
    }
    return body;
}

Json::Value wallet(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value info(Json::objectValue);
    const int coin = user->get("coin", 0).asInt();
    const int gift = user->get("gift_coin_num", 0).asInt();
    info["coin"] = coin;
    info["total_coin"] = coin + gift;
    info["gift_coin_num"] = gift;
    info["bought_coin_num"] = user->get("bought_coin_num", 0).asInt();
    const Json::Value& signin = checkinState(call, user);
    const int missed = signin.get("missed", 0).asInt();
    info["is_sign_today"] = signin.get("signed_today", false).asBool() ? 1 : 0;
    info["continuously_day"] = signin.get("days", 0).asInt();
    info["last_continuously_day"] = signin.get("days", 0).asInt();
    info["sign_reward_ratio"] = 1;
    info["is_continue"] = missed > 0 ? 1 : 0;
    info["gift_coin"] = checkinGiftCoin(signin);
    info["gift_exp"] = checkinGiftExp(signin);
    info["interrupt_day"] = missed;
    info["renew_gold"] = checkinPrice(signin);
    Json::Value body = ok();
    body["my_wallet_info"] = info;
    return body;
}

// Asked without a login token: the account comes by its "identifier", and
// only on a device it signed in on.
Json::Value imSignature(Call& call) {
    Json::Value* account = call.accountById(call.intParam("identifier", -1));
    if (!account) return failure(1, "账号不存在");
    const Json::Value& devices = static_cast<const Json::Value&>(*account)["devices"];
    if (!listHolds(devices, call.param("deviceid"))) return failure(1, "设备未登录该账号");
    Json::Value body = ok();
    // The IM server takes any signature that is not empty; a test value.
    body["result"]["user_sig"] = "demo-sig-" + std::to_string(idOf(&(*account)["user"]));
    return body;
}

void installAccounts(LocalService& service) {
    service.handle("User", "get_device_info", deviceInfo);
    service.handle("User", "login", login);
    service.handle("WechatInfo", "wechat_qrcode_login", wechatQrLogin);
    service.handle("User", "get_users_info", usersInfo);
    service.handle("Signin", "my_wallet", wallet);
    service.handle("Tim", "test_login_to_tim", imSignature);
}

} // namespace

LOCAL_SERVICE_HANDLERS("accounts", installAccounts);

} // namespace localservice
