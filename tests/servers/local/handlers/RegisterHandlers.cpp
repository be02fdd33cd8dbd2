// Registration and account security: verification codes (every one is the
// fixture's "verify_code"), a new account by phone or e-mail, the password
// reset of a forgotten password, the binding of a phone or e-mail address
// to the signed-in account (a guest's becomes a real one), the security
// question and the ban appeal.
#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <string>

namespace localservice {

namespace {

constexpr int kRegister = 1;
constexpr int kForgotPassword = 3;
constexpr int kBind = 4;
constexpr int kProve = 5;

Json::Value& registerData(Call& call) { return call.data("register"); }

Json::Value& accountList(Call& call) {
    Json::Value& list = call.data("accounts")["accounts"];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

// "86-13800000001" is the phone 13800000001; an e-mail address stays whole.
std::string bareName(const std::string& name) {
    const auto dash = name.find('-');
    if (name.find('@') != std::string::npos || dash == std::string::npos) return name;
    return name.substr(dash + 1);
}

bool isEmail(const std::string& name) { return name.find('@') != std::string::npos; }

// The real (not guest) account whose login, phone or e-mail address is the name.
Json::Value* accountNamed(Call& call, const std::string& name) {
    const std::string bare = bareName(name);
    if (bare.empty()) return nullptr;
    for (auto& account : accountList(call)) {
        if (account.get("guest", false).asBool()) continue;
        const Json::Value& user = static_cast<const Json::Value&>(account)["user"];
        if (account.get("login", "").asString() == name || user.get("bind_phone", "").asString() == bare ||
            user.get("bind_email", "").asString() == name) {
            return &account;
        }
    }
    return nullptr;
}

const Json::Value* bannedNamed(Call& call, const std::string& name) {
    for (const auto& banned : static_cast<const Json::Value&>(registerData(call))["banned"]) {
        if (banned.get("login", "").asString() == bareName(name)) return &banned;
    }
    return nullptr;
}

// A code of this kind went to the name.
void sent(Call& call, int type, const std::string& name) {
    registerData(call)["sent"][std::to_string(type) + ":" + name] = registerData(call)["verify_code"];
}

bool codeHolds(Call& call, int type, const std::string& name) {
    const Json::Value& codes = registerData(call)["sent"];
    const std::string key = std::to_string(type) + ":" + name;
    return codes.isMember(key) && codes[key].asString() == call.param("verify_code");
}

// The answer of a registration, binding or reset: the user record with a new
// login token for this device.
Json::Value signedIn(Call& call, Json::Value& account) {
    Json::Value body = ok();
    body["user_info"] = Call::shape("ptc::account_user_entity", signInRecord(call, account));
    return body;
}

void bindName(Json::Value& account, const std::string& name) {
    account["user"][isEmail(name) ? "bind_email" : "bind_phone"] = bareName(name);
}

Json::Value verifyCode(Call& call) {
    const int type = static_cast<int>(call.intParam("type", 0));
    const std::string name = call.param("username");
    if (name.empty()) return failure(-1, "请输入账号");
    switch (type) {
    case kRegister:
        if (accountNamed(call, name) || bannedNamed(call, name)) return failure(-107, "该账号已注册");
        break;
    case kForgotPassword:
        if (const Json::Value* banned = bannedNamed(call, name)) {
            Json::Value body = failure(100000005, (*banned)["notice"].asString());
            body["account_id"] = (*banned)["account_id"];
            return body;
        }
        if (!accountNamed(call, name)) return failure(-105, "账号不存在");
        break;
    case kBind: {
        Json::Value* own = call.account();
        if (!own) return loginExpired();
        Json::Value* holder = accountNamed(call, name);
        if (holder && holder != own) return failure(-107, "该账号已绑定其他账号");
        break;
    }
    default:
        if (!call.account()) return loginExpired();
        break;
    }
    sent(call, type, name);
    return ok();
}

// An invitation code, where one is given, is one the demo hands out: a
// new account's and a guest's registration alike.
bool inviteKnown(Call& call) {
    const std::string invite = call.param("invite_code");
    if (invite.empty()) return true;
    for (const auto& code : registerData(call)["invite_codes"]) {
        if (code.asString() == invite) return true;
    }
    return false;
}

Json::Value registration(Call& call) {
    const std::string name = call.param("username");
    if (!codeHolds(call, kRegister, name)) return failure(-108, "验证码错误");
    if (accountNamed(call, name)) return failure(-107, "该账号已注册");
    if (call.param("password").size() != 32) return failure(-109, "请设置密码");
    if (!inviteKnown(call)) return failure(-110, "邀请码不存在");
    Json::Value& data = registerData(call);
    // New accounts take ids above every player the demo names, and never
    // one an account already holds (a state kept from an older run).
    long long id = data.get("next_id", 30001).asInt64();
    while (call.accountById(id)) ++id;
    data["next_id"] = Json::Int64(id + 1);
    Json::Value account(Json::objectValue);
    account["login"] = bareName(name);
    account["password_md5"] = call.param("password");
    account["devices"] = Json::Value(Json::arrayValue);
    account["tokens"] = Json::Value(Json::arrayValue);
    account["user"] = call.data("accounts")["guest"];
    account["user"]["id"] = Json::Int64(id);
    account["user"]["nickname"] = "玩家" + std::to_string(id % 10000);
    account["user"]["is_set_password"] = 1;
    bindName(account, name);
    if (!call.param("unionid").empty()) account["user"]["wechat_unionid"] = call.param("unionid");
    return signedIn(call, accountList(call).append(account));
}

// A signed-in account's change: the old password's digest must match.
Json::Value changePassword(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    if (passwordDigestOf(*account) != call.param("old_pass")) return failure(-106, "原密码错误");
    (*account)["password_md5"] = call.param("password");
    (*account)["user"]["is_set_password"] = 1;
    return signedIn(call, *account);
}

// A signed-in account's reset by its security question and answer.
Json::Value resetByQuestion(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    const Json::Value& user = (*account)["user"];
    if (user.get("safe_question", "").asString() != call.param("safe_question") ||
        account->get("safe_answer", "").asString() != call.param("answer")) {
        return failure(-110, "密保答案错误");
    }
    (*account)["password_md5"] = call.param("password");
    Json::Value body = signedIn(call, *account);
    body["msg"] = "密码已重置";
    return body;
}

Json::Value resetPassword(Call& call) {
    if (call.request().has("old_pass")) return changePassword(call);
    if (call.request().has("answer")) return resetByQuestion(call);
    const std::string name = call.param("username");
    if (!codeHolds(call, kForgotPassword, name)) return failure(-108, "验证码错误");
    Json::Value* account = accountNamed(call, name);
    if (!account) return failure(-105, "账号不存在");
    (*account)["password_md5"] = call.param("password");
    (*account)["user"]["is_set_password"] = 1;
    return signedIn(call, *account);
}

Json::Value verifyAndAct(Call& call) {
    // The action names the purpose: a new account, a forgotten password's
    // reset by its code, or a binding to the signed-in account.
    const std::string action = call.request().action();
    if (action == "reg") return registration(call);
    if (action == "set_password") return resetPassword(call);
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    const std::string name = call.param("username");
    if (!codeHolds(call, kBind, name)) return failure(-108, "验证码错误");
    Json::Value* holder = accountNamed(call, name);
    if (holder && holder != account) return failure(-107, "该账号已绑定其他账号");
    if (!inviteKnown(call)) return failure(-110, "邀请码不存在");
    bindName(*account, name);
    if (account->get("guest", false).asBool()) {
        (*account)["guest"] = false;
        (*account)["login"] = bareName(name);
    }
    if (call.request().has("password")) {
        (*account)["password_md5"] = call.param("password");
        (*account)["user"]["is_set_password"] = 1;
    }
    return signedIn(call, *account);
}

Json::Value setAccountInfo(Call& call) {
    Json::Value* account = call.account();
    if (!account) return loginExpired();
    Json::Value& user = (*account)["user"];
    // A contact way is filed under one of the kinds the account offers: its
    // value goes into that kind, and the profile shows that kind.
    if (call.request().has("contact_type") || call.request().has("contact_data")) {
        Json::Value* kind = nullptr;
        for (Json::Value& way : user["contact_way"]) {
            if (way.get("params", "").asString() == call.param("contact_type")) kind = &way;
        }
        if (!kind || call.param("contact_type").empty()) return failure(-1, "请选择联系方式类型");
        (*kind)["value"] = call.param("contact_data");
        user["show_contact_way"] = call.param("contact_type");
    }
    for (const char* key : {"birthday", "motto", "safe_question"}) {
        if (call.request().has(key)) user[key] = call.param(key);
    }
    for (const char* key : {"gender", "swich"}) {
        if (call.request().has(key)) user[key] = static_cast<Json::Int>(call.intParam(key, 0));
    }
    if (call.request().has("answer")) (*account)["safe_answer"] = call.param("answer");
    // A title the account owns (the profile's or one bought in the shop), or
    // 0 for none.
    if (call.request().has("account_title_id")) {
        const long long id = call.intParam("account_title_id", 0);
        Json::Value titles = ledger::titlesOf(call, idOf(&user));
        const Json::Value* title = findById(titles, "account_title_id", id);
        if (id != 0 && !title) return failure(5, "未拥有该头衔");
        for (const char* key : {"account_title_name", "account_title_image", "account_title_gif_image"}) {
            user[key] = title ? (*title)[key] : Json::Value("");
        }
    }
    // The page shows the service's words for the change it made.
    Json::Value body = ok();
    body["msg"] = call.request().has("safe_question") ? "密保问题设置成功" : "保存成功";
    return body;
}

// The proof of a binding change: the code sent to the bound account, or the
// answer to the security question; then a binding code goes to the new one.
Json::Value verifyCodeEx(Call& call) {
    Json::Value* own = call.account();
    if (!own) return loginExpired();
    const std::string name = call.param("username");
    if (name.empty()) return failure(-1, "请输入账号");
    if (call.request().has("answer")) {
        const Json::Value& user = (*own)["user"];
        if (user.get("safe_question", "").asString().empty()) return failure(-112, "未设置密保问题");
        if (call.param("safe_question") != user.get("safe_question", "").asString() ||
            call.param("answer") != own->get("safe_answer", "").asString()) {
            return failure(-111, "密保答案错误");
        }
    } else if (!codeHolds(call, kProve, call.param("username_for5"))) {
        return failure(-108, "验证码错误");
    }
    Json::Value* holder = accountNamed(call, name);
    if (holder && holder != own) return failure(-107, "该账号已绑定其他账号");
    sent(call, kBind, name);
    return ok();
}

// A code sent to the bound account, checked alone (the question change).
Json::Value checkVerifyCode(Call& call) {
    if (!call.account()) return loginExpired();
    const int type = static_cast<int>(call.intParam("type", 0));
    if (!codeHolds(call, type, call.param("username"))) return failure(-108, "验证码错误");
    return ok();
}

Json::Value appeal(Call& call) {
    Json::Value entry(Json::objectValue);
    entry["type"] = static_cast<Json::Int>(call.intParam("type", 0));
    entry["accountid"] = call.param("accountid");
    entry["tel"] = call.param("tel");
    entry["reason"] = call.param("reason");
    registerData(call)["appeals"].append(entry);
    return ok();
}

void installRegister(LocalService& service) {
    service.handle("User", "get_verify_code", verifyCode);
    service.handle("User", "reg", verifyAndAct);
    service.handle("User", "set_password", verifyAndAct);
    service.handle("User", "Bind", verifyAndAct);
    service.handle("User", "set_account_info", setAccountInfo);
    service.handle("User", "get_verify_code_ex", verifyCodeEx);
    service.handle("User", "check_verify_code", checkVerifyCode);
    service.handle("Banned", "appeal", appeal);
}

} // namespace

LOCAL_SERVICE_HANDLERS("register", installRegister);

} // namespace localservice
