// Placeholder: the set-up of the user's ninja teams for a card arena; an empty page until its subsystem builds it.
#pragma once

#include "api/records/catalogue.h"
#include "ui/ZervaScene.h"

class NinjaSelectRoleScene : public ZervaScene {
public:
    static NinjaSelectRoleScene* create(ptc::game_entity game);
    // The set-up of one stored team: 1 team A, 2 team B.
    static NinjaSelectRoleScene* create(ptc::game_entity game, int team);

    const ptc::game_entity& getGame() const { return game; }
    // 0 when no single team is set up.
    int getTeam() const { return team; }

private:
    NinjaSelectRoleScene(ptc::game_entity record, int teamNumber) : game(std::move(record)), team(teamNumber) {}

    ptc::game_entity game;
    int team;
};
