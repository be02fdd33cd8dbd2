#pragma once

#include "ingame/GameMenuItem.h"

// A row of the operation-picture choice: the key picture (kind 0) or the room picture.
class GameMenuRoomOperatorItem : public GameMenuItem {
public:
    static GameMenuRoomOperatorItem* create(int kind);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuRoomOperatorItem(int kind) : kind(kind) {}
    int kind;
};
