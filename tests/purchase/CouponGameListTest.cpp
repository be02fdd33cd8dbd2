// The page on which a coupon's games or extras are chosen, as a user meets
// it against the scripted web API: the request for the games, the tiles with
// their savings, names and prices, what a click leads to by the coupon's
// sub-type, and the grid following the focus.
#include <string>
#include <vector>

#include "CouponTestSupport.h"
#include "2d/CCLabel.h"
#include "catalogue/GameListItemLayout.h"
#include "detail/GameDetailScene.h"
#include "extension/CCTableViewCell.h"
#include "purchase/CouponDlcListItem.h"
#include "purchase/CouponGameListScene.h"
#include "saves/SaveMarketScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;
using webapitest::WebApiReply;
using Scene = CouponGameListScene;

// Builds coupons, games and extras from JSON text, opens the page through open() and checks its
// tiles, the requests sent and the scene left on top. The coupon's sub-type decides what is loaded
// and what a click does: 2 asks and then exchanges, 4 opens the game's page, 5 lists extras that
// lead to the save market, while 1 and 6 do nothing on a click. A grid cell holds a game tile and
// an extra tile, of which one is visible. The tile helpers go through the scene that open()
// stores, so it has to be called first.
ptc::coupon_entity couponOf(int subType) {
    return decoded<ptc::coupon_entity>(coupon({41, "拳皇兑换券", R"(,"sub_type":)" + std::to_string(subType)}));
}

// The full name differs from the short one, so a tile showing the wrong one is noticed. buy_info
// is the question the exchange asks, "兑换游戏8吗？" for id 8. The short name goes into the JSON as it
// is and must hold no quotes or backslashes.
std::string game(int id, int saveGold, const std::string& shortName) {
    return R"({"game_id":)" + std::to_string(id) + R"(,"game_name":"完整的名字)" + std::to_string(id) +
           R"(","short_game_name":")" + shortName + R"(","save_gold":)" + std::to_string(saveGold) +
           R"(,"buy_info":"兑换游戏)" + std::to_string(id) + R"(吗？"})";
}

// Ids count up from 100 and nothing is saved, so games(16) gives 100 to 115 without badges.
std::vector<std::string> games(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(game(100 + i, 0, "游戏" + std::to_string(i)));
    return list;
}

class CouponGameListTest : public CouponFixture {
protected:
    // The scene belongs to the director, so the pointer is dropped before the base class takes the
    // scenes down.
    void TearDown() override {
        scene = nullptr;
        CouponFixture::TearDown();
    }
    // The page of a coupon opened as the flow opens it, with its games
    // answered by the service (extras: none asked for).
    Scene* open(ptc::coupon_entity shown, const std::vector<std::string>& gameList = {},
                std::vector<ptc::mod_entity> mods = {}) {
        // Scripted before the page exists, since the page asks as soon as it is opened. A later
        // call replaces the answer for its own page.
        api.answer("Coupon", "get_gamelist_by_coupon", WebApiReply::ok(R"("result":)" + listOf(gameList)));
        // From here on sent() counts anew, which is why a case that opens the page in a loop can
        // expect exactly one request per pass.
        markRequests();
        // An empty list of extras means the create() without extras, the way a game coupon is
        // opened.
        scene = mods.empty() ? Scene::create(shown) : Scene::create(shown, std::move(mods));
        EXPECT_NE(scene, nullptr);
        // ASSERT cannot be used in a function that returns a pointer; callers wrap open() in
        // ASSERT_NE instead.
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        // pushScene takes effect on the next frame. Without these frames the wait could find
        // nothing to wait for and end before the page has asked.
        pump.frames(2);
        EXPECT_TRUE(pumpUntilNoWaiting());
        // Once more after the answer, so that the grid has its cells when the helpers reach for
        // them.
        pump.frames(2);
        return scene;
    }
    // Null for an index the grid has no cell for at the moment, such as one scrolled out of view.
    cocos2d::extension::TableViewCell* cell(size_t index) const {
        return scene->getGrid()->cellAtIndex(static_cast<ssize_t>(index));
    }
    // Does not check the cell, so the index has to be one on show; a case in doubt asserts cell()
    // first.
    cocos2d::Node* holder(size_t index) const { return cell(index)->getChildByTag(Scene::kHolderTag); }
    // Present in the cells of an extras coupon too, only hidden, so a case can check that it is.
    GameListItemLayout* gameTile(size_t index) const {
        return static_cast<GameListItemLayout*>(holder(index)->getChildByTag(Scene::kGameTileTag));
    }
    CouponDlcListItem* extraTile(size_t index) const {
        return static_cast<CouponDlcListItem*>(holder(index)->getChildByTag(Scene::kExtraTileTag));
    }
    // The prompt telling the user what to choose comes last, which is why cases read back().
    std::vector<std::string> headerTexts() const {
        std::vector<std::string> texts;
        for (auto* text : webapi_test::childrenOf<cocos2d::ui::Text>(scene)) texts.push_back(text->getString());
        return texts;
    }

    Scene* scene = nullptr;
};

// With sub-type 5 the extras come from the caller, so the page has nothing to ask the service for,
// and an empty list is a page with no cells and not an error.
TEST_F(CouponGameListTest, AnExtrasCouponOpenedWithoutExtrasShowsItsHeaderAndAnEmptyGridAndAsksNothing) {
    ASSERT_NE(open(couponOf(5)), nullptr);
    EXPECT_EQ(headerTexts(), (std::vector<std::string>{"拳皇兑换券", "说明", "有效期：2027-01-31", "请选择要兑换的内容"}));
    EXPECT_EQ(scene->numberOfCellsInTableView(scene->getGrid()), 0);
    EXPECT_TRUE(sent("get_gamelist_by_coupon").empty());
    EXPECT_EQ(scene->getGrid()->getViewSize(), cocos2d::Size(1772, 629.5f));
    EXPECT_EQ(scene->getGrid()->getPosition(), cocos2d::Vec2(74, 120));
    padStroke(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([this] { return top() == root; })) << "B leaves the page";
}

// The savings 25, 0 and -3 cover both sides of the limit: the badge, its icon and its text appear
// above zero only. The empty short name must stay empty and not fall back to the full name.
TEST_F(CouponGameListTest, GameTilesShowTheShortNameAndABadgeAsWideAsTheSavingOnlyWhenGoldIsSaved) {
    ASSERT_NE(open(couponOf(2), {game(7, 25, "拳皇"), game(8, 0, ""), game(9, -3, "负")}), nullptr);
    const auto asked = sent("get_gamelist_by_coupon");
    ASSERT_EQ(asked.size(), 1u);
    // rfind from position 0 compares the start alone, so parameters that follow do not matter.
    EXPECT_EQ(asked[0].rfind("m=Coupon&a=get_gamelist_by_coupon&deviceid=dev-1&logintoken=tok-1&coupon_id=41", 0), 0u)
        << "the coupon's own id: " << asked[0];
    EXPECT_EQ(headerTexts().back(), "请选择要兑换的游戏");
    ASSERT_EQ(scene->getGames().size(), 3u);

    const struct {
        size_t index;
        bool badge;
        std::string name;
    } cases[] = {{0, true, "拳皇"}, {1, false, ""}, {2, false, "负"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_NE(cell(c.index), nullptr);
        // The badge, icon and text hang on the cell, not on the tile inside the holder.
        auto* badge = static_cast<cocos2d::ui::ImageView*>(cell(c.index)->getChildByTag(Scene::kSavingBadgeTag));
        auto* saving = static_cast<cocos2d::ui::Text*>(cell(c.index)->getChildByTag(Scene::kSavingTextTag));
        EXPECT_EQ(badge->isVisible(), c.badge);
        EXPECT_EQ(cell(c.index)->getChildByTag(Scene::kGoldIconTag)->isVisible(), c.badge);
        EXPECT_EQ(saving->isVisible(), c.badge);
        EXPECT_EQ(gameTile(c.index)->getTitle()->getString(), c.name) << "the short name, also when empty";
        EXPECT_TRUE(gameTile(c.index)->isVisible());
        EXPECT_FALSE(extraTile(c.index)->isVisible());
        if (c.badge) {
            EXPECT_EQ(saving->getString(), "省25");
            // The badge is 42 wider than its text at a fixed height of 40: a text 50 wide gets a
            // badge of 92.
            EXPECT_EQ(badge->getContentSize(), cocos2d::Size(saving->getContentSize().width + 42, 40));
        }
    }
}

// Each row opens the page, cancels once, then confirms and gets the scripted reply. Only a reply
// of success leaves the page and sets needReload; after a failure the user stays where he was.
TEST_F(CouponGameListTest, AGameCouponConfirmsThenExchangesMarksTheCouponPageForReloadAndReturns) {
    // returns stands for two things that go together: the page has closed, and the coupon page has
    // been told to reload.
    struct Case {
        const char* name;
        WebApiReply reply;
        std::vector<std::string> toasts;
        bool returns;
    };
    // A refusal is shown as the service's message with its code in brackets. The expired login is
    // the exception, with no toast from this page.
    const std::vector<Case> cases{
        {"exchanged", WebApiReply::ok(), {"兑换成功"}, true},
        {"not JSON", WebApiReply::malformed(), {"网络连接失败，请检查网络后重试(-5)"}, false},
        {"login expired", WebApiReply::failure(-1024, "登录失效"), {}, false},
        {"refused", WebApiReply::failure(3, "券已失效"), {"券已失效(3)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A static flag that outlives the pages, so the success in the first row would otherwise
        // still be seen in the rows after it.
        CardTickManagerScene::needReload = false;
        adShows = 0;
        api.answer("Coupon", "exchange_coupon", c.reply);
        ASSERT_NE(open(couponOf(2), {game(7, 25, "拳皇"), game(8, 0, "街霸")}), nullptr);

        click(gameTile(1));
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(webapi_test::messageOf(messages()[0]), "兑换游戏8吗？");
        EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "确定"}));
        // The focus starts on the confirming button, so a key press accepts.
        EXPECT_EQ(FocusManager::getFocusedWidget(), messages()[0]->getButton(1));
        click(messages()[0]->getButton(0));
        pump.frames(3);
        // An exchange sent all the same has reached the server by then.
        ASSERT_TRUE(pumpUntilAnswered());
        EXPECT_TRUE(messages().empty());
        // The first click must have cost nothing before the second is made; the single request
        // counted further down is then known to be the confirmed one.
        EXPECT_TRUE(sent("exchange_coupon").empty()) << "cancelled";

        click(gameTile(1));
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        // Only what the exchange itself says is to be compared below.
        clearToasts();
        click(messages()[0]->getButton(1));
        // Waits for the request to go out first; asking only whether something is waiting could be
        // answered before it has begun.
        ASSERT_TRUE(pumpUntil([this] { return !sent("exchange_coupon").empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        ASSERT_EQ(sent("exchange_coupon").size(), 1u);
        // The exchange names the user's own copy of the coupon, 541, where the list of games was
        // asked for with the coupon's id, 41. The closing & makes sure the game id is 8 and not
        // merely begins with it.
        EXPECT_EQ(sent("exchange_coupon")[0].rfind(
                      "m=Coupon&a=exchange_coupon&deviceid=dev-1&logintoken=tok-1&user_coupon_id=541&game_id=8&", 0),
                  0u)
            << sent("exchange_coupon")[0];
        // Counted from before the page was opened: opening, cancelling and exchanging together
        // show one.
        EXPECT_EQ(adShows, 1);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(CardTickManagerScene::needReload, c.returns);
        EXPECT_EQ(top() == root, c.returns);
        // The count is not reset between rows, so this covers the rows before as well.
        EXPECT_EQ(exchanges, 0) << "the page announces no exchange";
        closeEveryDialog();
        clearToasts();
        // A failed exchange leaves its page open; going back to the root lets the next row start
        // from the same stack.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

// Sub-type 4 leads to the page of the game clicked, without a question or an exchange. With 1 and
// 6 the same click must leave the page on top and send no exchange.
TEST_F(CouponGameListTest, ADetailCouponOpensTheGamesPageAndOtherSubTypesLeaveTilesInert) {
    // The detail page asks for its game as it opens, so its answer is scripted beforehand.
    api.answer("GameList", "game_info_with_point", WebApiReply::ok());
    const struct {
        int subType;
        bool detail;
    } cases[] = {{4, true}, {1, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subType);
        ASSERT_NE(open(couponOf(c.subType), {game(7, 0, "拳皇"), game(8, 0, "街霸")}), nullptr);
        click(gameTile(0));
        pump.frames(3);
        // Null when the click led nowhere, so one cast serves both kinds of row.
        auto* detail = dynamic_cast<GameDetailScene*>(top());
        EXPECT_EQ(detail != nullptr, c.detail);
        if (detail) {
            EXPECT_EQ(detail->getGameId(), 7);
        } else {
            EXPECT_EQ(top(), scene);
        }
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(sent("exchange_coupon").empty());
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

// A type_weight of 3 marks the extra as owned, 1 as new, 2 as recommended, and none leaves it
// unmarked. An owned extra hides its price though it has one of 10. Zero is still a price and
// reads "0"; -1 means not for sale.
TEST_F(CouponGameListTest, ExtraTilesShowOwnedMarksPricesOrNotForSaleAndOpenTheSaveMarket) {
    std::vector<ptc::mod_entity> mods;
    for (const char* json : {
             R"({"game_id":7,"chargepoint_id":70,"short_name":"皮肤","game_name":"拳皇","type_weight":3,"gold":10})",
             R"({"game_id":7,"chargepoint_id":71,"short_name":"新关卡","game_name":"拳皇","type_weight":1,"gold":20})",
             R"({"game_id":8,"chargepoint_id":80,"short_name":"音乐","game_name":"街霸","type_weight":2,"gold":0})",
             R"({"game_id":8,"chargepoint_id":81,"short_name":"角色","game_name":"街霸","gold":-1})",
         }) {
        mods.push_back(decoded<ptc::mod_entity>(json));
    }
    // open() takes its own copy of the list, so mods can still be compared with the tiles below.
    ASSERT_NE(open(couponOf(5), {}, mods), nullptr);
    EXPECT_TRUE(sent("get_gamelist_by_coupon").empty());
    EXPECT_EQ(headerTexts().back(), "请选择要兑换的内容");
    const struct {
        const char* name;
        bool owned, newMark, recommended;
        std::string price;  // empty: none shown
        bool notForSale;
    } cases[] = {
        {"owned", true, false, false, "", false},
        {"new", false, true, false, "20", false},
        {"recommended", false, false, true, "0", false},
        {"not for sale", false, false, false, "", true},
    };
    // The extras, the expected rows and the tiles share one order, so a single index serves all
    // three.
    for (size_t i = 0; i < 4; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        CouponDlcListItem* tile = extraTile(i);
        EXPECT_TRUE(tile->isVisible());
        EXPECT_FALSE(gameTile(i)->isVisible());
        EXPECT_FALSE(cell(i)->getChildByTag(Scene::kSavingBadgeTag)->isVisible());
        EXPECT_EQ(tile->getShortName()->getString(), mods[i].short_name());
        EXPECT_EQ(tile->getGameName()->getString(), mods[i].game_name());
        // The plate behind the game's name follows the text, 10 larger in both directions.
        EXPECT_EQ(tile->getNameBadge()->getContentSize(), tile->getGameName()->getContentSize() + cocos2d::Size(10, 10));
        EXPECT_EQ(tile->getOwned()->isVisible(), c.owned);
        EXPECT_EQ(tile->getNewMark()->isVisible(), c.newMark);
        EXPECT_EQ(tile->getRecommendedMark()->isVisible(), c.recommended);
        EXPECT_EQ(tile->getPrice()->isVisible(), !c.price.empty());
        EXPECT_EQ(tile->getPriceIcon()->isVisible(), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(tile->getPrice()->getString(), c.price);
        }
        EXPECT_EQ(tile->getNotForSale()->isVisible(), c.notForSale);
        if (c.notForSale) {
            EXPECT_EQ(tile->getNotForSale()->getString(), "暂不出售");
            EXPECT_EQ(tile->getNotForSale()->getTextColor(), cocos2d::Color4B::GRAY);
        }
    }
    // Pressed, a tile shows its selection frame.
    extraTile(0)->setHighlighted(true);
    EXPECT_TRUE(extraTile(0)->getSelectionFrame()->isVisible());
    extraTile(0)->setHighlighted(false);
    EXPECT_FALSE(extraTile(0)->getSelectionFrame()->isVisible());

    // Not for sale, it still opens the market (which asks for its serials).
    api.answer("GameSave", "my_serial_list", WebApiReply::ok());
    // The last tile is the one with a price of -1, so the click shows that its state does not
    // block it.
    click(extraTile(3));
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<SaveMarketScene*>(top()) != nullptr; }));
    EXPECT_EQ(static_cast<SaveMarketScene*>(top())->getGameId(), 8);
    EXPECT_EQ(static_cast<SaveMarketScene*>(top())->getChargepointId(), 81);
    // The market was pushed above this page and did not replace it, so one pop has to bring the
    // same scene back.
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([this] { return top() == scene; })) << "it stood above the choice";
}

// A tile whose bottom is too low is brought up to y 136, one whose top is above 719.5 moves the
// grid down by a row of 323, and one in between leaves it alone. The result is kept between the
// lowest offset and 0 and loses its fraction, so -662.5 becomes -662.
TEST_F(CouponGameListTest, AFocusedTileLowInTheGridScrollsItUpAndOneAboveTheViewScrollsARowDown) {
    // Four rows of 323 in a view of 629.5 at y 120: top-down, the grid
    // starts at its lowest offset, -662.5; the highest is 0. A tile (290)
    // sits 16.5 inside its cell.
    ASSERT_NE(open(couponOf(2), games(16)), nullptr);
    GridView* grid = scene->getGrid();
    ASSERT_FLOAT_EQ(grid->getContentOffset().y, -662.5f);
    // Set before the first focus, as the grid is to follow a focus moved by keys.
    keysInUse();
    // The tile inside the band, index 5 at -400: its row lies 646 above the grid's bottom, so the
    // tile's bottom is at 120 - 400 + 646 + 16.5 = 382.5 and its top at 672.5. Both are within 136
    // to 719.5, and the offset stays.
    const struct {
        const char* name;
        float from;
        size_t focus;
        float to;
    } cases[] = {
        // The bottom at 120 comes to 136: -662.5 - 120 + 136, truncated.
        {"second row at the edge", -662.5f, 4, -646},
        // The bottom at 36.5: -100 - 36.5 + 136 = -0.5, truncated to 0.
        {"last row below the edge", -100, 12, 0},
        {"second row inside the band", -400, 5, -400},
        // The top at 972.5 is above 629.5 + 90: one row of 323 down.
        {"second row above the view", -100, 4, -423},
        // One row down would pass the lowest offset: the lowest, truncated.
        {"first row above the view", -400, 0, -662},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is dropped before the grid is moved by hand, so the one focus change that
        // follows is the one being tested.
        FocusManager::setFocus(nullptr);
        // Without animation, so the grid stands at the start offset at once.
        grid->setContentOffset(cocos2d::Vec2(0, c.from), false);
        // The grid makes its cells for the rows in view; after the jump it needs a frame before
        // the tile to be focused can be relied on.
        pump.frames(1);
        ASSERT_NE(cell(c.focus), nullptr) << grid->getContentOffset().y;
        FocusManager::setFocus(gameTile(c.focus));
        // Long enough for the scroll to come to rest, since the offset compared is the final one.
        pump.advance(1.0);
        EXPECT_FLOAT_EQ(grid->getContentOffset().y, c.to);
    }
}

}  // namespace
