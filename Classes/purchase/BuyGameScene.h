// Placeholder: the purchase page of one game; an empty page until its subsystem builds it.
#pragma once

#include "api/records/gameinfo.h"
#include "ui/ZervaScene.h"

class BuyGameScene : public ZervaScene {
public:
    static BuyGameScene* create(ptc::gameinfo_entity game);

    const ptc::gameinfo_entity& getGame() const { return game; }

private:
    explicit BuyGameScene(ptc::gameinfo_entity record) : game(std::move(record)) {}

    ptc::gameinfo_entity game;
};
