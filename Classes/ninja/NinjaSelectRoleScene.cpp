// Placeholder: the set-up of the user's ninja teams for a card arena.
#include "ninja/NinjaSelectRoleScene.h"

#include <new>

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game) { return create(std::move(game), 0); }

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game, int team) {
    auto* scene = new (std::nothrow) NinjaSelectRoleScene(std::move(game), team);
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
