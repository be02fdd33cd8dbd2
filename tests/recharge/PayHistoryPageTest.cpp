// The payment history as a user meets it: the four tabs, their pages asked
// 12 rows at a time, LT and RT on the shown tab only, and the focus moving
// between the tab column and a tab's buttons.
#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "recharge/PayCardHistoryLayer.h"
#include "recharge/PayCoinHistoryLayer.h"
#include "recharge/PayHistoryLayer.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/PayRmbHistoryLayer.h"
#include "recharge/TabColumn.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;
using webapitest::WebApiRequest;

const char* const kPad = "history pad";
// The money tab's column of the payment method (the cells' text tags count
// the columns from 1).
constexpr int kMethodColumn = 3;
// Connecting, pressing and disconnecting must all use this id, so that they concern the same pad.
constexpr int kPadId = 27;

// `count` rows in all, answered a page at a time; `pageShift` makes the
// server return another page than the one asked for.
webapitest::WebApiHandler pagedRows(const std::string& listKey, int count, const std::string& row,
                                    int pageShift = 0) {
    // The handler runs long after this function has returned, so it holds copies of the list key
    // and the row, not references to them.
    return [=](const WebApiRequest& request) {
        const int rows = static_cast<int>(request.intParam("rows", 12));
        const int page = static_cast<int>(request.intParam("page", 1)) + pageShift;
        std::string list;
        // Pages count from 1. With 13 rows in all and 12 a page, page 1 covers indexes 0 to 11 and
        // page 2 only index 12. A count of 0, or a page past the end, gives an empty list.
        for (int i = (page - 1) * rows; i < count && i < page * rows; ++i) {
            if (!list.empty()) list += ",";
            list += row;
        }
        // The count is the total over all pages, not the number of rows in this answer, and the
        // page is the one really returned, after the shift. The page-count and server-page tests
        // rest on these two fields.
        return WebApiReply::ok(R"("result":{"count":)" + std::to_string(count) + R"(,"page":)" +
                               std::to_string(page) + R"(,"rows":)" + std::to_string(rows) + R"(,")" + listKey +
                               R"(":[)" + list + "]}");
    };
}

// The gold of 6 gives the price column a text, and the stripe test needs every column of a row to
// have one.
const char* const kCoinRow =
    R"({"order_id":"o1","bean":0,"coin":0,"gold":6,"create_time":1767225600,"chargepoint_type":"时长","chargepoint_name":"街机一小时"})";
const char* const kRmbRow =
    R"({"order_id":"ZV1","rmb":600,"payment_time":1767225600,"good_name":"600金币","gold":600,"pay_channel":"wxpay"})";
const char* const kCardRow = R"({"card_id":"ABCD","chargepoint_name":"月卡","chargepoint_type":"兑换","charge_time":1767225600})";

// The lists come from the scripted API, so each test must set a handler for every tab it opens,
// and must do so before the tab asks for its first page.
class PayHistoryPageTest : public RechargeFixture {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        useScriptedApi();
    }
    // The list of controllers belongs to cocos2d's static Controller and not to the fixture, so a
    // pad left connected would still be there in the next test. It is unplugged before the base
    // class takes the rest down.
    void TearDown() override {
        if (padPlugged) cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
        RechargeFixture::TearDown();
    }
    // Returns with the coin tab's first page already loaded, so a test can read rows and page
    // numbers at once. It gives null when the scene could not be opened, which callers have to
    // check.
    PayHistoryLayer* openHistory() {
        scene = open(PayHistoryScene::create());
        PayHistoryLayer* layer = scene ? scene->getLayer() : nullptr;
        if (layer) {
            EXPECT_TRUE(pumpUntil([&] { return layer->tabAt(0)->isLoaded(); }));
        }
        return layer;
    }
    // The pad is connected on the first stroke only, so tests that never use it run without one.
    // Press and release get a frame each, so that the page meets them as two separate events.
    void padStroke(int key) {
        if (!padPlugged) {
            cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
            padPlugged = true;
            pump.frames(1);
        }
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
        pump.frames(1);
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
        pump.frames(1);
    }
    // Lists the requests in the order the API recorded them. One sent without a page would show as
    // -1 rather than pass for page 1.
    std::vector<long long> pagesAsked(const std::string& action) const {
        std::vector<long long> pages;
        for (const auto& request : api.requests()) {
            if (request.action() == action) pages.push_back(request.intParam("page", -1));
        }
        return pages;
    }
    PayHistoryScene* scene = nullptr;
    bool padPlugged = false;
};

// The page count is the total divided by 12 and rounded up: 12 rows make 1 page, 13 make 2 and 25
// make 3. With no rows it is still 1, so the label never reads as zero pages; the table's
// container then gives way to the empty picture and text.
TEST_F(PayHistoryPageTest, PageCountsFollowTheServersCount) {
    struct Case {
        int count;
        int pages;
        bool empty;
    };
    for (const Case& c : {Case{0, 1, true}, Case{12, 1, false}, Case{13, 2, false}, Case{25, 3, false}}) {
        SCOPED_TRACE(c.count);
        // Setting the handler again replaces the one of the pass before, so each pass gets its own
        // count.
        api.handle("money", "coin_payment_list", pagedRows("payments", c.count, kCoinRow));
        PayHistoryLayer* layer = openHistory();
        ASSERT_NE(layer, nullptr);
        PayHistoryBaseLayer* coins = layer->tabAt(0);
        EXPECT_EQ(coins->getPageCount(), c.pages);
        EXPECT_EQ(coins->getPageText()->getString(), "第1页 / 共" + std::to_string(c.pages) + "页");
        EXPECT_EQ(coins->getContainer()->isVisible(), !c.empty);
        EXPECT_EQ(coins->getEmptyImage()->isVisible(), c.empty);
        EXPECT_EQ(coins->getEmptyText()->isVisible(), c.empty);
        EXPECT_EQ(coins->recordCount(), static_cast<size_t>(c.count < 12 ? c.count : 12));
        // Loading the first page leaves the focus in the tab column, whether there are rows or
        // not.
        EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getColumn()->buttonAt(0));
        // Each pass opens a new history page, so the old one goes first; otherwise the pages would
        // pile up on the scene stack.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
    const std::vector<std::string> asked = queriesOf("coin_payment_list");
    ASSERT_FALSE(asked.empty());
    // rfind with position 0 asks whether the query starts with this text. The comparison stops at
    // the page because the HTTP client adds its own keys after it.
    EXPECT_EQ(asked[0].rfind("m=money&a=coin_payment_list&deviceid=demo-device-1&logintoken=demo-token-1&rows=12&page=1",
                             0),
              0u)
        << asked[0];
}

TEST_F(PayHistoryPageTest, PagingStopsAtBothEndsAndTheLabelShowsTheServersPage) {
    api.handle("money", "coin_payment_list", pagedRows("payments", 13, kCoinRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    PayHistoryBaseLayer* coins = layer->tabAt(0);
    // Empties the list, so that the comparison below sees only the toast of this click.
    clearToasts();
    click(coins->getPrevButton());
    pump.frames(2);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"已经是第一页了"}));
    click(coins->getNextButton());
    // Page 2 has to be applied and its request finished before the next click, or that click would
    // meet a transfer still under way and not the last page.
    ASSERT_TRUE(pumpUntil([&] { return coins->getPage() == 2 && !coins->isRequesting(); }));
    EXPECT_EQ(coins->getPageText()->getString(), "第2页 / 共2页");
    // 13 rows less the 12 of the first page leave one.
    EXPECT_EQ(coins->recordCount(), 1u);
    clearToasts();
    click(coins->getNextButton());
    pump.frames(2);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"已经是最后一页了"}));
    // The clicks at either end showed a toast and sent nothing: the only requests are the opening
    // one and the one move to page 2.
    EXPECT_EQ(pagesAsked("coin_payment_list"), (std::vector<long long>{1, 2}));
}

// "第2页 / 共2页" is wider than the gap between the paging buttons: the
// label stands clear of both and of the table, inside the tab.
TEST_F(PayHistoryPageTest, ThePageLabelStandsClearOfThePagingButtonsAndTheTable) {
    api.handle("money", "coin_payment_list", pagedRows("payments", 13, kCoinRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    PayHistoryBaseLayer* coins = layer->tabAt(0);
    click(coins->getNextButton());
    ASSERT_TRUE(pumpUntil([&] { return coins->getPage() == 2 && !coins->isRequesting(); }));
    cocos2d::ui::Text* label = coins->getPageText();
    // A hidden or empty label could pass the overlap checks below without proving anything, so its
    // visibility and its text are settled first.
    ASSERT_TRUE(FocusManager::isVisibleInTree(label));
    ASSERT_EQ(label->getString(), "第2页 / 共2页");
    const WorldFrame frame = NodeUtils::getWorldFrame(label);
    // Two frames are clear of each other when one lies wholly to the left, right, below or above
    // the other. Edges that just touch count as clear, and top is the larger y.
    auto clear = [&frame](const WorldFrame& o) {
        return frame.right <= o.left || o.right <= frame.left || frame.top <= o.bottom || o.top <= frame.bottom;
    };
    EXPECT_TRUE(clear(NodeUtils::getWorldFrame(coins->getPrevButton()))) << "under the previous-page button";
    EXPECT_TRUE(clear(NodeUtils::getWorldFrame(coins->getNextButton()))) << "under the next-page button";
    EXPECT_TRUE(clear(NodeUtils::getWorldFrame(coins->getTableView()))) << "on the table";
    const WorldFrame tab = NodeUtils::getWorldFrame(coins->getContainer());
    EXPECT_GE(frame.left, tab.left);
    EXPECT_LE(frame.right, tab.right);
    EXPECT_GE(frame.bottom, tab.bottom);
}

TEST_F(PayHistoryPageTest, ThePageShownAndTheNextRequestFollowThePageTheServerReturned) {
    // The first page must come unshifted, so this handler serves the opening, and the shifted one
    // takes its place only after openHistory has returned.
    api.handle("money", "coin_payment_list", pagedRows("payments", 30, kCoinRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    PayHistoryBaseLayer* coins = layer->tabAt(0);
    // Asked for page 2, the server answers page 1.
    api.handle("money", "coin_payment_list", pagedRows("payments", 30, kCoinRow, -1));
    click(coins->getNextButton());
    // The page number stays at 1 throughout, so it cannot tell when the answer is in; the end of
    // the request is the only sign to wait for.
    ASSERT_TRUE(pumpUntil([&] { return !coins->isRequesting(); }));
    EXPECT_EQ(coins->getPage(), 1);
    EXPECT_EQ(coins->getPageText()->getString(), "第1页 / 共3页");
    click(coins->getNextButton());
    ASSERT_TRUE(pumpUntil([&] { return !coins->isRequesting(); }));
    // The second click asks for page 2 again and not for 3, because the next page is counted from
    // the page the server returned, which was 1.
    EXPECT_EQ(pagesAsked("coin_payment_list"), (std::vector<long long>{1, 2, 2}));
}

TEST_F(PayHistoryPageTest, TwoQuickRtPressesApplyOneAnswerAndAHiddenTabDoesNotPage) {
    api.handle("money", "coin_payment_list", pagedRows("payments", 40, kCoinRow));
    api.handle("money", "card_payment_list", pagedRows("payments", 40, kCardRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    PayHistoryBaseLayer* coins = layer->tabAt(0);
    // The delay keeps the first press's request open while the second press comes. It is set after
    // the opening, so that the first page still arrives at once.
    api.handle("money", "coin_payment_list", [](const WebApiRequest& request) {
        return pagedRows("payments", 40, kCoinRow)(request).delayed(200);
    });
    padStroke(PayHistoryBaseLayer::kKeyRT);
    padStroke(PayHistoryBaseLayer::kKeyRT);
    ASSERT_TRUE(pumpUntil([&] { return coins->isLoaded() && !coins->isRequesting(); }));
    // The second press asked for the same page as the first, whose transfer
    // it cancelled (the server may not even have seen that one).
    EXPECT_EQ(coins->getPage(), 2);
    const std::vector<long long> asked = pagesAsked("coin_payment_list");
    EXPECT_TRUE(asked == (std::vector<long long>{1, 2}) || asked == (std::vector<long long>{1, 2, 2}))
        << ::testing::PrintToString(asked);

    // The card tab, made by a click, then hidden again: only the coin tab pages.
    click(layer->getColumn()->buttonAt(1));
    PayHistoryBaseLayer* cards = layer->tabAt(1);
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return cards->isLoaded(); }));
    click(layer->getColumn()->buttonAt(0));
    pump.frames(2);
    EXPECT_TRUE(coins->isVisible());
    EXPECT_FALSE(cards->isVisible());
    // 40 rows make 4 pages, so there is a page 3 for this press to reach. Were the hidden card tab
    // listening as well, it would ask for its own page 2 and the list of card requests would show
    // it.
    padStroke(PayHistoryBaseLayer::kKeyRT);
    ASSERT_TRUE(pumpUntil([&] { return !coins->isRequesting(); }));
    EXPECT_EQ(pagesAsked("card_payment_list"), (std::vector<long long>{1}));
    EXPECT_EQ(coins->getPage(), 3);
}

TEST_F(PayHistoryPageTest, AClickedTabTakesTheFocusAndBComesBackToItsTabThenLeaves) {
    api.handle("money", "coin_payment_list", pagedRows("payments", 3, kCoinRow));
    api.handle("money", "card_payment_list", pagedRows("payments", 3, kCardRow));
    api.handle("money", "rmb_payment_list", pagedRows("payments", 3, kRmbRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    TabColumn* column = layer->getColumn();
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(0));

    // Resting on the money tab shows it without taking the focus.
    useKeys();
    stroke(KeyCode::KEY_DOWN_ARROW);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(2));
    // A tab is shown only once the focus has rested on its button for a while. The two strokes
    // passed the card tab faster than that, so it was not made, while this pause is long enough
    // for the money tab.
    pump.advance(0.9);
    PayHistoryBaseLayer* money = layer->tabAt(2);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(layer->tabAt(1), nullptr) << "the card tab was passed too quickly to be made";
    ASSERT_TRUE(pumpUntil([&] { return money->isLoaded(); }));
    EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(2));
    EXPECT_TRUE(money->isVisible());

    // A click on the card tab brings it up with the focus on its next button.
    stroke(KeyCode::KEY_UP_ARROW);
    // Unlike resting on a button, pressing it opens the tab at once and moves the focus into it.
    pressFocused(column->buttonAt(1));
    PayHistoryBaseLayer* cards = layer->tabAt(1);
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return cards->isLoaded(); }));
    EXPECT_EQ(FocusManager::getFocusedWidget(), cards->getNextButton());
    EXPECT_EQ(dynamic_cast<PayCardHistoryLayer*>(cards)->getRecords().size(), 3u);

    // Left of the previous-page button is the tab's own row, also after
    // the column has reused its buttons on the click.
    stroke(KeyCode::KEY_LEFT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), cards->getPrevButton());
    stroke(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
    // The strokes above led back to the column. The focus is put inside the tab again, so that the
    // first Escape starts from there.
    FocusManager::setFocus(cards->getNextButton());

    // Escape works in two steps: from inside a tab it returns to that tab's button with the page
    // still up, and from the column it leaves the page.
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
    EXPECT_EQ(runningPage(), static_cast<cocos2d::ZervaVirtualScene*>(scene));
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

TEST_F(PayHistoryPageTest, ATabPressedWhileTheFirstPageArrivesOpensWithItsOwnPage) {
    // The coin tab's first page, which gives the focus back to the coin
    // tab's button, comes while the finger is already on the card tab.
    api.handle("money", "coin_payment_list", [](const WebApiRequest& request) {
        // The answer is held until the test opens the gate, which puts its arrival exactly between
        // the touch and the release.
        return pagedRows("payments", 3, kCoinRow)(request).heldAt("coins");
    });
    api.handle("money", "card_payment_list", pagedRows("payments", 3, kCardRow));
    // openHistory cannot be used here: it waits for the coin tab to load, which does not happen
    // while the gate is closed.
    scene = open(PayHistoryScene::create());
    ASSERT_NE(scene, nullptr);
    PayHistoryLayer* layer = scene->getLayer();
    cocos2d::ui::Button* cardTab = layer->getColumn()->buttonAt(1);
    ASSERT_NE(cardTab, nullptr);
    const WorldFrame frame = NodeUtils::getWorldFrame(cardTab);
    const cocos2d::Vec2 finger(frame.centerX, frame.centerY);
    // The order matters: the finger goes down, the coin page arrives and moves the focus, and only
    // then does the finger lift, at the same point. The press must survive the change of focus.
    cocos2d::InputInjector::getInstance()->touchBegan(0, finger);
    pump.frames(1);
    api.openGate("coins");
    ASSERT_TRUE(pumpUntil([&] { return layer->tabAt(0)->isLoaded(); }));
    cocos2d::InputInjector::getInstance()->touchEnded(0, finger);
    pump.frames(1);
    PayHistoryBaseLayer* cards = layer->tabAt(1);
    ASSERT_NE(cards, nullptr) << "the press opened the card tab";
    EXPECT_EQ(layer->shownTab(), cards);
    ASSERT_TRUE(pumpUntil([&] { return cards->isLoaded(); }));
    EXPECT_EQ(cards->recordCount(), 3u);
    // A single request shows that the tab was opened once, although both the press and the loading
    // page acted on the column in the meantime.
    EXPECT_EQ(pagesAsked("card_payment_list"), (std::vector<long long>{1}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), cards->getNextButton());
}

// The rows of a page read alike: every word white, every second row on a
// faint stripe that guides the eye, no row greyed as if it were disabled.
TEST_F(PayHistoryPageTest, TheRowsOfAPageReadAlikeEverySecondOnAStripe) {
    api.handle("money", "coin_payment_list", pagedRows("payments", 5, kCoinRow));
    PayHistoryLayer* layer = openHistory();
    ASSERT_NE(layer, nullptr);
    PayHistoryBaseLayer* coins = layer->tabAt(0);
    ASSERT_EQ(coins->recordCount(), 5u);
    // Five rows are few enough to be on screen together, which the check of each cell needs, since
    // the table holds no cell for a row out of view.
    for (ssize_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        cocos2d::extension::TableViewCell* cell = coins->getTableView()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        // The texts of a row are tagged from 1 by column, and the stripe has a tag of its own, 6.
        for (int column = 1; column <= 4; ++column) {
            auto* text = dynamic_cast<cocos2d::ui::Text*>(cell->getChildByTag(column));
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->getString().empty());
            EXPECT_EQ(text->getTextColor(), cocos2d::Color4B::WHITE) << "column " << column;
        }
        cocos2d::Node* stripe = cell->getChildByTag(6);
        ASSERT_NE(stripe, nullptr);
        // Every cell has a stripe, and only its visibility changes with the row: rows 1 and 3 show
        // it, rows 0, 2 and 4 do not. A table view reuses its cells, so a cell must be able to go
        // from one state to the other.
        EXPECT_EQ(stripe->isVisible(), row % 2 == 1);
    }
}

TEST_F(PayHistoryPageTest, ACoinRowsPriceIsFreeThenGoldThenBeansThenCoins) {
    // The fields stand here as gold, coin, bean, but beans are tried before coins: 0, 7, 9 is
    // shown as 9 beans. Any gold other than 0 wins, even -1, and the row is free only when all
    // three are 0.
    struct Case {
        int gold, coin, bean;
        const char* shown;
    };
    // An absent amount reads -1, which is not 0.
    const Case cases[] = {{0, 0, 0, "免费"}, {0, 5, 0, "5Z币"}, {3, 7, 9, "3金币"}, {0, 7, 9, "9云豆"}, {-1, 0, 0, "-1金币"}};
    for (const Case& c : cases) {
        ptc::coin_payment_entity record;
        record.set_gold(c.gold);
        record.set_coin(c.coin);
        record.set_bean(c.bean);
        EXPECT_EQ(PayCoinHistoryLayer::priceText(record), c.shown) << c.gold << " " << c.coin << " " << c.bean;
    }
}

// The history the local service keeps for the demo player, as the page
// shows it.
class PayHistoryDemo : public RechargeFixture {};

// The scripted API is not switched on here, so the rows are those of the local service.
TEST_F(PayHistoryDemo, TheMoneyTabNamesEachPaymentMethodAsThePlayerKnowsIt) {
    PayHistoryScene* scene = open(PayHistoryScene::create());
    ASSERT_NE(scene, nullptr);
    PayHistoryLayer* layer = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->tabAt(0)->isLoaded(); }));
    click(layer->getColumn()->buttonAt(2));
    PayHistoryBaseLayer* money = nullptr;
    // The tab may not exist yet on the first frames after the click. The condition fetches it anew
    // each time and stores it, so that after the wait the pointer is the loaded tab.
    ASSERT_TRUE(pumpUntil([&] { return (money = layer->tabAt(2)) != nullptr && money->isLoaded(); }));
    cocos2d::extension::TableView* table = money->getTableView();
    ASSERT_GE(money->recordCount(), 3u);
    std::set<std::string> shown;
    for (ssize_t row = 0; row < static_cast<ssize_t>(money->recordCount()); ++row) {
        cocos2d::extension::TableViewCell* cell = table->cellAtIndex(row);
        if (!cell) continue;  // below the visible rows
        auto* method = dynamic_cast<cocos2d::ui::Text*>(cell->getChildByTag(kMethodColumn));
        ASSERT_NE(method, nullptr);
        shown.insert(method->getString());
    }
    // Not the orders' codes ("wxpay", "alipay", "qqpay").
    EXPECT_EQ(shown, (std::set<std::string>{"微信支付", "支付宝", "QQ钱包"}));
}

}  // namespace
