#include "arena/ArenaPages.h"

#include "arena/ArenaListScene.h"
#include "ui/PageRegistry.h"

void registerArenaPages() {
    // 39: the list of arenas.
    registerPage(39, [](const PageParams&) { return ArenaListScene::create(); });
}
