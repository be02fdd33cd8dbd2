// Placeholder: the choice of a special ninja for one card-arena game; an empty page until the ninja mode builds it.
#pragma once

#include "api/records/catalogue.h"
#include "api/records/ninja.h"
#include "ui/ZervaScene.h"

class SelectSpecialNinjaScene : public ZervaScene {
public:
    static SelectSpecialNinjaScene* create(ptc::game_entity game, ptc::ninja_playground_entity playground);

    const ptc::game_entity& getGame() const { return gameInfo; }
    const ptc::ninja_playground_entity& getPlayground() const { return playgroundSetting; }

private:
    SelectSpecialNinjaScene(ptc::game_entity game, ptc::ninja_playground_entity playground)
        : gameInfo(std::move(game)), playgroundSetting(std::move(playground)) {}

    ptc::game_entity gameInfo;
    ptc::ninja_playground_entity playgroundSetting;
};
