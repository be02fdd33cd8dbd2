// The catalogue pages against the local service's demo data: what
// `scripts/run --local` shows of them.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "DemoServiceFixture.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/GameListLayer.h"
#include "catalogue/GameListScene.h"
#include "catalogue/GameShopListLayer.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/GameShopPagedList.h"
#include "catalogue/GameShopSkipListView.h"
#include "catalogue/HotSearchNPlayList.h"
#include "catalogue/PlayListItemLayout.h"
#include "catalogue/PlayedLayer.h"
#include "catalogue/PlayedScene.h"
#include "catalogue/RecommendDataSource.h"
#include "catalogue/SearchResultList.h"
#include "catalogue/SearchScene.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace catalogue_test;

// The ids, counts and orders expected below belong to the service's demo data, so a change to that
// data has to be matched here.
class CatalogueDemo : public localservice::DemoServiceFixture<CatalogueFixture> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        // Set before any case pushes its page, so each page opens with this account id in place.
        MyUser::setAccountId(10001);
    }
    // Keeps the grid's order, so comparing the result checks the sorting as well as the content.
    static std::vector<int> idsOf(GameListGridView* grid) {
        std::vector<int> ids;
        for (const ptc::game_entity& game : grid->getGames()) ids.push_back(game.game_id());
        return ids;
    }
};

TEST_F(CatalogueDemo, TheGameListOpensOnTheUsersOwnGamesAndListsEveryCategory) {
    GameListScene* scene = push(GameListScene::create());
    GameListLayer* layer = scene->getLayer();
    // A filled grid isn't enough: the first entry must also carry a positive id before the wait
    // ends.
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && !layer->getCurrentGrid()->getGames().empty() &&
                                       layer->getCurrentGrid()->getGames()[0].game_id() > 0; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(layer->getCategories().size(), 6u);
    EXPECT_EQ(layer->tabAt(0)->getTitleText(), Utils::getString("mygame_lab"));
    EXPECT_EQ(idsOf(layer->getCurrentGrid()), (std::vector<int>{1001, 1007, 1013, 1002, 1019}))
        << "owned first, then the favourites";

    cocos2d::ui::Button* racing = layer->tabAt(2);
    // Calls the click listener directly with the tab as sender, so no touch position or focus is
    // involved.
    racing->getClickEventListener()(racing);
    // Waits for the category and its games together. The own games number 5, so a size of 6 can't
    // be met by the list shown before.
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentCategoryId() == 2 && layer->getCurrentGrid()->getGames().size() == 6; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The rally game is sold at 75 %.
    GameListItemLayout* rally = layer->getCurrentGrid()->tileAt(2);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->getGameId(), 1009);
    // The label takes the price in tenths: 75 % is passed as 7.5.
    EXPECT_EQ(rally->getBadgeText()->getString(), Utils::formatLocalized("game_discount_lab", 7.5));
}

TEST_F(CatalogueDemo, TheSearchFindsByEnglishNameBesideTheHotSearches) {
    SearchScene* scene = push(SearchScene::create());
    scene->searchByActionParams(R"({"keyword":"star"})");
    pump.advance(0.8);
    ASSERT_TRUE(pumpUntil([&] { return !scene->getResultList()->getResults().empty(); }));
    std::vector<int> found;
    for (const ptc::game_entity& game : scene->getResultList()->getResults()) found.push_back(game.game_id());
    // The order is part of the check, and the lower-case keyword has to match the capitalised
    // names.
    EXPECT_EQ(found, (std::vector<int>{1020, 1001})) << "Star Sea and Star Raid";
    // The hot searches get a wait of their own, as results being there doesn't show that this list
    // is filled.
    ASSERT_TRUE(pumpUntil([&] { return !scene->getHotList()->getHotSearchLayout()->getChildren().empty(); }));
}

TEST_F(CatalogueDemo, ThePlayedPageShowsTheDemoPlayersGamesByDay) {
    PlayedScene* scene = push(PlayedScene::create());
    PlayedLayer* layer = scene->getLayer();
    // Games and recommendations are both awaited, since the case ends by counting the
    // recommendations.
    ASSERT_TRUE(pumpUntil([&] { return layer->getGames().size() == 3 && !layer->isLoadingRecommendations(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The demo's days, as the local clock has them.
    std::string previous;
    // Game tiles start at cell 1, so cell 1 shows game 0 and cell 3 shows game 2.
    for (ssize_t cell : {1, 2, 3}) {
        ASSERT_NE(layer->tileAt(cell), nullptr);
        const std::string day = PlayListItemLayout::dayKeyOf(layer->getGames()[static_cast<size_t>(cell - 1)]);
        // Only the first tile of a run of equal days shows its date: days A, A, B give shown,
        // hidden, shown. Comparing the keys avoids fixing a pattern that depends on when the case
        // runs.
        EXPECT_EQ(layer->tileAt(cell)->getDateText()->isVisible(), day != previous) << cell;
        previous = day;
    }
    EXPECT_EQ(layer->getRecommendations()->getGames().size(), 6u);
}

TEST_F(CatalogueDemo, TheShopCentreListsItsTabsAndEachTabsGoods) {
    GameShopListScene* scene = push(GameShopListScene::create(1));
    GameShopListLayer* layer = scene->getLayer();
    // The view may still be null in the first frames, hence the check before its rows are read.
    ASSERT_TRUE(pumpUntil([&] { return layer->shownView() && layer->shownView()->getRowsFilled() > 0; }));
    ASSERT_EQ(layer->getTabs().size(), 4u);
    // Rows round up: 6 goods at 4 to a row fill one row and leave 2 for a second.
    EXPECT_EQ(layer->shownView()->getRowsFilled(), 2) << "six head goods, four to a row";
    // The tab of the titles names them as the dialog that sells one does.
    EXPECT_NE(Utils::getString("gameshop_head_tips").find(layer->getTabs()[0].name()), std::string::npos)
        << layer->getTabs()[0].name();
    // Starts at 1 because tab 0 was shown on opening and is already checked.
    for (int index = 1; index < 4; ++index) {
        cocos2d::ui::Button* tab = layer->tabAt(index);
        tab->getClickEventListener()(tab);
        // Fatal inside the loop, so the first tab that stays empty ends the case and its index is
        // printed.
        ASSERT_TRUE(pumpUntil([&] { return layer->shownView() && layer->shownView()->getRowsFilled() > 0; }))
            << index;
    }
    // Read after the loop, when each tab has been opened and has filled its rows; 3 skins at 2 to
    // a row round up to 2.
    EXPECT_EQ(layer->getSkinView()->getRowsFilled(), 2) << "three skins, two to a row";
}

}  // namespace
