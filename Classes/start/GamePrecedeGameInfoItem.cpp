#include "start/GamePrecedeGameInfoItem.h"

#include <string>

#include "api/records/calls_catalogue.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeGameInfoItem::Do(PrecedeParam* param) {
    const int gameId = param->get(kKey).asInt();
    if (gameId <= 0) {
        // Nothing to ask for, and nothing would ever answer: the chain stops here.
        LOG(WARNING) << kKey << ": no game id (" << gameId << ")";
        report(false);
        return;
    }
    ptc::get_gameinfo::request request;
    request.set_gameid(std::to_string(gameId));
    precede::fetch(request, "GameList", "game_info", reporter());
}
