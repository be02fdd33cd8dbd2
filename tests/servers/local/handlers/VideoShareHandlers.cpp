// Around a video: a sent bullet comment joins the video's comments (the
// timeline and the list show it), a complaint and a finished share are
// taken in.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <string>

namespace localservice {

namespace {

long long videoIdOf(Call& call) {
    const long long id = call.intParam("video_id", -1);
    return id > 0 ? id : call.intParam("fight_video_id", -1);
}

// The comment as the service keeps it; its text arrives with the space the
// client adds, which the service trims.
Json::Value sendComment(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    std::string text = call.param("msg");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return failure(2, "弹幕内容不能为空");
    const long long videoId = videoIdOf(call);
    if (videoId <= 0) return failure(3, "视频不存在");
    Json::Value& data = call.data("video");
    Json::Value& comments = data["comments"][std::to_string(videoId)];
    const Json::Int64 danmuId = data["next_danmu_id"].isNumeric() ? data["next_danmu_id"].asInt64() : 90001;
    data["next_danmu_id"] = danmuId + 1;
    Json::Value comment;
    comment["danmu_id"] = danmuId;
    comment["account_id"] = static_cast<Json::Int64>(idOf(user));
    comment["danmu_msg"] = text;
    comment["show_time"] = static_cast<Json::Int64>(call.intParam("show_time", 1));
    comments.append(comment);
    return ok();
}

Json::Value complain(Call& call) {
    if (!call.user()) return loginExpired();
    if (videoIdOf(call) <= 0 || call.intParam("complain_reason_id", -1) <= 0) return failure(3, "举报原因无效");
    return ok();
}

Json::Value shareDone(Call& call) {
    if (!call.user()) return loginExpired();
    return ok();
}

void installVideoShare(LocalService& service) {
    service.handle("video", "up_danmaku", sendComment);
    service.handle("video", "complain_video", complain);
    service.handle("share", "share_callback", shareDone);
}

}  // namespace

LOCAL_SERVICE_HANDLERS("video_share", installVideoShare);

}  // namespace localservice
