// The buy-game page as a user meets it, on a pumped director against the
// scripted web API: its tabs by kind of payment and their focus rules, the
// header badge, back from a row and from the tabs, the reload after a
// purchase and the balances; the rows, panels and packages it shows; and
// every road a purchase answer leads on to.
#include <algorithm>
#include <string>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "PurchaseTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "purchase/BuyGameRecommendListItem.h"
#include "purchase/BuyGameScene.h"
#include "purchase/BuyGameSceneChargepointItem.h"
#include "purchase/BuyGameSceneInfoLayout.h"
#include "purchase/BuyVipScene.h"
#include "recharge/MyPointCardManagerScene.h"
#include "ui/BigDialogMessage.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;
using cocos2d::EventKeyboard;

// Passed to padStroke as the pad's back button; BackFromARow sends it twice, once to leave the row
// and once to leave the page.
constexpr int kKeyB = 1005;
// Title colour of the tab whose panel is shown; kOther is that of the remaining tabs. The tests
// compare them with the buttons' title colours.
const cocos2d::Color3B kSelected(35, 175, 55);
const cocos2d::Color3B kOther(153, 153, 153);

// Builds a record the way a server answer would, by parsing JSON and calling decode. A parse error
// is only an EXPECT, so the test is marked failed but decode still runs on whatever value the
// reader left.
template <class Record>
Record decoded(const std::string& json) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(json, value)) << json;
    Record record;
    record.decode(value);
    return record;
}

// A game of id 42 with these price points and point cards.
std::string gameJson(const std::string& chargepoints, const std::string& pointCards = "[]", int vip = 0,
                     int svip = 0, int forbidGift = 0) {
    // Both lists are spliced in as raw text, so they must be complete JSON arrays; "[]" stands for
    // none. The name is never escaped because it is fixed here.
    return R"({"game_id":42,"game_name":"星际赛车","action":3,"vip_level":)" + std::to_string(vip) +
           R"(,"svip_level":)" + std::to_string(svip) + R"(,"forbid_gift":)" + std::to_string(forbidGift) +
           R"(,"chargepoints":)" + chargepoints + R"(,"point_card":)" + pointCards + "}";
}

// Both entries cost gold but the second has coin 0, so the gold panel gets two rows and the coin
// panel one. The terms are in seconds: 604800 is 7 days and 2592000 is 30 days.
const std::string kGoldAndCoin =
    R"([{"id":1,"name":"七天","show_name":"七天畅玩","gold":80,"origin_gold":80,"coin":800,"origin_coin":800,)"
    R"("deadline_time_increase":604800},)"
    R"({"id":2,"name":"三十天","show_name":"三十天畅玩","gold":200,"origin_gold":200,"coin":0,"origin_coin":0,)"
    R"("deadline_time_increase":2592000}])";
// Coin 0 means no coin tab, which makes the point card tab, when there is one, the second.
const std::string kGoldOnly = R"([{"id":1,"name":"七天","show_name":"七天畅玩","gold":80,"origin_gold":80,"coin":0}])";
// Goes into point_card, not chargepoints. It has no deadline_time_increase, which the point card
// test relies on for its time label.
const std::string kCards = R"([{"id":9,"name":"月卡","show_name":"点卡","gold":30,"origin_gold":30}])";

// Drives a real page from creation through purchase. Each helper waits for the request it causes
// before returning, so tests can look at queries, dialogs and labels straight afterwards.
class BuyGamePage : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before api is used.
        if (HasFatalFailure()) return;
        // An empty recommendation lets every page open without packages. A test that wants another
        // answer replaces it before calling open, because the page asks for it while opening.
        api.answer("GameList", "recommend", R"({"ret":0,"msg":"","label":"推荐礼包","data":[]})");
    }

    // Pushes the page and returns once it is running, its recommendation has been asked for and no
    // waiting is left. The waits are EXPECTs, since a fatal assertion cannot be used in a function
    // that returns a value.
    BuyGameScene* open(const std::string& game) {
        BuyGameScene* scene = BuyGameScene::create(decoded<ptc::gameinfo_entity>(game));
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        // Queries pile up over a test that opens several pages, so the wait below is for one more
        // than before the push, not for the first.
        const size_t asked = queriesOf("recommend").size();
        cocos2d::Director::getInstance()->pushScene(scene);
        EXPECT_TRUE(pumpUntil([&] { return scene->isRunning(); }));
        EXPECT_TRUE(pumpUntil([&] { return queriesOf("recommend").size() > asked; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return scene;
    }

    // The tab is a position on the page, not a payment kind: with gold and cards only, tab 1 is
    // the point card panel. A missing tab or row throws from at().
    BuyGameSceneChargepointItem* rowOf(BuyGameScene* scene, size_t tab, size_t row) {
        return scene->getLayouts().at(tab)->getRows().at(row);
    }

    // The last box in the list, or null when none is shown; press turns that null into a test
    // failure.
    DialogMessage* lastMessage() {
        std::vector<DialogMessage*> shown = messages();
        return shown.empty() ? nullptr : shown.back();
    }

    // Presses the titled button of the message box.
    void press(DialogMessage* box, const std::string& titleKey) {
        // A fatal failure here leaves press but not its caller, so the test goes on and its own
        // waits report what did not happen.
        ASSERT_NE(box, nullptr);
        // Buttons are found by their localized title, not by index, so the order of buttons in a
        // box does not matter here.
        const std::string title = Utils::getString(titleKey);
        for (size_t i = 0; i < box->getButtonCount(); ++i) {
            if (box->getButton(static_cast<int>(i))->getTitleText() == title) {
                click(box->getButton(static_cast<int>(i)));
                pump.frames(2);
                return;
            }
        }
        ADD_FAILURE() << "no button " << titleKey;
    }

    // Buys the row through its confirmation, the server answering `answer`.
    void buy(BuyGameSceneChargepointItem* row, const std::string& answer) {
        // The answer is queued before the click, so that it is ready when the confirmation sends
        // the request.
        api.answerOnce("money", "purchase", answer);
        // A test may buy several times, so the wait below looks for growth from this count.
        const size_t asked = queriesOf("purchase").size();
        click(row->getBuyButton());
        pump.frames(2);
        // The click on the row only opens the confirmation; the request goes out once this button
        // is pressed.
        press(lastMessage(), "test_skin_buy_confirm");
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > asked; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Gives what follows the answer, such as the next dialog or a closing one, a few frames to
        // appear before the caller looks.
        pump.frames(3);
    }
};

// Each case gives the price lists and the tabs expected from them. The kinds are 0 for gold, 2 for
// coin and 1 for point cards, so a page with all three reads 0, 2, 1 although the tabs stand at
// positions 0, 1, 2.
TEST_F(BuyGamePage, TabsFollowTheKindsOfPriceInTheOrderGoldCoinPointCard) {
    struct Case {
        std::string chargepoints;
        std::string cards;
        std::vector<std::string> titles;
        std::vector<int> kinds;
    } cases[] = {
        {kGoldOnly, "[]", {"buy_with_gold_lab"}, {0}},
        {kGoldAndCoin, kCards, {"buy_with_gold_lab", "buy_with_coin_lab", "buy_with_cardpoint_lab"}, {0, 2, 1}},
        {R"([{"id":3,"gold":0,"coin":300}])", kCards, {"buy_with_coin_lab", "buy_with_cardpoint_lab"}, {2, 1}},
        {"[]", "[]", {}, {}},
    };
    // The pages are opened one after another in the same test, which is why each pass ends by
    // popping its own.
    for (const Case& c : cases) {
        BuyGameScene* scene = open(gameJson(c.chargepoints, c.cards));
        ASSERT_NE(scene, nullptr);
        std::vector<std::string> titles;
        for (const std::string& key : c.titles) titles.push_back(Utils::getString(key));
        EXPECT_EQ(scene->getTabTitles(), titles);
        ASSERT_EQ(scene->getLayouts().size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(scene->getLayouts()[i]->getType(), c.kinds[i]);
            EXPECT_EQ(scene->getLayouts()[i]->isVisible(), i == 0) << "only the first panel shows";
            // A point card panel is filled from the cards, so its size is not compared with the
            // game's charge points.
            if (c.kinds[i] != 1) {
                // Zero-priced entries are still in the panel's list. With kGoldAndCoin the coin
                // panel holds two charge points but shows one row.
                EXPECT_EQ(scene->getLayouts()[i]->getChargepoints().size(), scene->getGame().chargepoints().size())
                    << "gold and coin panels get the whole list";
            }
        }
        // The last case has no tabs, so there is no first button to look at.
        if (!c.titles.empty()) {
            EXPECT_EQ(scene->tabButton(0)->getTitleColor(), kSelected);
        }
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// Without a badge the name stands at x 506. With one it starts at the badge's width plus 518,
// which is 12 further right than the width alone would move it.
TEST_F(BuyGamePage, TheBadgeFollowsTheGamesMembershipAndMovesTheName) {
    BuyGameScene* plain = open(gameJson(kGoldOnly, "[]", 0, 0));
    EXPECT_EQ(plain->getBadge(), nullptr);
    EXPECT_FLOAT_EQ(plain->getGameName()->getPositionX(), 506);
    cocos2d::Director::getInstance()->popScene();
    // Lets the popped page go before the next one is pushed.
    pump.frames(2);

    BuyGameScene* vip = open(gameJson(kGoldOnly, "[]", 2, 0));
    ASSERT_NE(vip->getBadge(), nullptr);
    EXPECT_EQ(vip->getBadge()->getFileName(), "vip_icon.png");
    EXPECT_FLOAT_EQ(vip->getGameName()->getPositionX(), vip->getBadge()->getContentSize().width + 518);
}

// Two quick moves down take the focus from tab 0 past tab 1 to tab 2. After 0.5 s on tab 2 the
// panel is still the first; after 1.0 s it has switched. The delay therefore lies between those
// two and counts the rest on one tab, not the time since the first move.
TEST_F(BuyGamePage, AFocusRestingOnATabSwitchesQuickMovesDoNot) {
    BuyGameScene* scene = open(gameJson(kGoldAndCoin, kCards));
    keysInUse();
    FocusManager::setFocus(scene->tabButton(0));
    pump.frames(1);
    release(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    // Shorter than the delay, so tab 1 is passed over without its panel being shown.
    pump.advance(0.3);
    release(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    pump.advance(0.5);
    EXPECT_EQ(scene->getCurrentTab(), 0) << "the focus rested nowhere for 0.8 s";
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->tabButton(2));
    // Brings the rest on tab 2 to 1.0 s, which is past the delay.
    pump.advance(0.5);
    EXPECT_EQ(scene->getCurrentTab(), 2);
    EXPECT_TRUE(scene->getLayouts()[2]->isVisible());
    EXPECT_FALSE(scene->getLayouts()[0]->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->tabButton(2)) << "the focus stays on the tabs";
    EXPECT_EQ(scene->tabButton(2)->getTitleColor(), kSelected);
    EXPECT_EQ(scene->tabButton(0)->getTitleColor(), kOther);
    EXPECT_EQ(scene->tabButton(1)->getTitleColor(), kOther);
}

// Back has two steps: from a row it moves the focus to the tab of the shown panel, and from the
// tabs it leaves the page.
TEST_F(BuyGamePage, BackFromARowReturnsToTheTabsAndASecondBackLeaves) {
    BuyGameScene* scene = open(gameJson(kGoldAndCoin));
    keysInUse();
    click(scene->tabButton(1));
    pump.frames(2);
    EXPECT_EQ(scene->getCurrentTab(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), rowOf(scene, 1, 0)->getBuyButton()) << "a click moves into the panel";
    // A row the pad reached (not the click) goes back to its tab first.
    keysInUse();
    FocusManager::setFocus(rowOf(scene, 1, 0)->getBuyButton());
    padStroke(kKeyB);
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->tabButton(1));
    // The first back must not have left the page; the focus alone has moved.
    EXPECT_EQ(runningPage(), scene);
    padStroke(kKeyB);
    // Leaving takes some frames, so the previous page is waited for rather than expected at once.
    EXPECT_TRUE(pumpUntil([&] { return runningPage() == root; }));
}

// No switch is needed as tab 0 is already shown, yet the click still has to carry the focus to the
// first row's buy button.
TEST_F(BuyGamePage, ClickingTheShownTabOnlyMovesIntoItsPanel) {
    BuyGameScene* scene = open(gameJson(kGoldAndCoin));
    click(scene->tabButton(0));
    pump.frames(2);
    EXPECT_EQ(scene->getCurrentTab(), 0);
    EXPECT_EQ(FocusManager::getFocusedWidget(), rowOf(scene, 0, 0)->getBuyButton());
}

TEST_F(BuyGamePage, AReloadAfterACoinPurchaseRefillsTheGoldPanelOnly) {
    BuyGameScene* scene = open(gameJson(kGoldAndCoin));
    // Same ids and order as kGoldAndCoin but new show names, which makes a refilled row
    // recognisable by its label.
    const std::string newPrices =
        R"([{"id":1,"name":"七天","show_name":"七天特惠","gold":60,"origin_gold":80,"coin":800,"origin_coin":800},)"
        R"({"id":2,"name":"三十天","show_name":"三十天特惠","gold":150,"origin_gold":200,"coin":0}])";
    // Set before the purchase, because the page asks for the game again once the purchase has
    // succeeded.
    api.answer("GameList", "game_info_with_point", R"({"ret":0,"msg":"","game":)" + gameJson(newPrices) + "}");
    click(scene->tabButton(1));
    pump.frames(2);
    // Tab 1 is the coin panel, and its one row is the first charge point, the second having no
    // coin price.
    buy(rowOf(scene, 1, 0), R"({"ret":0,"msg":"ok","content":{"account_point_card":0}})");
    ASSERT_TRUE(pumpUntil([&] { return !queriesOf("game_info_with_point").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_NE(queriesOf("purchase").front().find("money=coin"), std::string::npos);
    EXPECT_NE(queriesOf("game_info_with_point").front().find("gameid=42"), std::string::npos);
    // Both gold rows take the new names, although the purchase was made in the coin panel.
    EXPECT_EQ(rowOf(scene, 0, 0)->getNameLabel()->getString(), "七天特惠");
    EXPECT_EQ(rowOf(scene, 0, 1)->getNameLabel()->getString(), "三十天特惠");
    EXPECT_EQ(rowOf(scene, 1, 0)->getNameLabel()->getString(), "七天畅玩") << "the coin panel keeps its rows";
}

// Changes the user's data directly and sends the event by hand, so the page's listener is tested
// without any server answer.
TEST_F(BuyGamePage, ANewGoldBalanceRecentresItsRow) {
    BuyGameScene* scene = open(gameJson(kGoldOnly));
    const std::string account = scene->getAccountLabel()->getString();
    MyUser::setGold(1234567);
    // The account id changes along with the gold, so the last check shows that the event leaves
    // the account text alone.
    MyUser::setAccountId(99);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("UPDATE_USERINFO_ACTION");
    cocos2d::ui::Text* gold = scene->getGoldLabel();
    EXPECT_EQ(gold->getString(), Utils::formatLocalized("goldblance_less_lab", 1234567));
    // Text, a gap of 5 and the icon are centred together in a width of 460. The sum is cut to an
    // int and then halved as an int: a width of 201 gives 259 / 2 = 129, not 129.5, so the
    // expectation must use the same arithmetic.
    const int width = static_cast<int>(gold->getContentSize().width + scene->getGoldIcon()->getContentSize().width + 5);
    EXPECT_FLOAT_EQ(gold->getPositionX(), static_cast<float>((460 - width) / 2));
    EXPECT_FLOAT_EQ(gold->getPositionY(), 170);
    EXPECT_FLOAT_EQ(scene->getGoldIcon()->getPositionX(), gold->getPositionX() + gold->getContentSize().width + 5);
    EXPECT_EQ(scene->getAccountLabel()->getString(), account) << "the account text is set once";
}

// The answer lowers both balances, gold from 300 to 220 and coin from 5000 to 4200. A gold
// purchase of 80 would not touch the coins by itself, so the coin label can only be right if it
// was taken from the answer's account.
TEST_F(BuyGamePage, APurchaseOnThePageShowsTheBalancesItsAnswerLeaves) {
    MyUser::setGold(300);
    MyUser::setCoin(5000);
    BuyGameScene* scene = open(gameJson(kGoldAndCoin));
    // Pins the starting text, so that the later wait proves a change.
    ASSERT_EQ(scene->getGoldLabel()->getString(), Utils::formatLocalized("goldblance_less_lab", 300));
    // The answer's account alone tells of the new balance: no lobby push follows it.
    buy(rowOf(scene, 0, 0), R"({"ret":0,"msg":"购买成功","account":{"gold":220,"coin":4200},)"
                            R"("content":{"account_point_card":0}})");
    EXPECT_TRUE(pumpUntil([&] {
        return scene->getGoldLabel()->getString() == Utils::formatLocalized("goldblance_less_lab", 220);
    })) << scene->getGoldLabel()->getString();
    EXPECT_EQ(scene->getCoinLabel()->getString(), Utils::formatLocalized("coinblance_less_lab", 4200));
}

// A has a reduced price and a term, B neither. less_gold 60 wins over gold 80 as the price to pay,
// with origin_gold 100 beside it struck through; B's gold equals its origin_gold, so no old price
// is shown.
TEST_F(BuyGamePage, RowsShowTermPriceAndDiscount) {
    const std::string points =
        R"([{"id":1,"show_name":"A","gold":80,"origin_gold":100,"less_gold":60,"coin":0,"deadline_time_increase":2591999},)"
        R"({"id":2,"show_name":"B","gold":90,"origin_gold":90,"show_name_end":"（永久）","coin":0}])";
    BuyGameScene* scene = open(gameJson(points));
    BuyGameSceneChargepointItem* first = rowOf(scene, 0, 0);
    // Days are whole ones: 2591999 / 86400 is just under 30 and is cut to 29.
    EXPECT_EQ(first->getTimeLabel()->getString(), Utils::formatLocalized("buygamescen_buygame_time_lab", 29));
    EXPECT_FLOAT_EQ(first->getTimeLabel()->getPositionX(), 42 + first->getNameLabel()->getContentSize().width);
    EXPECT_EQ(piecesOf(first->getPriceBox()->getChildByName("price")),
              (std::vector<std::string>{Utils::getString("savemarket_now_lab"), "60", "[picture]"}));
    auto* origin = dynamic_cast<cocos2d::ui::Text*>(first->getPriceBox()->getChildByName("origin"));
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->getString(), Utils::formatLocalized("buypackage_orgin_lab", 100));
    ASSERT_NE(first->getPriceBox()->getChildByName("strike"), nullptr);
    // A show_name_end takes the place of the term text.
    EXPECT_EQ(rowOf(scene, 0, 1)->getTimeLabel()->getString(), "（永久）");
    EXPECT_EQ(rowOf(scene, 0, 1)->getPriceBox()->getChildByName("origin"), nullptr);

    // A coin row whose gold is reduced but whose coins are not shows none.
    BuyGameSceneChargepointItem* coinRow = BuyGameSceneChargepointItem::create();
    coinRow->setChargepoint(decoded<ptc::chargepoint_entity>(
                                R"({"gold":80,"origin_gold":100,"coin":500,"origin_coin":500})"),
                            2);
    EXPECT_EQ(coinRow->getPriceBox()->getChildByName("origin"), nullptr);
    // Piece 0 is the label, so the amount is piece 1, as in the gold row above.
    EXPECT_EQ(piecesOf(coinRow->getPriceBox()->getChildByName("price"))[1], "500");
}

// Builds panels directly on the root page. Of four entries the gold prices are 80, 0, 50 and 0, so
// rows are made for A and C, and the zero-priced ones leave no gap.
TEST_F(BuyGamePage, PanelsPackTheirRowsAndHoldThePackagesTwoToARow) {
    const auto points = decoded<ptc::gameinfo_entity>(gameJson(
        R"([{"id":1,"show_name":"A","gold":80},{"id":2,"show_name":"Z","gold":0},{"id":3,"show_name":"C","gold":50},)"
        R"({"id":4,"show_name":"D","gold":0}])")).chargepoints();
    BuyGameSceneInfoLayout* panel = BuyGameSceneInfoLayout::create(points, 0, true);
    root->addChild(panel);
    ASSERT_EQ(panel->getRows().size(), 2u);
    // Rows are 118 high and placed from the bottom: of two, the first stands at 118 and the last
    // at 0.
    EXPECT_FLOAT_EQ(panel->getRows()[0]->getPositionY(), 118);
    EXPECT_FLOAT_EQ(panel->getRows()[1]->getPositionY(), 0);
    // C is the last row but not the last entry, since D follows it in the list, so C keeps its
    // separator.
    EXPECT_TRUE(panel->getRows()[1]->getSeparator()->isVisible()) << "the list's last entry was a skipped one";
    ASSERT_NE(panel->getGiftButton(), nullptr);
    EXPECT_EQ(panel->getGiftButton()->getTitleText(), Utils::getString("gift_to_friend_lab"))
        << "the gift button's picture is a bare plate: its words are the title";
    EXPECT_EQ(panel->getDefaultFocus(), panel->getRows()[0]->getBuyButton());

    // A refill hands the entries in order to the rows there are, zero prices too.
    panel->refill(points, 0, true);
    EXPECT_EQ(panel->getRows()[1]->getNameLabel()->getString(), "Z");

    // Three packages make a title row and two rows, the second with one tile.
    const size_t before = panel->getList()->getItems().size();
    const auto packages = decoded<ptc::gameinfo_entity>(gameJson(
        R"([{"id":7,"name":"P1","gold":75,"origin_gold":100},{"id":8,"name":"P2","gold":5,"origin_gold":5},)"
        R"({"id":9,"name":"P3","gold":1,"origin_gold":8}])")).chargepoints();
    panel->setRecommendList("推荐礼包", packages);
    const auto& items = panel->getList()->getItems();
    ASSERT_EQ(items.size(), before + 4);  // title, two rows, spacer
    auto tilesOf = [](cocos2d::Node* row) { return webapi_test::childrenOf<BuyGameRecommendListItem>(row); };
    ASSERT_EQ(tilesOf(items.at(before + 1)).size(), 2u);
    ASSERT_EQ(tilesOf(items.at(before + 2)).size(), 1u);
    // A lone tile in the last row takes the first column's place.
    EXPECT_EQ(tilesOf(items.at(before + 2))[0]->getPosition(), cocos2d::Vec2(33, 20));
    BuyGameRecommendListItem* reduced = tilesOf(items.at(before + 1))[0];
    EXPECT_TRUE(reduced->getDiscountBadge()->isVisible());
    // Gold 75 of 100 is 25 percent off. P2 costs its original 5, so its badge stays hidden.
    EXPECT_EQ(reduced->getDiscountText()->getString(), "-25%");
    EXPECT_FALSE(tilesOf(items.at(before + 1))[1]->getDiscountBadge()->isVisible());
    // 1 of 8 is 87.5 percent off, and the fraction is dropped rather than rounded up to 88.
    EXPECT_EQ(tilesOf(items.at(before + 2))[0]->getDiscountText()->getString(), "-87%");

    // A coin panel keeps its rows on a refill; a panel without prices has no focus.
    BuyGameSceneInfoLayout* coins = BuyGameSceneInfoLayout::create(points, 2, true);
    // None of the points has a coin price, so there are no rows, and no gift button either
    // although the gift flag is true.
    EXPECT_TRUE(coins->getRows().empty());
    EXPECT_EQ(coins->getGiftButton(), nullptr);
    root->addChild(coins);
    // Puts the focus into the other panel, so that the check after focusDefault shows it being
    // cleared by a panel without rows, not merely left unset.
    FocusManager::setFocus(panel->getRows()[0]->getBuyButton());
    coins->focusDefault();
    EXPECT_EQ(FocusManager::getFocusedWidget(), nullptr);
    const size_t coinItems = coins->getList()->getItems().size();
    // An empty package list adds no title row.
    coins->setRecommendList("", {});
    EXPECT_EQ(coins->getList()->getItems().size(), coinItems + 1) << "only the spacer";
    // The same gold points without the gift flag leave a single item in the list.
    BuyGameSceneInfoLayout* noGift = BuyGameSceneInfoLayout::create(points, 0, false);
    EXPECT_EQ(noGift->getList()->getItems().size(), 1u) << "no footer at all";
}

// The steps of buy are written out here because the confirmation's text has to be read before it
// is pressed.
TEST_F(BuyGamePage, AConfirmedCouponPurchaseNamesTheCouponAndSendsIt) {
    const std::string points =
        R"([{"id":5,"name":"七天","show_name":"七天","gold":80,"origin_gold":100,"less_gold":60,"buy_way":"coupon",)"
        R"("coupon":[{"title":"满减券","gold":60,"user_coupon_id":77,"rmb":600}]}])";
    BuyGameScene* scene = open(gameJson(points));
    BuyGameSceneChargepointItem* row = rowOf(scene, 0, 0);
    EXPECT_TRUE(row->getCouponMark()->isVisible());
    EXPECT_TRUE(row->getCouponButton()->isVisible());
    click(row->getBuyButton());
    pump.frames(2);
    // The price named is the reduced 60, not gold 80, and the coupon's title follows after a
    // comma.
    EXPECT_EQ(webapi_test::messageOf(lastMessage()),
              Utils::formatLocalized("buygame_scene_dialog_title", std::string("七天"), 60) + ",满减券");
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"ok"})");
    press(lastMessage(), "test_skin_buy_confirm");
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() == 1; }));
    // The id comes from the charge point's coupon entry, user_coupon_id 77.
    EXPECT_NE(queriesOf("purchase").front().find("user_coupon_id=77"), std::string::npos);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); })) << "the confirmation closes after the answer";
}

// The same refusal, ret -108, is answered twice to the same row: first on the normal channel, then
// on a partner one, where it leads through two dialogs to a gold purchase.
TEST_F(BuyGamePage, TooLittleCoinsShowNothingOnANormalChannelAndOfferGoldOnAPartnerOne) {
    const std::string points = R"([{"id":6,"name":"七天","gold":80,"less_gold":0,"coin":800,"origin_coin":800}])";
    const std::string shortOfMoney = R"({"ret":-108,"msg":"Z币不足"})";
    BuyGameScene* scene = open(gameJson(points));
    click(scene->tabButton(1));
    pump.frames(2);
    buy(rowOf(scene, 1, 0), shortOfMoney);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); })) << "no dialog on a normal channel";

    // The channel changes while the page is open, so it must not be fixed when the page or its
    // rows are built.
    useChannel("saltero");
    buy(rowOf(scene, 1, 0), shortOfMoney);
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(lastMessage()), Utils::getString("coin_less_tips"));
    press(lastMessage(), "to_task_lab");
    // The count alone would already hold for the first dialog. Its last button's title tells when
    // the second one, offering gold, has replaced it.
    ASSERT_TRUE(pumpUntil([&] {
        return messages().size() == 1 && webapi_test::buttonTitles(lastMessage()).back() ==
                                              Utils::getString("buy_by_gold_lab");
    }));
    const auto texts = webapi_test::descendantsOf<cocos2d::ui::Text>(lastMessage()->getContentLayout());
    // less_gold is 0 here, so the gold price offered falls back to gold, 80.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](cocos2d::ui::Text* text) {
        return text->getString() == Utils::formatLocalized("buycheckpoint_coinless_use_gold_tips", 80);
    })) << "the gold price of the charge point";
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"ok"})");
    press(lastMessage(), "buy_by_gold_lab");
    // Two refused coin purchases and the gold one make three.
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() == 3; }));
    EXPECT_NE(queriesOf("purchase").back().find("money=gold"), std::string::npos);
}

// The dialog names the shortfall: price 80 less a balance of 50 gives 30.
TEST_F(BuyGamePage, TooLittleGoldOnAPartnerChannelNamesWhatIsMissing) {
    useChannel("saltero");
    MyUser::setGold(50);
    BuyGameScene* scene = open(gameJson(R"([{"id":6,"name":"七天","gold":80,"less_gold":0}])"));
    buy(rowOf(scene, 0, 0), R"({"ret":-108,"msg":"金币不足"})");
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(lastMessage()), Utils::formatLocalized("buyvip_blance_tips", 30));
    EXPECT_EQ(webapi_test::buttonTitles(lastMessage()),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("recharge_lab")}));
}

// The border case: a balance of 80 against a price of 80 counts as enough. buyWithGold is called
// directly, so the request goes out with no confirmation to press.
TEST_F(BuyGamePage, ExactlyEnoughGoldBuysAtOnce) {
    MyUser::setGold(80);
    BuyGameScene* scene = open(gameJson(R"([{"id":6,"name":"七天","gold":80}])"));
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"ok"})");
    rowOf(scene, 0, 0)->buyWithGold(rowOf(scene, 0, 0)->getChargepoint());
    EXPECT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() == 1; }));
}

// The answer's account_point_card decides what the sure button does: 9 sends a use request for
// that id, 0 opens the point card page.
TEST_F(BuyGamePage, ABoughtPointCardIsUsedOrItsPageOpens) {
    BuyGameScene* scene = open(gameJson(kGoldOnly, kCards));
    click(scene->tabButton(1));
    pump.frames(2);
    BuyGameSceneChargepointItem* card = rowOf(scene, 1, 0);
    // Without a term in the record the value is -1, and integer division cuts -1 / 86400 towards
    // zero, so the label shows 0 and not -1.
    EXPECT_EQ(card->getTimeLabel()->getString(), Utils::formatLocalized("buygamescen_buypoint_card_time_lab", -1 / 86400));

    buy(card, R"({"ret":0,"msg":"ok","content":{"account_point_card":9}})");
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(lastMessage()),
              Utils::formatLocalized("gameinfo_buy_point_card_finish_dialog_tips", std::string("月卡")));
    api.answerOnce("PointCard", "use_point_card_for_user", R"({"ret":100000005,"msg":"不提示"})");
    // Toasts from the purchase itself are cleared, so that the check below sees only what the use
    // request brings.
    clearToasts();
    press(lastMessage(), "common_sure");
    ASSERT_TRUE(pumpUntil([&] { return !queriesOf("use_point_card_for_user").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    const std::string use = queriesOf("use_point_card_for_user").front();
    EXPECT_NE(use.find("id=9"), std::string::npos);
    EXPECT_NE(use.find("account_id=10001"), std::string::npos);
    EXPECT_TRUE(toasts().empty()) << "100000005 shows no text";

    buy(card, R"({"ret":0,"msg":"ok","content":{"account_point_card":0}})");
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    press(lastMessage(), "common_sure");
    EXPECT_TRUE(pumpUntil([&] { return dynamic_cast<MyPointCardManagerScene*>(runningPage()) != nullptr; }));
    // Still the one request from the first round: an answer of 0 uses no card.
    EXPECT_EQ(queriesOf("use_point_card_for_user").size(), 1u);
}

// Code 100000003 shows the server's own text in a box whose button opens the membership page.
TEST_F(BuyGamePage, AMembersOnlyChargepointLeadsToTheMembershipPage) {
    BuyGameScene* scene = open(gameJson(kGoldOnly));
    buy(rowOf(scene, 0, 0), R"({"ret":100000003,"msg":"仅限会员购买"})");
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(lastMessage()), "仅限会员购买");
    press(lastMessage(), "buyvip_scene_title");
    EXPECT_TRUE(pumpUntil([&] { return dynamic_cast<BuyVipScene*>(runningPage()) != nullptr; }));
}

TEST_F(BuyGamePage, ThePackageDialogCleansTheDescriptionAndBuysWithItsCoupon) {
    // Replaces the empty answer from SetUp; the package appears as a tile in the gold panel.
    api.answer("GameList", "recommend",
               R"({"ret":0,"msg":"","label":"推荐礼包","data":[{"id":31,"name":"豪华礼包","gold":60,"origin_gold":100,)"
               R"("less_gold":50,"buy_way":"coupon","coupon":[{"title":"券","gold":50,"user_coupon_id":12}],)"
               R"("desc":"<p>Big&nbsp;&ldquo;sale&rdquo;</p><br />"}]})");
    BuyGameScene* scene = open(gameJson(kGoldOnly));
    EXPECT_EQ(scene->getRecommendList().size(), 1u);
    auto tiles = webapi_test::descendantsOf<BuyGameRecommendListItem>(scene->getLayouts()[0]);
    ASSERT_EQ(tiles.size(), 1u);
    BigDialogMessage* dialog = tiles[0]->openPackageDialog();
    ASSERT_NE(dialog, nullptr);
    auto* text = dynamic_cast<cocos2d::ui::Text*>(dialog->getContentLayout()->getChildByName("description"));
    ASSERT_NE(text, nullptr);
    // The p and br tags are gone, the non-breaking space is a plain one, the curly quote entities
    // are straight quotes, and the text starts with four spaces.
    EXPECT_EQ(text->getString(), "    Big \"sale\"");
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"ok"})");
    const std::string buyNow = Utils::getString("buy_now_lab");
    for (cocos2d::ui::Button* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
        if (button->getTitleText() == buyNow) click(button);
    }
    // No confirmation is pressed in between: the dialog's own button sends the purchase.
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() == 1; }));
    EXPECT_NE(queriesOf("purchase").front().find("user_coupon_id=12"), std::string::npos);
}

// Even a refused recommendation ends the waiting, so open still returns a usable page. The toast
// is the server's message with the code in brackets.
TEST_F(BuyGamePage, AFailedRecommendationLeavesThePanelsWithoutPackagesAndShowsOneToast) {
    api.answer("GameList", "recommend", R"({"ret":3,"msg":"暂无推荐"})");
    BuyGameScene* scene = open(gameJson(kGoldOnly));
    EXPECT_TRUE(scene->getRecommendList().empty());
    EXPECT_TRUE(pumpUntil([&] { return toasts().size() == 1; }));
    EXPECT_EQ(toasts().front(), "暂无推荐(3)");
}

}  // namespace
