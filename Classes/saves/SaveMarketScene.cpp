/*
 * Hosts a SaveMarketLayer as a page for one game. Both ways of creating it meet in one path: a
 * pair of ids is first packed into a game record, and init hands the stored record to the layer.
 */
#include "saves/SaveMarketScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "saves/SaveMarketLayer.h"

namespace {
constexpr int kReportOpened = 34;
}  // namespace

SaveMarketScene* SaveMarketScene::create(int gameId, int chargepointId) {
    ptc::gameinfo_entity game;
    game.set_game_id(gameId);
    game.set_chargepoint_id(chargepointId);
    return create(std::move(game));
}

SaveMarketScene* SaveMarketScene::create(ptc::gameinfo_entity game) {
    return createNode<SaveMarketScene>(std::move(game));
}

SaveMarketScene::~SaveMarketScene() = default;

bool SaveMarketScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = SaveMarketLayer::create(gameInfo);
    if (layer) addChild(layer);
    Utils::reportAction(kReportOpened, "");
    return true;
}
