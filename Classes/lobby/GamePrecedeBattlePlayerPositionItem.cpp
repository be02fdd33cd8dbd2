/*
 * Sends a request for the game id stored under this item's key; the item's reporter takes the
 * outcome.
 */
#include "lobby/GamePrecedeBattlePlayerPositionItem.h"

#include "api/records/calls_arena.h"
#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"

void GamePrecedeBattlePlayerPositionItem::Do(PrecedeParam* param) {
    ptc::GameBattleHeadPosition::request request;
    request.set_game_id(param->get(kKey).asInt());
    precede::fetch(request, "Fight", "fight_game_screen_pos", reporter());
}
