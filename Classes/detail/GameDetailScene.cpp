/*
 * Builds the page of one game: init passes the scene's game id to a GameDetailLayer, adds it and
 * reports the opening. The static pending-start values are shared between scenes and are cleared
 * whenever one is constructed or destroyed, so a start must be stored after the page that will
 * carry it out exists.
 */
#include "detail/GameDetailScene.h"

#include <new>
#include <string>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"

namespace {
constexpr int kActionDetailOpened = 25;
}  // namespace

bool GameDetailScene::s_pendingStartWithSave = true;
int GameDetailScene::s_pendingSerialId = -1;
int GameDetailScene::s_pendingSaveId = -1;
int GameDetailScene::s_pendingModId = -1;

void GameDetailScene::resetPendingStart() {
    s_pendingStartWithSave = true;
    s_pendingSerialId = -1;
    s_pendingSaveId = -1;
    s_pendingModId = -1;
}

GameDetailScene::GameDetailScene(int id) : gameId(id) { resetPendingStart(); }

GameDetailScene::~GameDetailScene() { resetPendingStart(); }

GameDetailScene* GameDetailScene::create(int gameId) {
    return createNode<GameDetailScene>(gameId);
}

bool GameDetailScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    setBackgroundVisible(false);
    setBackCallback([] { cocos2d::Director::getInstance()->popScene(); });
    layer = GameDetailLayer::create(gameId);
    // Failing here comes before the report, so a page without its layer is not reported as opened.
    if (!layer) {
        return false;
    }
    addChild(layer);
    Utils::reportAction(kActionDetailOpened, std::to_string(gameId));
    return true;
}
