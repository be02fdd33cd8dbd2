// Placeholder: the achievements of an account.
#include "tasks/GameAchievementScene.h"

#include <new>

GameAchievementScene* GameAchievementScene::create(int accountId) {
    auto* scene = new (std::nothrow) GameAchievementScene(accountId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
