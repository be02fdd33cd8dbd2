// What the action router asks of the service itself: a charge point's price
// and name, an exchange code (coins paid once per account, and the code on
// the payment history's card tab), and one video
// by id and type ("fight": an arena video of this data; "compete" and
// "video": a short video of the video data), its record as JSON text.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <json/writer.h>

namespace localservice {

namespace {

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

Json::Value chargepointPrice(Call& call) {
    if (!call.user()) return loginExpired();
    const Json::Value* point = findChargepoint(call, call.intParam("chargepoint_id", -1));
    if (!point) return failure(40001, "计费点不存在");
    Json::Value body = ok();
    body["data"] = Call::shape("ptc::chargepoint_entity", *point);
    return body;
}

Json::Value useCard(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("navigation");
    const std::string card = call.param("card");
    for (const Json::Value& code : data["exchange_codes"]) {
        if (code["card"].asString() != card) continue;
        Json::Value& used = perAccount(data["redeemed"], idOf(user));
        for (const Json::Value& one : used) {
            if (one.asString() == card) return failure(40012, "该兑换码已使用");
        }
        used.append(card);
        (*user)["coin"] = (*user)["coin"].asInt() + code["coins"].asInt();
        // The card tab of the payment history lists it, newest first.
        Json::Value redeemed(Json::objectValue);
        redeemed["card_id"] = card;
        redeemed["card_pass"] = "****";
        redeemed["chargepoint_type"] = "兑换码";
        redeemed["chargepoint_name"] = std::to_string(code["coins"].asInt()) + " Z币";
        redeemed["charge_time"] = static_cast<Json::Int64>(nowSeconds());
        redeemed["device_id"] = call.param("deviceid");
        Json::Value& history = perAccount(call.data("recharge")["history"]["card"], idOf(user));
        history.insert(0, redeemed);
        Json::Value body = ok();
        body["msg"] = code["msg"];
        body["account"] = Call::shape("ptc::card_account_entity", *user);
        return body;
    }
    return failure(40011, "兑换码无效");
}

Json::Value videoInfo(Call& call) {
    if (!call.user()) return loginExpired();
    const std::string type = call.param("video_type");
    const long long id = call.intParam("video_id", -1);
    const Json::Value* video = nullptr;
    std::string record;
    if (type == "fight") {
        video = findById(call.data("navigation")["fight_videos"], "fight_video_id", id);
        record = "ptc::arena_video_entity";
    } else if (type == "compete" || type == "video") {
        video = findById(call.data("video")["videos"], "id", id);
        record = "ptc::short_video_entity";
    }
    if (!video) return failure(40021, "视频不存在");
    Json::Value body = ok();
    body["data"] = compact(Call::shape(record, *video));
    body["video_type"] = type;
    return body;
}

void installNavigation(LocalService& service) {
    service.handle("payment", "get_rmb_by_chargepoint_id", chargepointPrice);
    service.handle("money", "use_card", useCard);
    service.handle("video", "get_video_info", videoInfo);
}

}  // namespace

LOCAL_SERVICE_HANDLERS("navigation", installNavigation);

}  // namespace localservice
