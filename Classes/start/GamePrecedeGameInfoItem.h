#pragma once

#include "start/PrecedeListItem.h"

// Fetches the game record (its input: the game id); reports the get_gameinfo answer, a failure only when the request fails or the id is not positive.
class GamePrecedeGameInfoItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeGameInfoItem";
    static GamePrecedeGameInfoItem* create() { return createNode<GamePrecedeGameInfoItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
