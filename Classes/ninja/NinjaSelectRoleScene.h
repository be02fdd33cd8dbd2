// Placeholder: the set-up of the user's ninja teams for a card arena; an empty page until its subsystem builds it.
#pragma once

#include "api/records/catalogue.h"
#include "ui/ZervaScene.h"

class NinjaSelectRoleScene : public ZervaScene {
public:
    static NinjaSelectRoleScene* create(ptc::game_entity game);

    const ptc::game_entity& getGame() const { return game; }

private:
    explicit NinjaSelectRoleScene(ptc::game_entity record) : game(std::move(record)) {}

    ptc::game_entity game;
};
