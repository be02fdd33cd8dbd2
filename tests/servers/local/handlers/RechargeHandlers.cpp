// The order side of recharges: the payment methods of a charge point, the
// orders of the QQ wallet, WeChat pay, Alipay, PayPal, partner and Google
// Play calls, the order state, the partners' application keys; and on the
// media server each order's QR picture and the address it encodes, whose
// opening pays the order (the phone's side) and has the lobby push the
// payment notice.
#include "LocalService.h"
#include "QrPicture.h"
#include "ServiceRegistry.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace localservice {

namespace {

constexpr int kNoMethodApplies = 102301004;
constexpr int kPaymentPush = 5;
constexpr int kPaid = 1;

// "30.00", "30.5" or "30" in hundredths; -1 for anything else.
long long hundredthsOf(const std::string& text) {
    long long whole = 0;
    size_t at = 0;
    if (text.empty() || text.size() > 12) return -1;
    for (; at < text.size() && text[at] != '.'; ++at) {
        if (text[at] < '0' || text[at] > '9') return -1;
        whole = whole * 10 + (text[at] - '0');
    }
    if (at == 0) return -1;
    long long cents = 0;
    int digits = 0;
    if (at < text.size()) {
        for (++at; at < text.size(); ++at, ++digits) {
            if (digits == 2 || text[at] < '0' || text[at] > '9') return -1;
            cents = cents * 10 + (text[at] - '0');
        }
        if (digits == 1) cents *= 10;
    }
    return whole * 100 + cents;
}

std::string unitsOf(long long hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
    return text;
}

std::string payAddress(LocalService& service, const std::string& orderNo) {
    return service.mediaUrl() + "/orders/pay?order=" + orderNo;
}

// What an order pays for: hundredths of its currency, the gold they buy and
// the goods name.
struct Priced {
    long long rmb = 0;
    long long gold = 0;
    std::string name;
};

// The request's charge point, or its price in the currency, whose
// hundredths buy gold at `goldRate`; false when it names neither.
bool pricedByRequest(Call& call, double goldRate, Priced& priced) {
    const long long price = call.request().has("price") ? hundredthsOf(call.param("price")) : -1;
    if (const Json::Value* point = findChargepoint(call, call.intParam("chargepoint_id", -1))) {
        priced.rmb = price > 0 ? price : point->get("rmb", 0).asInt64();
        priced.gold = point->get("gold", 0).asInt64();
        priced.name = point->get("name", "").asString();
        return true;
    }
    if (price <= 0) return false;
    priced.rmb = price;
    priced.gold = std::llround(static_cast<double>(price) * goldRate);
    priced.name = std::to_string(priced.gold) + "金币";
    return true;
}

// The next order number of the recharge data, "ZV000001" on.
std::string nextOrderNo(Json::Value& data) {
    const long long number = data.get("next_order", 1).asInt64();
    data["next_order"] = static_cast<Json::Int64>(number + 1);
    char orderNo[32];
    std::snprintf(orderNo, sizeof orderNo, "ZV%06lld", number);
    return orderNo;
}

// A credited recharge in the account's payment history of money payments,
// newest first: what it cost (hundredths of a yuan), the gold it brought,
// how it was paid (a payment method's code or the name shown) and when.
void recordRecharge(Json::Value& data, long long accountId, const std::string& orderNo, const Json::Value& from,
                    const std::string& channel, long long paidAt) {
    Json::Value row(Json::objectValue);
    row["order_id"] = orderNo;
    row["rmb"] = static_cast<Json::Int64>(from["rmb"].asInt64());
    row["payment_time"] = static_cast<Json::Int64>(paidAt);
    row["good_name"] = from["good_name"];
    row["payment_type"] = 1;
    row["gold"] = static_cast<Json::Int64>(from["gold"].asInt64());
    row["trade_no"] = "T" + orderNo;
    row["pay_channel"] = channel;
    perAccount(data["history"]["rmb"], accountId).insert(0, row);
}

// A new order of the account.
Json::Value& storeOrder(Call& call, const Json::Value& user, const Priced& priced, const std::string& channel) {
    Json::Value& data = call.data("recharge");
    const std::string orderNo = nextOrderNo(data);
    Json::Value& order = data["orders"][orderNo];
    order["order_id"] = orderNo;
    order["account_id"] = static_cast<Json::Int64>(idOf(&user));
    order["rmb"] = static_cast<Json::Int64>(priced.rmb);
    order["gold"] = static_cast<Json::Int64>(priced.gold);
    order["good_name"] = priced.name;
    order["pay_channel"] = channel;
    order["status"] = 0;
    order["payment_time"] = 0;
    return order;
}

// The signed-in account's order for what the request names; null with the
// answer in `failed` when there is none to make.
Json::Value* newOrder(Call& call, const std::string& channel, double goldRate, Json::Value& failed) {
    Json::Value* user = call.user();
    Priced priced;
    if (!user) {
        failed = loginExpired();
        return nullptr;
    }
    if (!pricedByRequest(call, goldRate, priced)) {
        failed = failure(-1, "订单金额无效");
        return nullptr;
    }
    return &storeOrder(call, *user, priced, channel);
}

Json::Value qrCodeOrder(Call& call, const char* member, const char* channel) {
    Json::Value failed;
    Json::Value* order = newOrder(call, channel, 1.0, failed);
    if (!order) return failed;
    const std::string orderNo = (*order)["order_id"].asString();
    Json::Value body = ok();
    Json::Value& shown = body[member];
    shown["code_url"] = call.service().mediaUrl() + "/orders/qr.png?order=" + orderNo;
    shown["subject"] = (*order)["good_name"];
    shown["body"] = (*order)["good_name"];
    shown["allow_skip"] = 0;
    if (std::string(member) == "alipay") {
        shown["out_trade_no"] = orderNo;
        shown["total_fee"] = unitsOf((*order)["rmb"].asInt64());
        shown["notify_url"] = call.service().mediaUrl() + "/orders/notify";
    } else {
        shown["order_id"] = orderNo;
        shown["rmb"] = (*order)["rmb"];
    }
    return body;
}

Json::Value paypalOrder(Call& call) {
    const double usdPerCny = call.data("recharge").get("usd_per_cny", 0.14).asDouble();
    Json::Value failed;
    Json::Value* order = newOrder(call, "paypal", 1.0 / usdPerCny, failed);
    if (!order) return failed;
    const std::string orderNo = (*order)["order_id"].asString();
    const std::string currency = call.param("currency");
    Json::Value sdk(Json::objectValue);
    sdk["order_id"] = orderNo + "-SDK";
    sdk["out_trade_no"] = orderNo + "-SDK";
    sdk["good_name"] = (*order)["good_name"];
    sdk["total_fee"] = unitsOf((*order)["rmb"].asInt64());
    sdk["currency"] = currency;
    Json::Value web = sdk;
    web["order_id"] = orderNo;
    web["out_trade_no"] = orderNo;
    web["approval_url"] = payAddress(call.service(), orderNo);
    Json::Value body = ok();
    body["pay_data"]["sdk_order"] = sdk;
    body["pay_data"]["web_order"] = web;
    body["pay_data"]["paypal_config"]["merchant_name"] = "Zerva Demo";
    body["pay_data"]["paypal_config"]["client_id"] = "demo-paypal-client";
    body["pay_data"]["paypal_config"]["currency"] = currency;
    return body;
}

// The partners' and Google Play's order: the same order under every
// partner's name, the client reads its own. A Google Play item names only
// its code, which ends in the gold it buys ("gold_600", at a fen a gold).
Json::Value partnerOrder(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string code = call.param("code");
    Priced priced;
    if (!code.empty() && !call.request().has("price") && !call.request().has("chargepoint_id")) {
        const size_t last = code.find_last_not_of("0123456789");
        const std::string gold = code.substr(last == std::string::npos ? 0 : last + 1);
        if (gold.empty() || gold.size() > 9) return failure(-1, "商品不存在");
        priced.rmb = priced.gold = std::stoll(gold);
        priced.name = gold + "金币";
    } else if (!pricedByRequest(call, 1.0, priced)) {
        return failure(-1, "订单金额无效");
    }
    const Json::Value& order = storeOrder(call, *user, priced, call.param("pay_channel"));
    Json::Value entry(Json::objectValue);
    entry["order_id"] = order["order_id"];
    entry["good_name"] = order["good_name"];
    entry["rmb"] = order["rmb"];
    entry["notify_url"] = call.service().mediaUrl() + "/orders/notify";
    entry["code"] = code;
    Json::Value body = ok();
    for (const char* partner : {"pindrel", "kalvento", "morvish", "googleplay", "vorbatv"}) {
        body["pay_data"]["pay_config"][partner] = entry;
    }
    return body;
}

Json::Value orderStatus(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& orders = call.data("recharge")["orders"];
    const std::string orderNo = call.param("order_id");
    if (orderNo.empty() || !orders.isMember(orderNo) || orders[orderNo]["account_id"].asInt64() != idOf(user)) {
        return failure(-1, "订单不存在");
    }
    const Json::Value& order = orders[orderNo];
    Json::Value body = ok();
    Json::Value& shown = body["order"];
    shown["account_id"] = order["account_id"];
    shown["good_name"] = order["good_name"];
    shown["rmb"] = order["rmb"];
    shown["status"] = order["status"];
    shown["payment_time"] = order["payment_time"];
    shown["payment_type"] = 1;
    shown["pay_channel"] = order["pay_channel"];
    for (const char* balance : {"gold", "coin", "bean"}) shown[balance] = user->get(balance, 0);
    return body;
}

std::string currencyText(const std::string& code, long long hundredths) {
    return (code == "USD" ? "$" : "¥") + unitsOf(hundredths);
}

Json::Value methodsForChargepoint(Call& call) {
    if (!call.user()) return loginExpired();
    const Json::Value* point = findChargepoint(call, call.intParam("chargepoint_id", -1));
    const long long rmb = point ? point->get("rmb", 0).asInt64() : 0;
    if (rmb <= 0) return failure(kNoMethodApplies, "该商品暂不支持直接支付，请先充值金币");
    const Json::Value& data = call.data("recharge");
    const double usdPerCny = data.get("usd_per_cny", 0.14).asDouble();
    Json::Value body = ok();
    Json::Value& list = body["data"]["paymend_methods"];
    list = Json::Value(Json::arrayValue);
    for (const auto& method : data["methods"]) {
        Json::Value shown = Call::shape("ptc::payment_currency_entity", method);
        const std::string code = method.get("currency_code", "CNY").asString();
        const long long hundredths = code == "USD" ? std::llround(static_cast<double>(rmb) * usdPerCny) : rmb;
        shown["currency_value"] = static_cast<double>(hundredths) / 100.0;
        shown["currency_string"] = currencyText(code, hundredths);
        list.append(shown);
    }
    return body;
}

Json::Value partnerKeys(Call& call, const char* partner, const char* member) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body[member] = call.data("recharge")["partner_keys"][partner];
    return body;
}

// ---- The media server's side ----------------------------------------------

std::string orderParam(const testserver::HttpTestRequest& request) { return request.queryValue("order"); }

testserver::HttpTestReply notFound() { return testserver::HttpTestReply::text(404, "no such order"); }

testserver::HttpTestReply qrPicture(LocalService& service, const testserver::HttpTestRequest& request) {
    const std::string orderNo = orderParam(request);
    const bool known = service.withState(
        [&](Json::Value& state) { return !orderNo.empty() && state["recharge"]["orders"].isMember(orderNo); });
    if (!known) return notFound();
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, qrPng(payAddress(service, orderNo)));
    reply.headers.emplace_back("Content-Type", "image/png");
    return reply;
}

// The phone paid: the order is paid, its gold is the buyer's, and the
// lobby tells the buyer's client.
testserver::HttpTestReply payOrder(LocalService& service, const testserver::HttpTestRequest& request) {
    const std::string orderNo = orderParam(request);
    long long accountId = -1;
    bool paidNow = false;
    const bool known = service.changeState([&](Json::Value& state) {
        Json::Value& orders = state["recharge"]["orders"];
        if (orderNo.empty() || !orders.isMember(orderNo)) return false;
        Json::Value& order = orders[orderNo];
        accountId = order["account_id"].asInt64();
        if (order["status"].asInt() == kPaid) return true;
        order["status"] = kPaid;
        order["payment_time"] = static_cast<Json::Int64>(nowSeconds());
        for (auto& account : state["accounts"]["accounts"]) {
            Json::Value& user = account["user"];
            if (idOf(&user) == accountId) {
                user["gold"] = static_cast<Json::Int64>(user.get("gold", 0).asInt64() + order["gold"].asInt64());
            }
        }
        recordRecharge(state["recharge"], accountId, orderNo, order, order["pay_channel"].asString(),
                       order["payment_time"].asInt64());
        paidNow = true;
        return true;
    });
    if (!known) return notFound();
    if (paidNow) {
        Json::Value notice(Json::objectValue);
        notice["order_id"] = orderNo;
        notice["status"] = kPaid;
        service.pushNotice(accountId, kPaymentPush, notice);
    }
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(
        200, "<html><body><h1>" + std::string(paidNow ? "支付成功" : "订单已支付") + "</h1><p>" + orderNo +
                 "</p></body></html>");
    reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return reply;
}

// ---- The user's money pages: payment history and point cards ---------------

// The name a player knows a payment method by ("微信支付" for "wxpay"); the
// code itself for a method the list does not hold.
std::string methodName(Call& call, const std::string& code) {
    for (const auto& method : call.data("recharge")["methods"]) {
        if (method.get("payment_method", "").asString() == code) return method.get("payment_name", code).asString();
    }
    return code;
}

// One page of an account's history of one kind ("coin", "card", "rmb",
// "activity"), newest first as the fixture lists them.
Json::Value historyPage(Call& call, const char* kind, const char* record, const char* listKey) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value& list = perAccount(call.data("recharge")["history"][kind], idOf(user));
    long long rows = call.intParam("rows", 12);
    if (rows < 1 || rows > 100) rows = 12;
    long long page = call.intParam("page", 1);
    if (page < 1) page = 1;
    Json::Value body = ok();
    Json::Value& result = body["result"];
    result["count"] = static_cast<Json::Int64>(list.size());
    result["page"] = static_cast<Json::Int64>(page);
    result["rows"] = static_cast<Json::Int64>(rows);
    Json::Value shown = Call::shapeEach(record, pageOf(list, page, rows));
    // Orders keep the method's code; the history shows what the player paid with.
    for (auto& entry : shown) {
        if (entry.isMember("pay_channel")) entry["pay_channel"] = methodName(call, entry["pay_channel"].asString());
    }
    result[listKey] = shown;
    return body;
}

Json::Value& pointCardsOf(Call& call, long long accountId) {
    Json::Value& cards = call.data("recharge")["point_cards"][std::to_string(accountId)];
    for (const char* list : {"not_used", "used"}) {
        if (!cards[list].isArray()) cards[list] = Json::Value(Json::arrayValue);
    }
    return cards;
}

Json::Value pointCardCentre(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value& cards = pointCardsOf(call, idOf(user));
    Json::Value body = ok();
    body["data"]["not_used"] = Call::shapeEach("ptc::coupon_entity", cards["not_used"]);
    body["data"]["used"] = Call::shapeEach("ptc::coupon_entity", cards["used"]);
    return body;
}

// A usable card of the account becomes a used one, stamped now.
Json::Value usePointCard(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    if (call.intParam("account_id", -1) != idOf(user)) return failure(1, "只能使用自己的点卡");
    Json::Value& cards = pointCardsOf(call, idOf(user));
    Json::Value& usable = cards["not_used"];
    const long long id = call.intParam("id", -1);
    for (Json::ArrayIndex i = 0; i < usable.size(); ++i) {
        if (usable[i].get("id", -1).asInt64() != id) continue;
        Json::Value used = usable[i];
        used["update_time"] = static_cast<Json::Int64>(nowSeconds());
        used["is_new"] = 0;
        Json::Value removed;
        usable.removeIndex(i, &removed);
        cards["used"].insert(0, used);
        Json::Value body = ok();
        body["msg"] = "点卡“" + used.get("name", "").asString() + "”已使用，时长已到账";
        return body;
    }
    return failure(1, "该点卡不存在或已使用");
}

// The operator of a phone card type as the card page lists it, with the
// face values it sells and the gold each brings; null for a type it does
// not list.
const Json::Value* cardOperator(Call& call, long long type) {
    const Json::Value& list = call.data("recharge")["answers"]["payment/get_payment_info_ex_for20"]["channel_list"];
    for (const Json::Value& channel : list) {
        if (channel.get("pay_channel_id", -1).asInt64() == type) return &channel;
    }
    return nullptr;
}

// A prepaid phone card: its number and password must have the operator's
// lengths and its face value be one the operator sells; that value's gold
// is credited once per number and listed among the money payments.
Json::Value phoneCard(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    struct Format {
        long long type;
        size_t number;
        size_t password;
    };
    const Format formats[] = {{13, 17, 18}, {14, 15, 19}, {15, 19, 18}};
    const long long type = call.intParam("card_type", -1);
    const long long price = call.intParam("price", -1);
    const std::string number = call.param("card_num");
    const std::string password = call.param("card_sec");
    bool fits = false;
    for (const Format& format : formats) {
        fits |= format.type == type && number.size() == format.number && password.size() == format.password;
    }
    if (!fits || price <= 0) return failure(2, "充值卡卡号或密码有误");
    const Json::Value* seller = cardOperator(call, type);
    const Json::Value* face = nullptr;
    if (seller) {
        for (const Json::Value& value : (*seller)["rmb_list"]) {
            if (value.get("rmb", -1).asInt64() == price) face = &value;
        }
    }
    if (!face) return failure(2, "充值卡面额有误");
    Json::Value& data = call.data("recharge");
    Json::Value& used = perAccount(data["phone_cards_used"], idOf(user));
    for (const Json::Value& one : used) {
        if (one.asString() == number) return failure(3, "该充值卡已使用");
    }
    used.append(number);
    const long long gold = face->get("gold", 0).asInt64();
    (*user)["gold"] = static_cast<Json::Int64>((*user)["gold"].asInt64() + gold);
    Json::Value paid(Json::objectValue);
    paid["rmb"] = static_cast<Json::Int64>(price * 100);
    paid["gold"] = static_cast<Json::Int64>(gold);
    paid["good_name"] = std::to_string(gold) + "金币";
    recordRecharge(data, idOf(user), nextOrderNo(data), paid, (*seller)["pay_channel_name"].asString() + "充值卡",
                   nowSeconds());
    return ok();
}

void installRecharge(LocalService& service) {
    service.handle("HeePay", "requesthee", phoneCard);
    service.handle("payment", "get_payment_methods_for_cp", methodsForChargepoint);
    service.handle("QPay", "get_pay_qrcode", [](Call& call) { return qrCodeOrder(call, "QPay", "qqpay"); });
    service.handle("WxPay", "get_pay_qrcode", [](Call& call) { return qrCodeOrder(call, "wxpay", "wxpay"); });
    service.handle("payment", "get_alipay_json_v2", [](Call& call) { return qrCodeOrder(call, "alipay", "alipay"); });
    service.handle("PayPal", "create_sdk_and_web_orders", paypalOrder);
    service.handle("payment", "get_order_data", partnerOrder);
    service.handle("payment", "get_order_status", orderStatus);
    service.handle("money", "coin_payment_list",
                   [](Call& call) { return historyPage(call, "coin", "ptc::coin_payment_entity", "payments"); });
    service.handle("money", "card_payment_list",
                   [](Call& call) { return historyPage(call, "card", "ptc::card_payment_entity", "payments"); });
    service.handle("money", "rmb_payment_list",
                   [](Call& call) { return historyPage(call, "rmb", "ptc::rmb_payment_entity", "payments"); });
    service.handle("record", "activity_record",
                   [](Call& call) { return historyPage(call, "activity", "ptc::activity_record_entity", "record"); });
    service.handle("PointCard", "account_point_card_center", pointCardCentre);
    service.handle("PointCard", "use_point_card_for_user", usePointCard);
    service.handle("Kalvento", "get_wxapp_info",
                   [](Call& call) { return partnerKeys(call, "kalvento", "kalvento_config"); });
    service.handle("Vorbatv", "get_vorbatvapp_info",
                   [](Call& call) { return partnerKeys(call, "vorbatv", "vorbatv_config"); });
    LocalService* self = &service;
    service.media().setHandler("/orders/qr.png",
                               [self](const testserver::HttpTestRequest& request) { return qrPicture(*self, request); });
    service.media().setHandler("/orders/pay",
                               [self](const testserver::HttpTestRequest& request) { return payOrder(*self, request); });
}

}  // namespace

LOCAL_SERVICE_HANDLERS("recharge", installRecharge);

}  // namespace localservice
