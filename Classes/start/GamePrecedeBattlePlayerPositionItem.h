#pragma once

#include "start/PrecedeListItem.h"

// Fetches where an arena game draws its player heads (its input: the game id); reports the fight_game_screen_pos answer.
class GamePrecedeBattlePlayerPositionItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeBattlePlayerPositionItem";
    static GamePrecedeBattlePlayerPositionItem* create() { return createNode<GamePrecedeBattlePlayerPositionItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
