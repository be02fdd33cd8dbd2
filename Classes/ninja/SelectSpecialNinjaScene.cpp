// Placeholder: the choice of a special ninja for one card-arena game.
#include "ninja/SelectSpecialNinjaScene.h"

#include <new>

SelectSpecialNinjaScene* SelectSpecialNinjaScene::create(ptc::game_entity game,
                                                         ptc::ninja_playground_entity playground) {
    auto* scene = new (std::nothrow) SelectSpecialNinjaScene(std::move(game), std::move(playground));
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
