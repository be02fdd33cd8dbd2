/*
 * Opens a sub-list of two rows that differ only in their kind, 0 and 1, and lets its closing reach
 * the main list.
 */
#include "ingame/GameMenuRoomOperator.h"

#include <vector>

#include "ingame/GameMenuRoomOperatorItem.h"

GameMenuRoomOperator* GameMenuRoomOperator::create() { return createNode<GameMenuRoomOperator>(); }

bool GameMenuRoomOperator::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_room_operator");
    return true;
}

bool GameMenuRoomOperator::activate() {
    // A second activation must not build another sub-list over the open one.
    if (getSubMenu()) return false;
    const std::vector<GMenuItem*> rows = {GameMenuRoomOperatorItem::create(0), GameMenuRoomOperatorItem::create(1)};
    openSubMenuOf(narrowSubEntryWidth(), rows);
    forwardCloseToMainList();
    return false;
}
