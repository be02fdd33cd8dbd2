/*
 * Fills in the game id and this client's version code; precede::fetch gets the item's reporter to
 * pass the result on.
 */
#include "start/GamePrecedeGameSaveItem.h"

#include "api/records/calls_account.h"
#include "core/Global.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeGameSaveItem::Do(PrecedeParam* param) {
    ptc::get_my_serial_list::request request;
    request.set_gameid(param->get(kKey).asInt());
    request.set_ver(Global::getVersionCode());
    precede::fetch(request, "GameSave", "my_serial_list", reporter());
}
