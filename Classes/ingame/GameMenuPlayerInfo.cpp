/*
 * Shows the information of the first valid player, or a disconnect notice when there is none.
 */
#include "ingame/GameMenuPlayerInfo.h"

#include "core/Utils.h"
#include "ingame/GameUserInfoDialog.h"
#include "lobby/GameSceneParam.h"
#include "platform/System.h"
#include "ui/DialogMessage.h"

GameMenuPlayerInfo* GameMenuPlayerInfo::create(GameSceneParam* param) { return createNode<GameMenuPlayerInfo>(param); }

bool GameMenuPlayerInfo::init() {
    if (!GameMenuItem::init()) return false;
    addLabel("game_player_infomation");
    return true;
}

bool GameMenuPlayerInfo::activate() {
    if (param) {
        for (int position = 0; position < param->getMaxPlayer(); ++position) {
            const GamePlayerSlot slot = param->getPlayer(position);
            // With seats 0 and 1 empty and seat 2 taken, the dialog is for seat 2.
            if (!slot.isValid()) continue;
            System::sendAnalyticsEvent("ObserverSingleGameSeeUserInfoDialog");
            if (auto* dialog = GameUserInfoDialog::create(param, slot.accountId, false)) dialog->show();
            // Returns even if the dialog couldn't be created, so the notice below stands only for
            // a missing parameter or no valid seat.
            return true;
        }
    }
    if (auto* gone = DialogMessage::create(nullptr)) {
        gone->setMessage(Utils::getString("game_player_is_disconnect"));
        gone->addButton(Utils::getString("common_sure"), true);
        gone->show();
    }
    return true;
}
