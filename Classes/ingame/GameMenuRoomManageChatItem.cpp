/*
 * Builds a row as wide as the other rows of the room sub-list, and on activation sends one scene
 * command for the room's chat.
 */
#include "ingame/GameMenuRoomManageChatItem.h"

#include "ingame/GameMenuRoomManageItem.h"
#include "ui/UIText.h"

GameMenuRoomManageChatItem* GameMenuRoomManageChatItem::create() { return createNode<GameMenuRoomManageChatItem>(); }

bool GameMenuRoomManageChatItem::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(GameMenuRoomManageItem::kRoomRowWidth, kHeight));
    // Lines up with the label of the room's header row.
    addLabel("game_menu_room_chat")->setPositionX(70);
    return true;
}

bool GameMenuRoomManageChatItem::activate() {
    sendSceneCommand("GAMESCENE_STANDARD_ROOM_CHAT");
    return true;
}
