/*
 * Builds a row as wide as the other rows of the room sub-list, and on activation sends one scene
 * command for the invitation chat.
 */
#include "ingame/GameMenuRoomInviteItem.h"

#include "ingame/GameMenuRoomManageItem.h"
#include "ui/UIText.h"

GameMenuRoomInviteItem* GameMenuRoomInviteItem::create() { return createNode<GameMenuRoomInviteItem>(); }

bool GameMenuRoomInviteItem::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(GameMenuRoomManageItem::kRoomRowWidth, kHeight));
    // Lines up with the label of the room's header row.
    addLabel("game_menu_room_invite_chat")->setPositionX(70);
    return true;
}

bool GameMenuRoomInviteItem::activate() {
    sendSceneCommand("GAMESCENE_STANDARD_ROOM_INVITE_CHAT");
    return true;
}
