// Short videos of play: the video centre's tabs and pages of videos, and the
// account's own recordings with its limits.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value tabs(Call& call) {
    Json::Value body = ok();
    body["content"] = call.data("video")["tabs"];
    return body;
}

Json::Value centre(Call& call) {
    Json::Value body = ok();
    body["video_list"] = Call::shapeEach("ptc::short_video_entity", pageOf(call.data("video")["videos"],
                                                                           call.intParam("page", 1),
                                                                           call.intParam("rows", 20)));
    return body;
}

Json::Value mine(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value info = call.data("video")["limits"];
    const Json::Value videos =
        Call::shapeEach("ptc::MyShortGameVideo", perAccount(call.data("video")["mine"], idOf(user)));
    info["my_video"] = videos;
    info["my_video_num"] = static_cast<Json::Int>(videos.size());
    info["select_video_num"] = 0;
    info["vs_video_count"] = 0;
    Json::Value body = ok();
    body["video_list"] = Call::shape("ptc::my_video_list_entity", info);
    return body;
}

void installVideo(LocalService& service) {
    service.handle("video", "share_video_center_taps", tabs);
    service.handle("video", "share_video_center", centre);
    service.handle("video", "get_my_video", mine);
}

} // namespace

LOCAL_SERVICE_HANDLERS("video", installVideo);

} // namespace localservice
