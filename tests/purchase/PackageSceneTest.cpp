// The bundle page and its purchase as a user meets them, on a pumped
// director against the scripted web API: the games as a row or a grid, the
// best discount and its badge per edition, the tiles that start a game or
// open its page, and the purchase dialog with its cards, gift button and
// the road of too little gold.
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListItemLayout.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "purchase/BuyPackageDialog.h"
#include "purchase/PackageLayer.h"
#include "purchase/PackageScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCImage.h"
#include "ui/GridView.h"

namespace {

using namespace purchase_test;

// Builds the JSON of a bundle with a chosen number of games, opens the bundle page on it and
// checks what the page, its tiles and its purchase dialog show. gamesJson() feeds packBody(), and
// open() scripts that reply before it creates the scene, then hands back the layer once the
// waiting dialog has gone; buyTerm() goes on from there to a purchase. Games get ids from 500
// upwards, so game 1 is 501, and category 2 marks the arcade game, 1 the others. Pages and dialogs
// outlast a single case, so tests that open several clear them in between.
std::string gamesJson(int count, int arcadeIndex = -1) {
    std::string games = "[";
    for (int i = 0; i < count; ++i) {
        if (i) games += ",";
        games += R"({"game_id":)" + std::to_string(500 + i) + R"(,"game_name":"游戏)" + std::to_string(i) +
                 R"(","category":)" + std::to_string(i == arcadeIndex ? 2 : 1) + "}";
    }
    return games + "]";
}

// Both terms work out at 25 percent off: gold 75 of 100 for the first, raw_gold 60 of origin_gold
// 80 for the second, whose gold of 240 stands above its origin_gold. The tests that expect 25
// depend on these numbers, and the one about too little gold on the first term's 75.
const std::string kChargepoints =
    R"([{"id":71,"chargepoint_id":71,"name":"一周","gold":75,"raw_gold":75,"origin_gold":100,"deadline_time_increase":604800},)"
    R"({"id":72,"chargepoint_id":72,"name":"一月","gold":240,"raw_gold":60,"origin_gold":80,"deadline_time_increase":2678400}])";

// The defaults give no arcade game, as no index equals -1, and allow gifts. The number of games
// decides between row and grid on the page, so a test picks it for the layout it needs.
std::string packBody(int games, int arcadeIndex = -1, int forbidGift = 0) {
    return R"({"ret":0,"msg":"","pack":{"pack_id":3,"pack_name":"经典合集","summary":"八款经典游戏一次畅玩",)"
           R"("bg_pic":"","forbid_gift":)" +
           std::to_string(forbidGift) + R"(,"games":)" + gamesJson(games, arcadeIndex) +
           R"(,"chargepoints":)" + kChargepoints + "}}";
}

class PackagePage : public PurchaseFixture {
protected:
    // The arcade test's starter captures a vector local to that test, so it has to be taken back;
    // this also runs when an assertion ended the test early.
    void TearDown() override {
        ArcadeStart::setStarter(nullptr);
        PurchaseFixture::TearDown();
    }

    // Uses EXPECT because ASSERT needs a function that returns void. A wait that times out
    // therefore marks the test as failed but still hands back the layer; null means the scene
    // could not be created.
    PackageLayer* open(const std::string& body) {
        api.answer("GameList", "game_pack", body);
        // Counted before the scene exists, as the request may leave as early as create(). A page
        // opened earlier in the same test has left its query in the list, so the wait below looks
        // for growth.
        const size_t asked = queriesOf("game_pack").size();
        PackageScene* scene = PackageScene::create(3);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        EXPECT_TRUE(pumpUntil([&] { return scene->isRunning(); }));
        EXPECT_TRUE(pumpUntil([&] { return queriesOf("game_pack").size() > asked; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return scene->getLayer();
    }

    // Opens the bundle's purchase and buys its term `index`, the server
    // answering `answer`; the dialog it opened.
    void buyTerm(PackageLayer* layer, size_t index, const std::string& answer) {
        click(layer->getBuyButton());
        pump.frames(2);
        BuyPackageDialog* dialog = shown<BuyPackageDialog>();
        // ASSERT leaves this helper and not the test that called it, so callers look at
        // HasFatalFailure() before they go on.
        ASSERT_NE(dialog, nullptr);
        api.answerOnce("money", "purchase", answer);
        // The wait below ends as soon as the request is seen. The answer may still be under way
        // when this returns, so callers wait for its effect themselves.
        const size_t before = queriesOf("purchase").size();
        dialog->purchase(dialog->getChargepoint(index));
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() == before + 1; }));
    }

    std::vector<ptc::chargepoint_entity> points(int count) {
        std::vector<ptc::chargepoint_entity> list;
        for (int i = 0; i < count; ++i) {
            ptc::chargepoint_entity p;
            p.set_id(80 + i);
            p.set_name("期限" + std::to_string(i));
            // Equal to origin_gold below, so these cards hold no discount of their own: what the
            // dialog shows has to come from the discount passed to its create().
            p.set_gold(100);
            p.set_origin_gold(100);
            p.set_deadline_time_increase(604800);
            list.push_back(p);
        }
        return list;
    }
};

// The masks that darken the bundle's picture below and on the left thin out
// to nothing where they end, so the picture shows no seam at their edges:
// the lower one towards its top, the left one towards its right.
TEST_F(PackagePage, TheMasksFadeOutWhereTheyEndOverThePicture) {
    const struct {
        const char* file;
        bool towardsTop;
    } masks[] = {{"image/package_mask_bk1.png", true}, {"image/package_mask_bk2.png", false}};
    for (const auto& mask : masks) {
        SCOPED_TRACE(mask.file);
        // Made anew for each mask; getData() points into this object, so rgba must not be used
        // beyond it.
        cocos2d::Image image;
        ASSERT_TRUE(image.initWithImageFile(cocos2d::FileUtils::getInstance()->fullPathForFilename(mask.file)));
        const int width = image.getWidth();
        const int height = image.getHeight();
        // Read as four bytes a pixel with alpha last: in a picture 10 wide, pixel (3, 2) has its
        // alpha at (2 * 10 + 3) * 4 + 3 = 95.
        const unsigned char* rgba = image.getData();
        // Rows run top down; the dark side and the side where the mask ends.
        const auto alpha = [&](int x, int y) { return static_cast<int>(rgba[(y * width + x) * 4 + 3]); };
        // Both samples lie halfway along their side, away from the corners. Alpha runs from 0 to
        // 255, so above 150 is clearly dark and below 12 hardly visible.
        const int dark = mask.towardsTop ? alpha(width / 2, height - 1) : alpha(0, height / 2);
        const int edge = mask.towardsTop ? alpha(width / 2, 0) : alpha(width - 1, height / 2);
        EXPECT_GT(dark, 150) << "dark where it covers the texts";
        EXPECT_LT(edge, 12) << "nothing left where it ends";
    }
}

TEST_F(PackagePage, UpToEightGamesMakeARowWithFillersMoreAGridOfFourColumns) {
    struct Case {
        int games;
        bool grid;
        // The row adds a filler before the games and one after them: 8 games make 10 cells, and no
        // games still make 2. The grid has no fillers, so 9 games are 9 cells.
        ssize_t cells;
    } cases[] = {{8, false, 10}, {9, true, 9}, {0, false, 2}};
    for (const Case& c : cases) {
        PackageLayer* layer = open(packBody(c.games));
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(queriesOf("game_pack").back().find("packid=3"), std::string::npos);
        EXPECT_EQ(layer->getGrid()->isVisible(), c.grid) << c.games;
        EXPECT_EQ(layer->getRow()->isVisible(), !c.grid) << c.games;
        cocos2d::extension::TableView* shownTable = c.grid ? static_cast<cocos2d::extension::TableView*>(layer->getGrid())
                                                           : layer->getRow();
        EXPECT_EQ(layer->numberOfCellsInTableView(shownTable), c.cells) << c.games;
        if (!c.grid) {
            EXPECT_EQ(layer->tableCellSizeForIndex(shownTable, 0), cocos2d::Size(85, 433));
            // Index games + 1 is the closing filler, cell 9 for eight games; it must measure the
            // same as the opening one at 0.
            EXPECT_EQ(layer->tableCellSizeForIndex(shownTable, c.games + 1), cocos2d::Size(85, 433));
        }
        EXPECT_TRUE(layer->getBuyButton()->isVisible());
        EXPECT_EQ(layer->getTitle()->getString(), "经典合集");
        // The next case opens its own page, so this one leaves the stack first; layer must not be
        // used after this.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(PackagePage, TheBestDiscountShowsItsBadgePerEdition) {
    PackageLayer* layer = open(packBody(3));
    // 25 off leaves 75 of 100, which is written here as 7.5, a price in tenths. The purchase
    // dialog's test has a channel that shows the plain percentage instead.
    EXPECT_EQ(layer->getDiscount(), 25);
    EXPECT_TRUE(layer->getDiscountBadge()->isVisible());
    EXPECT_EQ(layer->getDiscountText()->getString(), Utils::formatLocalized("game_discount_lab", 7.5));
    EXPECT_FLOAT_EQ(layer->getDiscountBadge()->getPositionY(), layer->getBuyButton()->getPositionY() - 90);
}

TEST_F(PackagePage, ARefusalShowsItsMessageAndLeavesThePageEmpty) {
    PackageLayer* layer = open(R"({"ret":5,"msg":"礼包已下架"})");
    EXPECT_TRUE(pumpUntil([&] { return toasts().size() == 1; }));
    EXPECT_EQ(toasts().front(), "礼包已下架") << "shown once: the request itself shows nothing";
    // A bundle with zero games still shows the row with its two fillers; a refused one shows
    // neither table.
    EXPECT_FALSE(layer->getBuyButton()->isVisible());
    EXPECT_FALSE(layer->getGrid()->isVisible());
    EXPECT_FALSE(layer->getRow()->isVisible());
}

TEST_F(PackagePage, AnArcadeTileStartsTheGameAnyOtherOpensItsPage) {
    std::vector<GLS::StartGameParam> starts;
    ArcadeStart::setStarter([&](const GLS::StartGameParam& param) { starts.push_back(param); });
    PackageLayer* layer = open(packBody(3, 1));
    // Cell 2 holds game 1, because cell 0 is the opening filler. The tile hangs below the cell's
    // container, and both are found by their tags.
    auto* arcade = dynamic_cast<GameListItemLayout*>(
        layer->getRow()->cellAtIndex(2)->getChildByTag(PackageLayer::kContainerTag)->getChildByTag(PackageLayer::kTileTag));
    ASSERT_NE(arcade, nullptr);
    EXPECT_EQ(arcade->getGameId(), 501);
    click(arcade);
    pump.frames(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].serverId, 5);
    EXPECT_EQ(starts[0].gameId, 501);
    EXPECT_EQ(static_cast<int>(starts[0].gameMode), 4);
    EXPECT_EQ(static_cast<int>(starts[0].gamePayment), 1);
    EXPECT_EQ(starts[0].saveId, -1);
    EXPECT_FALSE(starts[0].extraFlag);
    EXPECT_EQ(dynamic_cast<PackageScene*>(runningPage())->getLayer(), layer) << "no detail page on the way";

    // Game 0 has category 1, so this must lead to the detail page and leave the starter's count at
    // one.
    PackageLayer::openGame(layer->getPack().games().at(0));
    EXPECT_TRUE(pumpUntil([&] { return dynamic_cast<GameDetailScene*>(runningPage()) != nullptr; }));
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(PackagePage, ThePurchaseDialogLaysOutItsCardsDiscountAndGift) {
    struct Case {
        int cards;
        int discount;
        bool gift;
        std::string channel;
        // The expected badge text: 15 off reads 8.5 without a channel and 85 on the second case's.
        // It is empty for a discount of 0, where the badge is hidden and the text goes unchecked.
        std::string line;
    } cases[] = {
        {1, 15, true, "", Utils::formatLocalized("game_discount_lab", 8.5)},
        {4, 15, false, "saltero", Utils::formatLocalized("game_discount_lab", 85)},
        {2, 0, true, "", ""},
    };
    for (const Case& c : cases) {
        useChannel(c.channel);
        BuyPackageDialog* dialog = BuyPackageDialog::create(root, points(c.cards), c.discount, c.gift);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        pump.frames(2);
        // Each card takes 353, so four make 1412, while the position below stays at 573.5 whatever
        // the width.
        EXPECT_FLOAT_EQ(dialog->getCardList()->getContentSize().width, 353.0f * static_cast<float>(c.cards));
        EXPECT_FLOAT_EQ(dialog->getCardList()->getPositionX(), 573.5f) << "centred on the panel";
        EXPECT_EQ(dialog->getCardList()->getItems().size(), static_cast<size_t>(c.cards));
        EXPECT_EQ(dialog->getGiftButton()->isVisible(), c.gift);
        EXPECT_EQ(dialog->getFirstTip()->isVisible(), c.discount != 0);
        EXPECT_EQ(dialog->getDiscountBadge()->isVisible(), c.discount != 0);
        EXPECT_EQ(dialog->getSecondTip()->isVisible(), c.discount != 0);
        if (c.discount != 0) {
            EXPECT_EQ(dialog->getDiscountText()->getString(), c.line);
        }
        closeEveryDialog();
    }
}

TEST_F(PackagePage, TooLittleGoldClosesTheDialogAndLeadsToARechargePerChannel) {
    struct Case {
        std::string channel;
        bool recharge;  // a recharge page, else the not-enough-money dialog
    } cases[] = {{"", false}, {"saltero", true}};
    // 40 against the first term's 75 leaves 35 missing, the number the message has to name. The
    // refusal carries no account, so the second case still starts from 40.
    MyUser::setGold(40);
    for (const Case& c : cases) {
        useChannel(c.channel);
        buyTerm(open(packBody(2)), 0, R"({"ret":-108,"msg":"金币不足"})");
        if (HasFatalFailure()) return;
        // Waits for both, as the dialog's closing and the message's opening need not fall in the
        // same frame.
        ASSERT_TRUE(pumpUntil([&] { return shown<BuyPackageDialog>() == nullptr && messages().size() == 1; }));
        EXPECT_EQ(webapi_test::messageOf(messages().back()), Utils::formatLocalized("buyvip_blance_tips", 35));
        DialogMessage* message = messages().back();
        // The message can stand before the purchase's waiting dialog is gone,
        // which takes the touches until then.
        ASSERT_TRUE(pumpUntilNoWaiting());
        click(message->getButton(1));
        if (c.recharge) {
            EXPECT_TRUE(pumpUntil([&] { return dynamic_cast<RechargeScene*>(runningPage()) != nullptr; }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return shown<GameNoEnoughMoneyDialog>() != nullptr; }));
            GameNoEnoughMoneyDialog* noMoney = shown<GameNoEnoughMoneyDialog>();
            EXPECT_EQ(noMoney->getChargepoint().gold(), 75);
            // The bundle's JSON gives its terms no user_coupon_id; -1 is one of the values for
            // which a purchase request names no coupon.
            EXPECT_EQ(noMoney->getChargepoint().user_coupon_id(), -1);
        }
        // Clears the ground for the next case, whose wait for exactly one message would fail with
        // this one left over.
        closeEveryDialog();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(PackagePage, AMembersOnlyAnswerStaysOverTheSceneWhenTheDialogCloses) {
    buyTerm(open(packBody(2)), 1, R"({"ret":100000003,"msg":"会员专享"})");
    if (HasFatalFailure()) return;
    // The message must outlive the dialog whose purchase caused it, so the wait asks for the
    // dialog gone and the message still shown.
    ASSERT_TRUE(pumpUntil([&] { return shown<BuyPackageDialog>() == nullptr && messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(messages().back()), "会员专享");
}

}  // namespace

namespace {

using namespace purchase_test;

// Adds nothing to PackagePage but a suite name of its own. Unnamed namespaces reopened in one
// source file are the same namespace, so the blocks further down can use this class and gridTile()
// too.
class PackageGrid : public PackagePage {};

// The grid has no fillers, so the index is the game's own, and with four columns row r starts at 4
// * r. Null comes back when the grid has no cell for the index at the moment.
GameListItemLayout* gridTile(PackageLayer* layer, int index) {
    cocos2d::extension::TableViewCell* cell = layer->getGrid()->cellAtIndex(index);
    if (!cell) return nullptr;
    return dynamic_cast<GameListItemLayout*>(
        cell->getChildByTag(PackageLayer::kContainerTag)->getChildByTag(PackageLayer::kTileTag));
}

TEST_F(PackageGrid, TheSecondRowTakesTheSummarysPlaceAndTheFirstGivesItBack) {
    PackageLayer* layer = open(packBody(9, -1, 1));
    ASSERT_TRUE(layer->getGrid()->isVisible());
    EXPECT_FALSE(layer->isExpanded()) << "the grid starts collapsed";
    // Taken while the page is collapsed; the raised position and the return are both measured from
    // it.
    const float home = layer->getBuyButton()->getPositionY();
    keysInUse();
    GameListItemLayout* second = gridTile(layer, 4);
    ASSERT_NE(second, nullptr);
    FocusManager::setFocus(second);
    // Gives the fade and the button's move time to finish; read sooner, the opacity could lie
    // between 255 and 0.
    pump.advance(0.3);
    EXPECT_TRUE(layer->isExpanded());
    EXPECT_EQ(layer->getSummary()->getOpacity(), 0) << "the summary faded out";
    EXPECT_FLOAT_EQ(layer->getBuyButton()->getPositionY(), home + layer->getSummary()->getContentSize().height);
    FocusManager::setFocus(gridTile(layer, 0));
    pump.advance(0.3);
    EXPECT_FALSE(layer->isExpanded());
    EXPECT_EQ(layer->getSummary()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(layer->getBuyButton()->getPositionY(), home);

    // A bundle that forbids gifts offers none in its purchase.
    click(layer->getBuyButton());
    pump.frames(2);
    ASSERT_NE(shown<BuyPackageDialog>(), nullptr);
    EXPECT_FALSE(shown<BuyPackageDialog>()->getGiftButton()->isVisible());
    EXPECT_EQ(shown<BuyPackageDialog>()->getDiscount(), 25);
}

}  // namespace

namespace {

// The keys go down the grid to its last row, also a row the view does not
// show yet, and the row taking the focus comes into the view.
TEST_F(PackageGrid, TheKeysReachTheLastRowBelowTheView) {
    PackageLayer* layer = open(packBody(9));
    ASSERT_TRUE(layer->getGrid()->isVisible());
    keysInUse();
    FocusManager::setFocus(gridTile(layer, 0));
    pump.advance(0.3);
    // Nine games fill rows of 4, 4 and 1, so the two steps down land on tiles 4 and 8.
    for (int row = 1; row <= 2; ++row) {
        release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.advance(0.5);
        // Looked up after the key and the scrolling, since the row's cell may not exist before
        // them.
        GameListItemLayout* tile = gridTile(layer, row * 4);
        ASSERT_NE(tile, nullptr) << "row " << row << " is built";
        ASSERT_EQ(FocusManager::getFocusedWidget(), tile) << "row " << row;
        const WorldFrame frame = NodeUtils::getWorldFrame(tile);
        EXPECT_GE(frame.bottom, 120) << "row " << row << " stands in the view";
    }
    // The last row's cell ends at the view's bottom: the grid goes no
    // further than its end.
    EXPECT_FLOAT_EQ(layer->getGrid()->getContentOffset().y, layer->getGrid()->maxContainerOffset().y);
    // From the last row Up goes back a row.
    release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    pump.advance(0.5);
    EXPECT_EQ(FocusManager::getFocusedWidget(), gridTile(layer, 4));
}

// Focus on the first row collapses the page in the summary test; a tap on a container in that same
// row has to leave it expanded.
TEST_F(PackageGrid, ATapOnATileAtTheTopOfTheListEndsExpanded) {
    PackageLayer* layer = open(packBody(9));
    ASSERT_TRUE(layer->getGrid()->isVisible());
    auto* container = dynamic_cast<cocos2d::ui::Widget*>(
        layer->getGrid()->cellAtIndex(1)->getChildByTag(PackageLayer::kContainerTag));
    ASSERT_NE(container, nullptr);
    const WorldFrame frame = NodeUtils::getWorldFrame(container);
    // Beside the tile, on its container: the tile itself would open the game.
    const cocos2d::Vec2 at(frame.left + 6, frame.bottom + 6);
    // Press and release at one point make a tap and no drag, with a frame between them so that the
    // press is handled first.
    cocos2d::InputInjector::getInstance()->touchBegan(0, at);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, at);
    pump.frames(2);
    EXPECT_TRUE(layer->isExpanded());
    EXPECT_EQ(layer->getSummary()->getOpacity(), 0) << "the summary is transparent";
    EXPECT_TRUE(container->getName().empty()) << "no pull runs any more";
}

}  // namespace
