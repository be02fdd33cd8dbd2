// Placeholder: the set-up of the user's ninja teams for a card arena.
#include "ninja/NinjaSelectRoleScene.h"

#include <new>

NinjaSelectRoleScene* NinjaSelectRoleScene::create(ptc::game_entity game) {
    auto* scene = new (std::nothrow) NinjaSelectRoleScene(std::move(game));
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
