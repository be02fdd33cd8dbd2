/*
 * Hands the input URL and the item's reporter to precede::warmImageCache.
 */
#include "start/GamePrecedeGameControlImageItem.h"

#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"

void GamePrecedeGameControlImageItem::Do(PrecedeParam* param) {
    precede::warmImageCache(param->get(kKey).asString(), reporter());
}
