/*
 * Do only fills in the game id; precede::fetch gets the item's reporter, and the result goes
 * through that.
 */
#include "start/GamePrecedeBattlePlayerPositionItem.h"

#include "api/records/calls_arena.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeBattlePlayerPositionItem::Do(PrecedeParam* param) {
    ptc::GameBattleHeadPosition::request request;
    request.set_game_id(param->get(kKey).asInt());
    precede::fetch(request, "Fight", "fight_game_screen_pos", reporter());
}
