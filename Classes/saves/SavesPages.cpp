#include "saves/SavesPages.h"

#include "detail/DetailHooks.h"
#include "saves/SaveMarketScene.h"
#include "saves/SaveScene.h"
#include "ui/PageRegistry.h"

void registerSavesPages() {
    // 3: the saves of one game, with the game record the caller fetched.
    registerPage(3, [](const PageParams& p) { return SaveScene::create(p.game.game_id(), p.game); });
    // 49: the save market of a game, at a price point.
    registerPage(49, [](const PageParams& p) {
        return SaveMarketScene::create(p.params.game_id(), p.params.chargepoint_id());
    });
    // A game's saves and save market from its detail page.
    detailHooks().makeSaveScene = [](int gameId, int serialId) {
        return SaveScene::create(gameId, ptc::gameinfo_entity(), serialId);
    };
    detailHooks().makeSaveMarket = [](const ptc::gameinfo_entity& game) { return SaveMarketScene::create(game); };
}
