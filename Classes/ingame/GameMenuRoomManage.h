#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Shows the room's taken seats and opens the room sub-list: chat, invitations, the room and one row per seat.
class GameMenuRoomManage : public GameMenuItem {
public:
    static GameMenuRoomManage* create(GameSceneParam* gameParam);
    bool init() override;
    bool hasSubMenu() override { return true; }
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuRoomManage(GameSceneParam* gameParam) : gameParam(gameParam) {}
    void refreshCount();
    cocos2d::ui::Text* count = nullptr;
    GameSceneParam* gameParam;
};
