// The account-security page: whether a change must prove the account first
// (a check is asked for unless the state's "safety"."verify_ret" says
// otherwise), and WeChat binding: the QR picture to scan, the bind's result
// and the unbinding. The picture is the media server's
// /wechat/qr.png?account=ID, a code of its /wechat/scan?account=ID: opening
// that address binds the account, as WeChat on a phone would after a scan,
// and the next poll reports it. A test may name its own picture
// ("qrcode_url") and bind after a count of polls instead ("unbound_polls").
#include "LocalService.h"
#include "QrPicture.h"
#include "ServiceRegistry.h"

#include <cstdlib>
#include <string>

namespace localservice {

namespace {

Json::Value& safetyData(Call& call) { return call.data("safety"); }

std::string scanAddress(LocalService& service, long long accountId) {
    return service.mediaUrl() + "/wechat/scan?account=" + std::to_string(accountId);
}

Json::Value checkIsVerify(Call& call) {
    if (!call.account()) return loginExpired();
    const int ret = safetyData(call).get("verify_ret", 0).asInt();
    return ret == 0 ? ok() : failure(ret, "无需验证");
}

Json::Value qrCode(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value& data = safetyData(call);
    Json::Value body = ok();
    body["qrcode_info"]["qrcode_image_url"] =
        data.isMember("qrcode_url") ? data["qrcode_url"].asString()
                                    : call.service().mediaUrl() + "/wechat/qr.png?account=" + std::to_string(idOf(user));
    return body;
}

// Bound once the account's code was scanned, or after the test's count of polls.
bool scanned(Call& call, long long accountId) {
    Json::Value& data = safetyData(call);
    if (!data.isMember("unbound_polls")) return data["scanned"].get(std::to_string(accountId), false).asBool();
    const int polls = data.get("polls", 0).asInt() + 1;
    data["polls"] = polls;
    return polls > data["unbound_polls"].asInt();
}

Json::Value bindResult(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    if (!scanned(call, idOf(user))) return failure(1, "等待扫码");
    const std::string nickname = safetyData(call).get("wechat_nickname", "微信玩家").asString();
    (*user)["wechat_unionid"] = "isbind";
    (*user)["wechat_nickname"] = nickname;
    Json::Value body = ok();
    body["data"]["wechat_nickname"] = nickname;
    return body;
}

Json::Value unbind(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    if (user->get("wechat_unionid", "").asString().empty()) return failure(2, "未绑定微信");
    const int refused = safetyData(call).get("unbind_ret", 0).asInt();
    if (refused != 0) return failure(refused, "暂时无法解绑");
    (*user)["wechat_unionid"] = "";
    (*user)["wechat_nickname"] = "";
    return ok();
}

// The account named by the address, when it is one of the service's.
long long accountOf(LocalService& service, const testserver::HttpTestRequest& request) {
    const std::string text = request.queryValue("account");
    char* end = nullptr;
    const long long id = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end) return -1;
    const bool known = service.withState([id](Json::Value& state) {
        for (const auto& account : state["accounts"]["accounts"]) {
            if (idOf(&account["user"]) == id) return true;
        }
        return false;
    });
    return known ? id : -1;
}

testserver::HttpTestReply page(int status, const std::string& text) {
    testserver::HttpTestReply reply =
        testserver::HttpTestReply::text(status, "<html><body><h1>" + text + "</h1></body></html>");
    reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return reply;
}

testserver::HttpTestReply qrPicture(LocalService& service, const testserver::HttpTestRequest& request) {
    const long long id = accountOf(service, request);
    if (id < 0) return page(404, "没有这个账号");
    testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, qrPng(scanAddress(service, id)));
    reply.headers.emplace_back("Content-Type", "image/png");
    return reply;
}

// The phone scanned the code and confirmed: the binding waits for the poll.
testserver::HttpTestReply scan(LocalService& service, const testserver::HttpTestRequest& request) {
    const long long id = accountOf(service, request);
    if (id < 0) return page(404, "没有这个账号");
    service.withState([id](Json::Value& state) {
        state["safety"]["scanned"][std::to_string(id)] = true;
        return 0;
    });
    return page(200, "已确认绑定");
}

void installSafety(LocalService& service) {
    service.handle("User", "check_is_verify", checkIsVerify);
    service.handle("Wechat", "get_qrcode", qrCode);
    service.handle("WechatInfo", "get_bind_wechat_res", bindResult);
    service.handle("WechatInfo", "unbind_wechat", unbind);
    LocalService* self = &service;
    service.media().setHandler("/wechat/qr.png",
                               [self](const testserver::HttpTestRequest& request) { return qrPicture(*self, request); });
    service.media().setHandler("/wechat/scan",
                               [self](const testserver::HttpTestRequest& request) { return scan(*self, request); });
}

}  // namespace

LOCAL_SERVICE_HANDLERS("safety", installSafety);

}  // namespace localservice
