#include "saves/SavesPages.h"

#include "saves/SaveScene.h"
#include "ui/PageRegistry.h"

void registerSavesPages() {
    // 3: the saves of one game, with the game record the caller fetched.
    registerPage(3, [](const PageParams& p) { return SaveScene::create(p.game.game_id(), p.game); });
}
