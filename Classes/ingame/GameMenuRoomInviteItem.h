#pragma once

#include "ingame/GameMenuItem.h"

// Invites friends into the room. A row of the room sub-list.
class GameMenuRoomInviteItem : public GameMenuItem {
public:
    static GameMenuRoomInviteItem* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuRoomInviteItem() {}
};
