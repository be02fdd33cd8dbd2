// Battles over a streamed game: keeping the video of a fight for gold.
#include <string>

#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

// The service's answer when the balance does not cover keeping the video.
constexpr int kGoldShort = -108;

Json::Value saveVideo(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("battle");
    const std::string name = call.param("video_name");
    if (name.empty()) return failure(-1, "录像名称不能为空");
    const int price = data.get("save_video_gold", 20).asInt();
    const int balance = user->get("gold", 0).asInt();
    if (price > balance) return failure(kGoldShort, "金币不足");
    (*user)["gold"] = balance - price;
    ledger::recordCharge(call, idOf(user), {"保存录像《" + name + "》", "对战录像", -1, "gold", price});
    Json::Value video;
    video["fight_id"] = static_cast<Json::Int64>(call.intParam("fight_id", -1));
    video["name"] = name;
    video["time"] = static_cast<Json::Int64>(nowSeconds());
    perAccount(data["saved_videos"], idOf(user)).append(video);
    return failure(0, "录像已保存");
}

void installBattle(LocalService& service) { service.handle("Fight", "save_battle_video", saveVideo); }

} // namespace

LOCAL_SERVICE_HANDLERS("battle", installBattle);

} // namespace localservice
