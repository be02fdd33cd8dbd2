// The account-security page: whether a change must prove the account first
// (a check is asked for unless the state's "safety"."verify_ret" says
// otherwise), and WeChat quick login: the QR picture to scan, the bind's
// result (unbound for the first "unbound_polls" polls, 3 unless set, as
// though the user took a while to scan) and the unbinding.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value& safetyData(Call& call) { return call.data("safety"); }

Json::Value checkIsVerify(Call& call) {
    if (!call.account()) return loginExpired();
    const int ret = safetyData(call).get("verify_ret", 0).asInt();
    return ret == 0 ? ok() : failure(ret, "无需验证");
}

Json::Value qrCode(Call& call) {
    if (!call.account()) return loginExpired();
    Json::Value body = ok();
    body["qrcode_info"]["qrcode_image_url"] = safetyData(call).get("qrcode_url", "").asString();
    return body;
}

Json::Value bindResult(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = safetyData(call);
    const int polls = data.get("polls", 0).asInt() + 1;
    data["polls"] = polls;
    if (polls <= data.get("unbound_polls", 3).asInt()) return failure(1, "等待扫码");
    const std::string nickname = data.get("wechat_nickname", "微信玩家").asString();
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

void installSafety(LocalService& service) {
    service.handle("User", "check_is_verify", checkIsVerify);
    service.handle("Wechat", "get_qrcode", qrCode);
    service.handle("WechatInfo", "get_bind_wechat_res", bindResult);
    service.handle("WechatInfo", "unbind_wechat", unbind);
}

}  // namespace

LOCAL_SERVICE_HANDLERS("safety", installSafety);

}  // namespace localservice
