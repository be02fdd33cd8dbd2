#include "catalogue/CataloguePages.h"

#include "catalogue/GameListScene.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/PlayedScene.h"
#include "catalogue/SearchScene.h"
#include "net/localserver/QueryParams.h"
#include "ui/PageRegistry.h"

void registerCataloguePages() {
    // 19: the games of a category (all of them without one).
    registerPage(19, [](const PageParams& p) {
        return p.params.has_category() ? GameListScene::create(p.params.category()) : GameListScene::create();
    });
    // 58: the shop centre, at the tab of the goods-type id (its leading
    // digits; a text without digits is 0, a huge number stays in range).
    registerPage(58, [](const PageParams& p) { return GameShopListScene::create(toClampedInt(p.params.id())); });
    // 25: the games the user played.
    registerPage(25, [](const PageParams&) { return PlayedScene::create(); });
    // 28: a search, started from the parameter text (keyword and levels).
    registerPage(28, [](const PageParams& p) {
        SearchScene* search = SearchScene::create();
        if (search) search->searchByActionParams(p.json);
        return search;
    });
}
