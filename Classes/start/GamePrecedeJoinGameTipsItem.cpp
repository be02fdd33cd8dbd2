#include "start/GamePrecedeJoinGameTipsItem.h"

#include "core/Utils.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeJoinGameTipsItem::Do(PrecedeParam* param) {
    const cocos2d::Value names = param->get(kKey);
    const std::string roomName = precede::stringAt(names, 0);
    const std::string gameName = precede::stringAt(names, 1);
    precede::Confirmation confirmation;
    confirmation.message = Utils::formatLocalized("room_join_game_tips", roomName, gameName);
    confirmation.cancelTitle = Utils::getString("common_cancel");
    confirmation.goOnTitle = Utils::getString("common_sure");
    precede::confirm(confirmation, reporter(), waitingDialog);
}
