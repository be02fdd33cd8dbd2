/*
 * Keeps a seat count on the row, filled once in init() and again on each room notification.
 * Activation builds the sub-list rows from the record's seat limit at that moment.
 */
#include "ingame/GameMenuRoomManage.h"

#include <vector>

#include "core/Utils.h"
#include "ingame/GameMenuRoomInviteItem.h"
#include "ingame/GameMenuRoomManageChatItem.h"
#include "ingame/GameMenuRoomManageItem.h"
#include "lobby/GameSceneParam.h"
#include "ui/UIText.h"

GameMenuRoomManage* GameMenuRoomManage::create(GameSceneParam* gameParam) {
    return createNode<GameMenuRoomManage>(gameParam);
}

bool GameMenuRoomManage::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_room_manage");
    count = addRightText("");
    refreshCount();
    listenRoomRefresh([this] { refreshCount(); });
    return true;
}

bool GameMenuRoomManage::activate() {
    // An open sub-list is left as it is, and without a record there are no seats to list.
    if (getSubMenu() || !gameParam) return false;
    std::vector<GMenuItem*> rows = {GameMenuRoomManageChatItem::create(), GameMenuRoomInviteItem::create()};
    // The bound is inclusive because index 0 is the room itself: a limit of 4 gives indexes 0 to
    // 4, the seats being 1 to 4.
    for (int index = 0; index <= gameParam->getMaxPlayer(); ++index) {
        rows.push_back(GameMenuRoomManageItem::create(gameParam, index));
    }
    openSubMenuOf(GameMenuRoomManageItem::kRoomRowWidth, rows);
    forwardCloseToMainList();
    return false;
}

void GameMenuRoomManage::refreshCount() {
    if (!gameParam) return;
    count->setString(Utils::format("%d/%d", gameParam->countSeatedPlayers(), gameParam->getMaxPlayer()));
}
