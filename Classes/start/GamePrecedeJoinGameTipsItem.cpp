#include "start/GamePrecedeJoinGameTipsItem.h"

#include <glog/logging.h>

#include "core/Utils.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeJoinGameTipsItem::Do(PrecedeParam* param) {
    const cocos2d::Value names = param->get(kKey);
    const std::string roomName = precede::stringAt(names, 0);
    const std::string gameName = precede::stringAt(names, 1);
    // A reader of the log (and the journeys) sees which room the user was
    // asked to join.
    LOG(INFO) << "Join question: room[" << roomName << "] game[" << gameName << "]";
    precede::Confirmation confirmation;
    confirmation.message = Utils::formatLocalized("room_join_game_tips", roomName, gameName);
    confirmation.cancelTitle = Utils::getString("common_cancel");
    confirmation.goOnTitle = Utils::getString("common_sure");
    precede::confirm(confirmation, reporter(), waitingDialog);
}
