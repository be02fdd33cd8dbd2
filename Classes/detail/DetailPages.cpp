/*
 * Ties page number 1 to a builder that reads the game's id.
 */
#include "detail/DetailPages.h"

#include "detail/GameDetailScene.h"
#include "ui/PageRegistry.h"

void registerDetailPages() {
    // 1: one game's detail page.
    registerPage(1, [](const PageParams& p) { return GameDetailScene::create(p.params.game_id()); });
}
