/*
 * Serves both rows with one class: kind 0 takes the key texts, any other kind the room ones. Label
 * and command test the kind alike and must stay in step.
 */
#include "ingame/GameMenuRoomOperatorItem.h"

GameMenuRoomOperatorItem* GameMenuRoomOperatorItem::create(int kind) {
    return createNode<GameMenuRoomOperatorItem>(kind);
}

bool GameMenuRoomOperatorItem::init() {
    if (!GameMenuItem::init()) return false;
    setContentSize(cocos2d::Size(narrowSubEntryWidth(), kHeight));
    addLabel(kind == 0 ? "game_menu_room_operator_key" : "game_menu_room_operator_room");
    return true;
}

bool GameMenuRoomOperatorItem::activate() {
    sendSceneCommand(kind == 0 ? "GAMESCENE_STANDARD_OPERATORPIC" : "GAMESCENE_STANDARD_ROOM_OPERATORPIC");
    return true;
}
