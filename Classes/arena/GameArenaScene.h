#pragma once

#include "arena/ArenaHall.h"
#include "arena/ArenaMatchStart.h"
#include "arena/ArenaPlayTimePurchase.h"

// The hall of an ordinary arena: the arena's picture, start, server choice
// and rules on the left; the user's record, the ranking and the battle
// videos on the right. Its arena information loads once, and again when the
// lobby asks for it.
class GameArenaScene : public ArenaHall {
public:
    static GameArenaScene* create(int gameId, int fightGameId);
    static GameArenaScene* create(ptc::game_entity game);

    bool init() override;

    void onArenaInfo(int code, const std::string& body, ptc::GetArenaInfo::response* response) override;
    // The match start.
    void onStartClicked();
    void onReselectClicked();
    void onJoinResult(int result) override;

    ArenaMatchStart& getMatchStart() { return matchStart; }
    ArenaPlayTimePurchase& getPurchase() { return purchase; }

private:
    friend struct CreateNodeAccess;
    explicit GameArenaScene(ptc::game_entity record);

    ArenaMatchStart matchStart;
    ArenaPlayTimePurchase purchase;
};
