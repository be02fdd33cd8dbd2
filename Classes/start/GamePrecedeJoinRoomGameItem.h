#pragma once

#include "start/PrecedeListItem.h"

// Joins a room through the lobby (its input: room id, seat, password) and reports the lobby's join answer for that room; a refusal shows why (a banned account gets the ban notice).
class GamePrecedeJoinRoomGameItem : public PrecedeListItem {
public:
    static constexpr const char* kKey = "GamePrecedeJoinRoomGameItem";
    static GamePrecedeJoinRoomGameItem* create() { return createNode<GamePrecedeJoinRoomGameItem>(); }

    void Do(PrecedeParam* param) override;
    const char* getName() const override { return kKey; }
};
