#pragma once

#include "start/PrecedeListItem.h"

// Asks the user to confirm joining a room (its input: room name and game name); cancel ends the start.
class GamePrecedeJoinGameTipsItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeJoinGameTipsItem";
    static GamePrecedeJoinGameTipsItem* create() { return createNode<GamePrecedeJoinGameTipsItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
