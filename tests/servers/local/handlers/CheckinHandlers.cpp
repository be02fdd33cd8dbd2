// The daily sign-in: each account has a run of days signed in a row, whether
// it signed in today and how many days it missed; missed days can be bought
// back with gold before today's sign-in. The wallet answer (accounts) reads
// the same state through checkinState().
#include <string>

#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"
#include "handlers/CheckinState.h"

namespace localservice {

Json::Value& checkinState(Call& call, const Json::Value* user) {
    Json::Value& mine = call.data("checkin")[std::to_string(idOf(user))];
    if (!mine.isObject()) {
        // A new account has signed in two days in a row and missed one.
        mine = Json::Value(Json::objectValue);
        mine["days"] = 2;
        mine["signed_today"] = false;
        mine["missed"] = 1;
    }
    return mine;
}

int checkinPrice(const Json::Value& state) { return 20 * state.get("missed", 0).asInt(); }
int checkinGiftCoin(const Json::Value& state) { return 10 * state.get("missed", 0).asInt(); }
int checkinGiftExp(const Json::Value& state) { return 5 * state.get("missed", 0).asInt(); }

namespace {

constexpr int kDailyExp = 10;
constexpr int kBalanceTooLow = -108;

Json::Value checkin(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& state = checkinState(call, user);
    if (state.get("signed_today", false).asBool()) return failure(1, "今天已经签到过了");
    // Signing in for today gives the missed days up.
    state["missed"] = 0;
    state["signed_today"] = true;
    state["days"] = state.get("days", 0).asInt() + 1;
    (*user)["exp"] = user->get("exp", 0).asInt() + kDailyExp;
    Json::Value body = ok();
    body["msg"] = "签到成功";
    Json::Value record(Json::objectValue);
    record["account_id"] = static_cast<Json::Int64>(idOf(user));
    record["cont_days"] = state["days"];
    record["max_cont_days"] = state["days"];
    record["add_exp"] = kDailyExp;
    body["record"] = Call::shape("ptc::checkin_record_entity", record);
    return body;
}

Json::Value renew(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& state = checkinState(call, user);
    const int missed = state.get("missed", 0).asInt();
    if (missed <= 0) return failure(1, "没有需要补签的日子");
    const int price = checkinPrice(state);
    const int gold = user->get("gold", 0).asInt();
    if (gold < price) return failure(kBalanceTooLow, "金币不足");
    const int exp = checkinGiftExp(state);
    (*user)["gold"] = gold - price;
    ledger::recordCharge(call, idOf(user), {"补签" + std::to_string(missed) + "天", "签到", -1, "gold", price});
    (*user)["coin"] = user->get("coin", 0).asInt() + checkinGiftCoin(state);
    (*user)["exp"] = user->get("exp", 0).asInt() + exp;
    state["days"] = state.get("days", 0).asInt() + missed;
    state["missed"] = 0;
    Json::Value body = ok();
    body["msg"] = "补签成功";
    Json::Value record(Json::objectValue);
    record["account_id"] = static_cast<Json::Int64>(idOf(user));
    record["cont_days"] = state["days"];
    record["add_exp"] = exp;
    body["record"] = Call::shape("ptc::renew_checkin_record_entity", record);
    return body;
}

void installCheckin(LocalService& service) {
    service.handle("Checkin", "checkin", checkin);
    service.handle("Checkin", "renew_signin", renew);
}

}  // namespace

LOCAL_SERVICE_HANDLERS("checkin", installCheckin);

}  // namespace localservice
