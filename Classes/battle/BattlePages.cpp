#include "battle/BattlePages.h"

#include "battle/ObverseListScene.h"
#include "battle/RoomScene.h"
#include "ui/PageRegistry.h"

void registerBattlePages() {
    // 6: the room list; 11: the games to watch.
    registerPage(6, [](const PageParams&) { return RoomScene::create(); });
    registerPage(11, [](const PageParams&) { return ObverseListScene::create(); });
}
