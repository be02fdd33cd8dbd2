/*
 * Hands the string stored under this item's key to the image cache.
 */
#include "lobby/GamePrecedeGameControlImageItem.h"

#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"

void GamePrecedeGameControlImageItem::Do(PrecedeParam* param) {
    precede::warmImageCache(param->get(kKey).asString(), reporter());
}
