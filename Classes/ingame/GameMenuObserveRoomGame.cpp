/*
 * Updates the user information first and opens the room dialog from the completion callback.
 */
#include "ingame/GameMenuObserveRoomGame.h"

#include "ingame/GameRoomObserveManageDialog.h"
#include "lobby/GameSceneParam.h"
#include "platform/System.h"

GameMenuObserveRoomGame* GameMenuObserveRoomGame::create(GameSceneParam* param) {
    return createNode<GameMenuObserveRoomGame>(param);
}

bool GameMenuObserveRoomGame::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_menu_room_information");
    return true;
}

bool GameMenuObserveRoomGame::activate() {
    if (!param) return true;
    // Capturing the record rather than this entry lets the callback run after the menu is gone;
    // the record itself must outlive the update.
    GameSceneParam* record = param;
    param->updateUserInfo([record] {
        System::sendAnalyticsEvent("ObserverSeeUserInfoDialog");
        if (auto* dialog = GameRoomObserveManageDialog::create(record)) dialog->show();
    });
    return true;
}
