// The grid of one category's games: what it shows while it waits, from the
// cached answer and from the fresh one, the advert slots, the own games, and
// what a tile opens by touch, keyboard and gamepad.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCEventKeyboard.h"
#include "base/CCUserDefault.h"
#include "battle/MultGameDialog.h"
#include "catalogue/ArcadeStart.h"
#include "detail/DetailHooks.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailScene.h"
#include "ui/AdvertQueue.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace catalogue_test;
using cocos2d::Vec2;
using webapitest::WebApiReply;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

constexpr int kCategory = 5;

// Opens grids directly under the root page, without the game list page around them. A test queues
// its answer first, then opens the grid and pumps frames until the waiting dialog is gone.
class GameListGridTest : public CatalogueFixture {
protected:
    // A grid where the game list page puts it, with its tab in the column.
    GameListGridView* openGrid(int category, const std::string& tabTitle = "休闲", bool focusFirst = true) {
        // The tab is made once per test and shared by later grids, so tabTitle counts only on the
        // first call.
        if (!tab) {
            tab = cocos2d::ui::Button::create();
            tab->setTitleText(tabTitle);
            tab->setFocusEnabled(true);
            tab->setPosition(Vec2(230, 600));
            root->addChild(tab);
        }
        // Adding the bool counts gained focus only: true adds 1 and false adds 0.
        GameListGridView* grid = GameListGridView::create([this](bool focused) { tileFocusReports += focused; });
        grid->setContentSize(cocos2d::Size(1326, 870));
        grid->setPosition(Vec2(496, 112));
        root->addChild(grid);
        grid->loadGameList(category, focusFirst, tab);
        return grid;
    }
    // Ids run upwards from firstId, so games(2, 2001) gives 2001 and 2002, which cannot be
    // mistaken for the default 1001 onwards.
    static Json::Value games(int count, int firstId = 1001) {
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < count; ++i) list.append(game(firstId + i, "游戏" + std::to_string(i + 1)));
        return list;
    }
    static std::vector<int> idsOf(GameListGridView* grid) {
        std::vector<int> ids;
        for (const ptc::game_entity& entry : grid->getGames()) ids.push_back(entry.game_id());
        return ids;
    }
    // Category 8 holds the own games and is asked for with a different action, so its answer has
    // to be queued under mygames.
    void answerGames(const Json::Value& list, int category = kCategory) {
        api.answerOnce("GameList", category == 8 ? "mygames" : "game_cat", listAnswer(list));
    }

    cocos2d::ui::Button* tab = nullptr;
    int tileFocusReports = 0;
};

TEST_F(GameListGridTest, NineEmptyTilesWaitForTheAnswerWhichThenFillsTheGrid) {
    // The delay keeps the answer away while the placeholder tiles and the waiting dialog are
    // checked.
    api.answerOnce("GameList", "game_cat", WebApiReply::json(listAnswer(games(4))).delayed(400));
    GameListGridView* grid = openGrid(kCategory);
    EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 9);
    ASSERT_NE(grid->tileAt(0), nullptr);
    EXPECT_EQ(grid->tileAt(0)->getGameId(), GameListGridView::kLoadingId);
    pump.frames(1);
    EXPECT_FALSE(dialogsOf<DialogWaiting>().empty()) << "the page waits behind the dialog";

    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(idsOf(grid), (std::vector<int>{1001, 1002, 1003, 1004}));
    EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 4);
    EXPECT_EQ(FocusManager::getFocusedWidget(), grid->tileAt(0)) << "the first tile takes the focus";
    EXPECT_FALSE(grid->getEmptyImage()->isVisible());

    const std::vector<webapitest::WebApiRequest> sent = requestsOf("GameList", "game_cat");
    ASSERT_EQ(sent.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test: it fixes the
    // order of the parameters up to ver= and leaves the version value open.
    EXPECT_EQ(sent[0].query.rfind("m=GameList&a=game_cat&cat=5&logintoken=tok-1&deviceid=dev-1&ver=", 0), 0u)
        << sent[0].query;
    EXPECT_FALSE(sent[0].has("noprice"));
    EXPECT_EQ(grid->getCacheKey(), Utils::format("%d_GameList_game_cat_5", kAccountId));
}

TEST_F(GameListGridTest, WithoutAnAnswerTheEmptyTilesStayAndNothingIsSaid) {
    api.answerOnce("GameList", "game_cat", WebApiReply::dropped());
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // SetUp removed any cached list, so the nine tiles can only be the placeholders from the
    // opening.
    EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 9);
    EXPECT_TRUE(dialogsOf<Toast>().empty());
    EXPECT_TRUE(dialogsOf<DialogMessage>().empty());
}

TEST_F(GameListGridTest, ARefusalShowsTheServicesMessageAndKeepsTheList) {
    api.answerOnce("GameList", "game_cat", WebApiReply::failure(7, "分类维护中"));
    GameListGridView* grid = openGrid(kCategory);
    // Waiting for the toast itself also makes the index 0 below valid.
    ASSERT_TRUE(pumpUntil([] { return !dialogsOf<Toast>().empty(); }));
    EXPECT_EQ(webapi_test::textOf(dialogsOf<Toast>()[0]), "分类维护中");
    EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 9);
}

TEST_F(GameListGridTest, TheNextVisitShowsTheCachedListAtOnceAndAnUnchangedAnswerReloadsNothing) {
    Json::Value list = games(3);
    // The advert entry is part of the answer but not of what the cache shows, so the cached list
    // has three games where the answer has four entries.
    list.append(game(GameListGridView::kAdvertId, ""));
    answerGames(list);
    GameListGridView* first = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The first grid leaves before the second opens, while its list stays in the preferences for
    // the next one to find.
    first->removeFromParent();

    // The same answer again, late: the cached games are on screen before it.
    api.answerOnce("GameList", "game_cat", WebApiReply::json(listAnswer(list)).delayed(300));
    // No frame runs between this call and the id check, so the three games can only come from the
    // cache.
    GameListGridView* second = openGrid(kCategory);
    EXPECT_EQ(idsOf(second), (std::vector<int>{1001, 1002, 1003})) << "the cache shows no advert slot";
    ASSERT_NE(second->tileAt(0), nullptr);
    // The changed title is a marker: filling the tile again from the answer would overwrite it, so
    // its survival shows that the table was not reloaded.
    second->tileAt(0)->getTitle()->setString("untouched");
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(second->tileAt(0)->getTitle()->getString(), "untouched") << "an unchanged answer reloads nothing";
    EXPECT_EQ(FocusManager::getFocusedWidget(), second->tileAt(0));
    second->removeFromParent();

    // A changed answer replaces the list.
    answerGames(games(2, 2001));
    // The cached ids 1001 to 1003 differ from the new 2001 and 2002, so this grid has to replace
    // what it showed first.
    GameListGridView* third = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(idsOf(third), (std::vector<int>{2001, 2002}));
}

TEST_F(GameListGridTest, AdvertSlotsAreFilledFromTheQueueOrDroppedOnTheNextFrame) {
    // One advert is queued for the two slots in the answer, so one slot is filled and the other
    // has to go.
    AdvertRecord advert;
    advert.picture = "http://127.0.0.1:1/advert.png";
    advert.headline = "广告游戏";
    pushAdvertRecord(advert);
    Json::Value list(Json::arrayValue);
    list.append(game(GameListGridView::kAdvertId, ""));
    list.append(game(1001, "真游戏"));
    list.append(game(GameListGridView::kAdvertId, ""));
    answerGames(list);
    GameListGridView* grid = openGrid(kCategory);
    // This waits for the size and not for the dialog, because the list holds all three entries
    // only until the next frame settles the advert slots.
    ASSERT_TRUE(pumpUntil([&] { return grid->getGames().size() == 3; }));
    ASSERT_NE(grid->tileAt(0), nullptr);
    EXPECT_EQ(grid->tileAt(0)->getBadgeText()->getString(), Utils::getString("ad_lab_vip_not_at_tips"));

    pump.frames(2);
    // Three entries minus the slot without an advert leaves two. The filled slot keeps its advert
    // id and takes over the name and picture of the queued record.
    ASSERT_EQ(grid->getGames().size(), 2u) << "the second slot found no advert";
    EXPECT_EQ(grid->getGames()[0].game_id(), GameListGridView::kAdvertId);
    EXPECT_EQ(grid->getGames()[0].game_name(), "广告游戏");
    EXPECT_EQ(grid->getGames()[0].title_pic(), *advert.picture);
    EXPECT_EQ(grid->getGames()[1].game_id(), 1001);
    EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 2);
    // The report may or may not have been sent by now, so more than one is ruled out first and the
    // next line then waits for exactly one.
    EXPECT_TRUE(requestsOf("Ad", "ad_flow_stat").size() <= 1u);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Ad", "ad_flow_stat").size() == 1; }));
    EXPECT_EQ(requestsOf("Ad", "ad_flow_stat")[0].param("source"), "1") << "one advert was shown";
}

TEST_F(GameListGridTest, OwnGamesShowTheirExpiryInsteadOfDiscounts) {
    Json::Value list(Json::arrayValue);
    Json::Value expired = game(1001, "过期游戏");
    expired["expired"] = 1;
    // Both games get the same price, reduced from 100 to 80, and differ only in the expired flag.
    // What their tiles show differently therefore comes from that flag.
    Json::Value price;
    price["origin_gold"] = 100;
    price["raw_gold"] = 80;
    // Appending to a member that does not exist yet turns it into an array, so no empty list has
    // to be created first.
    expired["chargepoints"].append(price);
    list.append(expired);
    Json::Value current = game(1002, "在期游戏");
    current["chargepoints"].append(price);
    list.append(current);
    answerGames(list, 8);
    GameListGridView* grid = openGrid(8, Utils::getString("mygame_lab"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_NE(grid->tileAt(1), nullptr);
    EXPECT_TRUE(grid->tileAt(0)->getGreyCover()->isVisible());
    EXPECT_EQ(grid->tileAt(0)->getBadgeText()->getString(), Utils::getString("game_expiration_lab"));
    // The same price does show a badge in another category, as the next test checks, so here it is
    // the own games list that hides it.
    EXPECT_FALSE(grid->tileAt(1)->getBadge()->isVisible()) << "no discount badge among the own games";
    EXPECT_EQ(requestsOf("GameList", "mygames").size(), 1u);
}

TEST_F(GameListGridTest, OtherCategoriesShowTheirBestDiscount) {
    Json::Value list(Json::arrayValue);
    Json::Value reduced = game(1001, "打折游戏");
    Json::Value price;
    price["origin_gold"] = 100;
    price["raw_gold"] = 80;
    reduced["chargepoints"].append(price);
    list.append(reduced);
    answerGames(list);
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_NE(grid->tileAt(0), nullptr);
    EXPECT_TRUE(grid->tileAt(0)->getBadge()->isVisible());
    // The label takes the price in tenths of the original: 80 of 100 gold gives 8.0.
    EXPECT_EQ(grid->tileAt(0)->getBadgeText()->getString(), Utils::formatLocalized("game_discount_lab", 8.0));
}

TEST_F(GameListGridTest, AnEmptyListShowsThePictureAndOnlyTheOwnGamesTip) {
    // The own games come first, so the second pass reuses a tab that still has the own games
    // title. The tip must be hidden there all the same, which ties it to the category and not to
    // the tab.
    for (int category : {8, kCategory}) {
        answerGames(Json::Value(Json::arrayValue), category);
        GameListGridView* grid = openGrid(category, category == 8 ? Utils::getString("mygame_lab") : "休闲");
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        EXPECT_TRUE(grid->getEmptyImage()->isVisible()) << category;
        EXPECT_EQ(grid->getEmptyTips()->isVisible(), category == 8) << category;
        EXPECT_EQ(grid->numberOfCellsInTableView(grid->getTable()), 0);
        // Each grid leaves before the next pass, so two grids never share the screen.
        grid->removeFromParent();
    }
}

TEST_F(GameListGridTest, AReleaseAboveTheListOpensNothingButTheGamepadDoes) {
    plugPad();
    answerGames(games(12));
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The first row slides half under the page's header.
    pump.advance(1.0);
    GridView* table = grid->getTable();
    // The minimum offset shows the top of the list, and adding 100 moves the content up by 100,
    // which pushes the first row past the upper edge.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y + 100));
    pump.frames(1);
    GameListItemLayout* first = grid->tileAt(0);
    ASSERT_NE(first, nullptr);
    // The grid ends at y 112 + 870 = 982. A tile that reaches above 990 lies under the tap at 990,
    // so only the position of the release outside the list can stop it from opening.
    ASSERT_GT(NodeUtils::getWorldFrame(first).top, 990);
    tap(Vec2(600, 990));
    pump.frames(2);
    EXPECT_EQ(top(), root) << "a release at y 990 opens nothing";
    pump.advance(1.0);
    tap(Vec2(600, 900));
    pump.frames(2);
    EXPECT_NE(dynamic_cast<GameDetailScene*>(top()), nullptr) << "a release inside the list opens the game";
    // Back to the root page, so that the detail page found after the gamepad stroke has to be a
    // new one.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_EQ(top(), root);

    // The focus is set directly on the partly hidden first tile, and a key stroke has no release
    // position that could be checked against the list.
    FocusManager::setFocus(first);
    padStroke(1004);
    pump.frames(2);
    auto* detail = dynamic_cast<GameDetailScene*>(top());
    ASSERT_NE(detail, nullptr) << "the gamepad opens the detail page";
    EXPECT_EQ(detail->getGameId(), 1001);
}

TEST_F(GameListGridTest, AFocusedTileAtTheBottomEdgeScrollsUpTo152) {
    answerGames(games(12));
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_NE(grid->tileAt(6), nullptr);
    // The grid's lower edge is at y 112, so a tile whose bottom is at or below it touches the edge
    // or is cut off.
    ASSERT_LE(NodeUtils::getWorldFrame(grid->tileAt(6)).bottom, 112);
    FocusManager::setFocus(grid->tileAt(6));
    pump.advance(1.0);
    // 152 is 40 above the grid's lower edge at 112. The tolerance of 1 allows for rounding in the
    // scroll.
    EXPECT_NEAR(NodeUtils::getWorldFrame(grid->tileAt(6)).bottom, 152, 1);
    EXPECT_GT(tileFocusReports, 0);
}

TEST_F(GameListGridTest, AnArcadeGameWithoutGamepadAsksFirst) {
    Json::Value list(Json::arrayValue);
    // Category 2 in the game record makes this an arcade game, although the grid it is listed in
    // shows category 5.
    list.append(game(1001, "街机", 2));
    answerGames(list);
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_EQ(FocusManager::getFocusedWidget(), grid->tileAt(0));
    // Enter acts on the focused widget, which is why the focus on the first tile is asserted just
    // before.
    stroke(KeyCode::KEY_ENTER);
    std::vector<DialogMessage*> asked = dialogsOf<DialogMessage>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(asked[0]), Utils::getString("game_select_operator_mode_only_dpad"));
    EXPECT_EQ(webapi_test::buttonTitles(asked[0]),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}));
    // Button 1 is the confirming one, as the titles above show. The listener is called directly
    // with the button as its sender, so no touch has to hit the dialog.
    asked[0]->getButton(1)->getClickEventListener()(asked[0]->getButton(1));
    pump.frames(2);
    std::vector<ArcadeGameDialog*> choices = dialogsOf<ArcadeGameDialog>();
    ASSERT_EQ(choices.size(), 1u) << "the arcade choice replaces the question";
    EXPECT_TRUE(dialogsOf<DialogMessage>().empty()) << "the question is gone";
    choices[0]->getSingleButton()->getClickEventListener()(choices[0]->getSingleButton());
    pump.frames(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].gameId, 1001);
    // The single button starts mode 2, while a room created through the room dialog starts mode 4,
    // as the next test checks.
    EXPECT_EQ(static_cast<int>(starts[0].gameMode), 2);
    EXPECT_TRUE(dialogsOf<ArcadeGameDialog>().empty());
    EXPECT_EQ(top(), root) << "arcade games skip the detail page";
}

TEST_F(GameListGridTest, WithAGamepadAnArcadeRoomStartsWithoutTheTextsOfANonSvipUser) {
    // The pad is connected before the tile is used, which is what makes the arcade choice open
    // without the question of the previous test.
    plugPad();
    Json::Value list(Json::arrayValue);
    list.append(game(1001, "街机", 2));
    answerGames(list);
    GameListGridView* grid = openGrid(kCategory);
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    FocusManager::setFocus(grid->tileAt(0));
    padStroke(1004);
    std::vector<ArcadeGameDialog*> choices = dialogsOf<ArcadeGameDialog>();
    ASSERT_EQ(choices.size(), 1u) << "no question with a gamepad";
    choices[0]->getMultiButton()->getClickEventListener()(choices[0]->getMultiButton());
    pump.frames(2);
    EXPECT_TRUE(dialogsOf<ArcadeGameDialog>().empty());
    std::vector<MultGameDialog*> rooms = dialogsOf<MultGameDialog>();
    ASSERT_EQ(rooms.size(), 1u);
    // The path has two dialogs: the arcade choice closes and opens the room dialog, and only its
    // create button starts the game.
    rooms[0]->getCreateButton()->getClickEventListener()(rooms[0]->getCreateButton());
    pump.frames(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(static_cast<int>(starts[0].gameMode), 4);
    // SetUp turned SVIP off for the account, and for such a user both texts reach the start empty.
    EXPECT_EQ(starts[0].text1, "");
    EXPECT_EQ(starts[0].text2, "");
}

TEST_F(GameListGridTest, WithoutTheBattleRoomsTheRoomChoiceOnlyClosesTheArcadeDialog) {
    // A build without the battle rooms leaves the room dialog's hook empty
    // (the fixture fills it again for the next case).
    detailHooks().showRoomDialog = nullptr;
    // The choice is opened without a grid or an answer, since only what its room button does with
    // the empty hook matters here.
    ArcadeGameDialog* choice = ArcadeStart::showChoice(1001, nullptr);
    ASSERT_NE(choice, nullptr);
    choice->getMultiButton()->getClickEventListener()(choice->getMultiButton());
    pump.frames(2);
    EXPECT_TRUE(dialogsOf<ArcadeGameDialog>().empty());
    EXPECT_TRUE(dialogsOf<MultGameDialog>().empty());
    EXPECT_TRUE(starts.empty()) << "no room starts without its name and password";
}

TEST_F(GameListGridTest, TheOwnGamesLoadAgainOnEveryEntryWhileMarkedStale) {
    answerGames(games(1), 8);
    // focusFirst is false here, so this load does not ask for the focus on the first tile.
    GameListGridView* grid = openGrid(8, Utils::getString("mygame_lab"), false);
    ASSERT_TRUE(pumpUntilNoWaiting());
    const auto reenter = [&] {
        // The parent holds a reference to the grid, and removing it could free the grid. The extra
        // reference keeps it alive until the root has taken it back, and release then balances it.
        grid->retain();
        grid->removeFromParent();
        root->addChild(grid);
        grid->release();
        pumpUntilNoWaiting();
    };
    // The mark has three states. SetUp cleared the map, so category 8 has no entry yet, and a
    // missing entry counts like true: entering again loads nothing.
    reenter();
    EXPECT_EQ(requestsOf("GameList", "mygames").size(), 1u) << "no mark: no reload";
    GameListGridView::s_upToDate[8] = true;
    reenter();
    EXPECT_EQ(requestsOf("GameList", "mygames").size(), 1u);
    GameListGridView::s_upToDate[8] = false;  // a purchase
    // The counts include the first load, so the two entries give 2 and 3. The second reload shows
    // that loading does not clear the false mark.
    for (size_t expected : {2u, 3u}) {
        answerGames(games(1), 8);
        reenter();
        EXPECT_EQ(requestsOf("GameList", "mygames").size(), expected);
    }
}

}  // namespace
