/*
 * Hands the string stored under this item's key to the image cache.
 */
#include "lobby/GamePrecedeRoomControlImageItem.h"

#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"

void GamePrecedeRoomControlImageItem::Do(PrecedeParam* param) {
    precede::warmImageCache(param->get(kKey).asString(), reporter());
}
