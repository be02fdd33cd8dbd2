#pragma once

#include "start/PrecedeListItem.h"

// Fetches the user's save serials of the game (its input: the game id, sent even when 0); reports the my_serial_list answer.
class GamePrecedeGameSaveItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeGameSaveItem";
    static GamePrecedeGameSaveItem* create() { return createNode<GamePrecedeGameSaveItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
