#pragma once

#include "ingame/GameMenuItem.h"

// Opens the room's chat. A row of the room sub-list.
class GameMenuRoomManageChatItem : public GameMenuItem {
public:
    static GameMenuRoomManageChatItem* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuRoomManageChatItem() {}
};
