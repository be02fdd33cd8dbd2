/*
 * Turns the reports of a start chain into fields of one start record, and in the end into the game
 * scene. The storing half casts each result by its key and hands it to the record; the startup key
 * leads on to the opening half, which builds and pushes the scene on the UI thread.
 */
#include "lobby/GameStartResults.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "game/GameScene.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"

bool storeGameStartResult(GameSceneParam* record, const std::string& key, void* data) {
    // Tested ahead of the null check, because opening needs only the record and must not depend on
    // data.
    if (key == precede::kStartupGame) {
        openGameScene(*record);
        return true;
    }
    if (!data) return false;
    // The key alone decides the cast, so each key must come with exactly the type named in its
    // branch.
    if (key == precede::kGameInfo) {
        record->setGameInfo(*static_cast<ptc::get_gameinfo::response*>(data));
    } else if (key == precede::kGameSave) {
        record->setSerialList(*static_cast<ptc::get_my_serial_list::response*>(data));
    } else if (key == precede::kBattlePlayerPosition) {
        record->setBattlePosition(*static_cast<ptc::GameBattleHeadPosition::response*>(data));
    } else if (key == precede::kCPUScoreTest) {
        record->setCpuScoreAdvice(*static_cast<CpuScoreAdvice*>(data));
    } else {
        return false;
    }
    return true;
}

void openGameScene(const GameSceneParam& record) {
    // The chain may report from its worker; the copy crosses to the UI thread.
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([copy = GameSceneParam(record)] {
        GameScene* scene = GameScene::create(copy);
        if (!scene) {
            LOG(ERROR) << "the game scene could not be made";
            return;
        }
        cocos2d::Director::getInstance()->pushScene(scene);
    });
}
