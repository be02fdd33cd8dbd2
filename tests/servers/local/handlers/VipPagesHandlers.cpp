// The VIP privileges page's banners, per tier with the advert pop-up, and
// the list of the VIP privilege pages.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

constexpr int kSvipTier = 2;

Json::Value banners(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value& data = call.data("vip_pages");
    const bool svip = call.intParam("type", kSvipTier) == kSvipTier;
    Json::Value body = ok();
    body["content"] = Call::shapeEach("ptc::slot_page_entity", data[svip ? "svip_banners" : "vip_banners"]);
    body["popup"] = Call::shape("ptc::balance_action_entity", data["popup"]);
    return body;
}

Json::Value pages(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["content"] = Call::shapeEach("ptc::vip_page_info_entity", call.data("vip_pages")["pages"]);
    return body;
}

void installVipPages(LocalService& service) {
    service.handle("VipPage", "index", banners);
    service.handle("VipPage", "get_vip_page_info", pages);
}

} // namespace

LOCAL_SERVICE_HANDLERS("vip_pages", installVipPages);

} // namespace localservice
