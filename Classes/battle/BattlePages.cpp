#include "battle/BattlePages.h"

#include <utility>
#include <vector>

#include "api/RecordModel.h"
#include "battle/MultGameDialog.h"
#include "battle/GameBattleLayer.h"
#include "battle/ObverseListScene.h"
#include "battle/RoomItem.h"
#include "battle/RoomScene.h"
#include "detail/DetailHooks.h"
#include "profile/ProfileHooks.h"
#include "game/GameHooks.h"
#include "ui/PageRegistry.h"

namespace {

// The region-and-game filter the room list and the spectate list are opened
// with: "region_id" (array of integers), "game_id" (-1 when absent).
struct RegionGameFilter {
    std::vector<int> regionIds;
    int gameId = -1;
    bool any() const { return gameId > 0 || !regionIds.empty(); }
};

RegionGameFilter filterOf(const std::string& json) {
    RegionGameFilter filter;
    Json::Value root;
    if (json.empty() || !ptc::record::readJsonText(json, root) || !root.isObject()) return filter;
    const Json::Value& regions = root["region_id"];
    if (regions.isArray()) {
        for (const Json::Value& region : regions) {
            if (region.isInt()) filter.regionIds.push_back(region.asInt());
        }
    }
    if (root["game_id"].isInt()) filter.gameId = root["game_id"].asInt();
    return filter;
}

} // namespace

void registerBattlePages() {
    // 6: the room list; 11: the games to watch.
    registerPage(6, [](const PageParams& p) {
        const RegionGameFilter filter = filterOf(p.json);
        return filter.any() ? RoomScene::create(filter.regionIds, filter.gameId) : RoomScene::create();
    });
    registerPage(11, [](const PageParams& p) {
        const RegionGameFilter filter = filterOf(p.json);
        return filter.any() ? ObverseListScene::create(filter.regionIds, filter.gameId) : ObverseListScene::create();
    });
    // The room dialog of a multiplayer start from a game's detail page, and
    // of an arcade game started as a room from the game lists.
    detailHooks().showRoomDialog = [](cocos2d::Node* parent, std::function<void(std::string, std::string)> made) {
        if (auto* rooms = MultGameDialog::create(parent, std::move(made))) rooms->show();
    };
    // The battle overlay of a battle game's scene.
    gameHooks().makeBattleLayer = [](GameSceneParam* param) -> cocos2d::Node* { return GameBattleLayer::create(param); };
    gameHooks().battleResultShown = [] { return GameBattleLayer::s_resultShown; };
}
