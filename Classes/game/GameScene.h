// Placeholder: the scene that plays one streamed game; an empty page that keeps its start record until its subsystem builds it.
#pragma once

#include "lobby/GameSceneParam.h"
#include "ui/ZervaScene.h"

class GameScene : public ZervaScene {
public:
    // Keeps its own copy of the record for the whole game.
    static GameScene* create(const GameSceneParam& param);

    const GameSceneParam& getParam() const { return param; }
    GameSceneParam& getParam() { return param; }

private:
    explicit GameScene(const GameSceneParam& start) : param(start) {}

    GameSceneParam param;
};
