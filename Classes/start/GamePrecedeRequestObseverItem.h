#pragma once

#include "start/PrecedeListItem.h"

// Asks the lobby for the game server to watch a game from (its input: watch id and game id) and reports the answer for that watch.
class GamePrecedeRequestObseverItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeRequestObseverItem";
    static GamePrecedeRequestObseverItem* create() { return createNode<GamePrecedeRequestObseverItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
