/*
 * Passes the input URL to precede::warmImageCache, with the reporter for the result.
 */
#include "start/GamePrecedeRoomControlImageItem.h"

#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeRoomControlImageItem::Do(PrecedeParam* param) {
    precede::warmImageCache(param->get(kKey).asString(), reporter());
}
