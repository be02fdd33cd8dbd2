// The store's item pages and their price line: rows filled from the
// category's text, refilled in place when an opened scroll leaves, the soul
// offers repriced by a purchase of their ninja, the price cases, and a touch
// on an item opening its dialog with that item's record.
#include "NinjaTestSupport.h"

#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStroeBuyChipDialog.h"
#include "ninja/NinjaStroeBuyScrollDialog.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ninja/NinjaStroeOpenMyScrollDialog.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

// Ids run from 100 in page order, so a scroll's id minus 100 is its index when the page is first
// filled.
std::string scrollPage(int count) {
    Json::Value page;
    // The array is set before the loop so that a count of zero still writes an empty list instead
    // of leaving the key out.
    page["scroll"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) page["scroll"].append(scrollJson(100 + i));
    return jsonText(page);
}

// What a price line shows, left to right: the texts and "gold"/"coin" for the icons.
std::vector<std::string> pieces(NinjaStroeCoinLayout* line) {
    std::vector<std::string> shown;
    float x = -1;
    // The tags are listed in the order the pieces stand: 10 and 11 are the caption and the struck
    // full price, and with both currencies 1 to 5 read amount, gold icon, slash, amount, coin
    // icon. Each of the seven children must exist even while hidden, because the lookup is used
    // without a null check.
    for (int tag : {10, 11, 1, 2, 3, 4, 5}) {
        cocos2d::Node* piece = line->getChildByTag(tag);
        if (!piece->isVisible()) continue;
        // The comparison is strict, so two visible pieces on the same spot fail; x starts at -1 to
        // let the first piece stand at 0.
        EXPECT_GT(piece->getPositionX(), x) << "pieces run left to right";
        x = piece->getPositionX();
        if (tag == 2) {
            shown.push_back("gold");
        } else if (tag == 5) {
            shown.push_back("coin");
        } else {
            // Tags other than 2 and 5 are cast unchecked to Label, so a new piece that is not a
            // label needs its own branch above.
            shown.push_back(static_cast<cocos2d::Label*>(piece)->getString());
        }
    }
    return shown;
}

class NinjaStorePagesTest : public NinjaFixture {
protected:
    // Adding the page to the root gives it an owner before the frame runs, since a cocos2d-x
    // create() result is autoreleased. Returning it typed lets a test create and place a page in
    // one expression.
    template <class Page>
    Page* place(Page* page) {
        root->addChild(page);
        pump.frames(1);
        return page;
    }
    // The visible items of each row, by the records' ids.
    template <class List, class Row>
    std::vector<std::vector<int>> shownIds(List* list) {
        std::vector<std::vector<int>> rows;
        for (cocos2d::ui::Widget* widget : list->getItems()) {
            auto* row = static_cast<Row*>(widget);
            // The row is recorded before its items are looked at, so a row left with nothing
            // visible appears as an empty vector and fails the comparison.
            rows.emplace_back();
            for (int tag = 1; tag <= Row::kItems; ++tag) {
                if (row->itemAt(tag)->isVisible()) rows.back().push_back(row->itemAt(tag)->getRecord().id());
            }
        }
        return rows;
    }
    // The index is the scroll's position in the page, not its id. The event carries the address of
    // this parameter, which works because dispatching runs the listeners before it returns.
    void openScroll(int index) {
        director()->getEventDispatcher()->dispatchCustomEvent(kNinjaStoreOpenScrollSuccess, &index);
    }
};

TEST_F(NinjaStorePagesTest, MyScrollsComeInRowsOfFour) {
    struct Case {
        int scrolls;
        std::vector<std::vector<int>> rows;
    };
    // Four scrolls check that an exact fit adds no empty second row, five that the next one starts
    // a row, and nine that a third row follows two full ones.
    const Case cases[] = {
        {1, {{100}}},
        {4, {{100, 101, 102, 103}}},
        {5, {{100, 101, 102, 103}, {104}}},
        {9, {{100, 101, 102, 103}, {104, 105, 106, 107}, {108}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolls);
        auto* page = place(NinjaStoreMyScroll::create(scrollPage(c.scrolls)));
        ASSERT_NE(nullptr, page->getList());
        EXPECT_EQ(cocos2d::Size(1460, 1080), page->getContentSize());
        EXPECT_EQ(cocos2d::Vec2(42, 122), page->getList()->getPosition());
        // The extra parentheses keep the macro from splitting the call at the comma between the
        // template arguments.
        EXPECT_EQ(c.rows, (shownIds<NinjaStoreMyScrollList, NinjaStoreMyScrollListItem>(page->getList())));
        EXPECT_FALSE(page->getEmptyPicture()->isVisible());
        EXPECT_FALSE(page->getEmptyText()->isVisible());
        page->removeFromParent();
    }
}

TEST_F(NinjaStorePagesTest, AnOpenedScrollLeavesThePageAndTheOnesBehindMoveUp) {
    auto* page = place(NinjaStoreMyScroll::create(scrollPage(9)));
    NinjaStoreMyScrollList* list = page->getList();
    // The widget's address is kept to prove later that the row was refilled and not rebuilt.
    auto* firstRow = list->getItems().at(0);

    // With nine scrolls the valid indices are 0 to 8, so these two values lie just outside either
    // end.
    for (int ignored : {-1, 9}) {
        openScroll(ignored);
        EXPECT_EQ(3u, list->getItems().size()) << ignored << " is no scroll of the page";
    }
    // Index 5 is id 105. Ids 106 to 108 each move up one place and fill the second row, which
    // leaves the third row without items, so it must disappear.
    openScroll(5);
    const std::vector<std::vector<int>> rows = {{100, 101, 102, 103}, {104, 106, 107, 108}};
    EXPECT_EQ(rows, (shownIds<NinjaStoreMyScrollList, NinjaStoreMyScrollListItem>(list)));
    EXPECT_EQ(firstRow, list->getItems().at(0)) << "rows are refilled in place";
    auto* second = static_cast<NinjaStoreMyScrollListItem*>(list->getItems().at(1));
    // The indices are renumbered with the move: the second row holds 4 to 7, so id 106, once index
    // 6, now answers to 5. A stale index would open the wrong scroll.
    for (int tag = 1; tag <= 4; ++tag) EXPECT_EQ(3 + tag, second->itemAt(tag)->getIndex());

    // Eight scrolls remain, and opening index 0 each time takes the front one until the last
    // removal brings up the empty picture and text.
    for (int left = 8; left > 0; --left) openScroll(0);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(page->getEmptyPicture()->isVisible());
    EXPECT_TRUE(page->getEmptyText()->isVisible());
    EXPECT_EQ(Utils::getString("ninja_store_no_my_scrolls"), page->getEmptyText()->getString());
}

TEST_F(NinjaStorePagesTest, TextsWithoutEntriesOrNotJsonLeaveThePagesEmpty) {
    // An empty array and a missing key are treated alike here: the page builds no list and shows
    // its placeholder at once.
    for (const char* text : {R"({"scroll":[]})", "{}"}) {
        SCOPED_TRACE(text);
        auto* mine = place(NinjaStoreMyScroll::create(text));
        EXPECT_EQ(nullptr, mine->getList());
        EXPECT_TRUE(mine->getEmptyPicture()->isVisible());
        EXPECT_TRUE(mine->getEmptyText()->isVisible());
        // The page has no list now, so this checks that an open event arriving anyway is survived
        // and leaves the placeholder up.
        openScroll(0);
        EXPECT_TRUE(mine->getEmptyText()->isVisible());
        mine->removeFromParent();
    }
    // Unlike the page of owned scrolls, these two pages build a list even without entries. Both
    // texts go to both pages, so neither page may depend on a particular key being there.
    for (const char* text : {R"({"scroll":[]})", R"({"ninja_infos":[]})"}) {
        auto* souls = place(NinjaStoreDailyNinjaSoul::create(text));
        auto* scrolls = place(NinjaStoreMysteryScroll::create(text));
        ASSERT_NE(nullptr, souls->getList());
        ASSERT_NE(nullptr, scrolls->getList());
        EXPECT_TRUE(souls->getList()->getItems().empty());
        EXPECT_TRUE(scrolls->getList()->getItems().empty());
    }
    // Text that fails to decode differs from a decoded page without entries: create() must still
    // return a page, but one with no children, so not even the placeholder is there.
    for (const char* text : {"not json", "[1,2", ""}) {
        SCOPED_TRACE(text);
        auto* mine = place(NinjaStoreMyScroll::create(text));
        auto* souls = place(NinjaStoreDailyNinjaSoul::create(text));
        auto* scrolls = place(NinjaStoreMysteryScroll::create(text));
        // The element type is spelled out because the three pointers have different types and a
        // bare braced list could not deduce one.
        for (cocos2d::Node* page : std::vector<cocos2d::Node*>{mine, souls, scrolls}) {
            ASSERT_NE(nullptr, page);
            EXPECT_EQ(0u, page->getChildrenCount()) << "a text that does not decode leaves the page blank";
        }
    }
}

TEST_F(NinjaStorePagesTest, SoulOffersShowOnePriceAndAPurchaseRepricesOnlyItsNinja) {
    std::vector<Json::Value> offers;
    for (int ninja = 1; ninja <= 7; ++ninja) offers.push_back(offerJson(ninja, 20, 50));
    // Offers are stored from index 0, so these lines replace ninjas 2 and 3: one has coins only,
    // the other has no positive amount in either currency.
    offers[1] = offerJson(2, 0, 50);
    offers[2] = offerJson(3, -1, 0);
    auto* page = place(NinjaStoreDailyNinjaSoul::create(soulPage(offers)));
    const std::vector<std::vector<int>> rows = {{1, 2, 3, 4, 5}, {6, 7}};
    EXPECT_EQ(rows, (shownIds<NinjaStoreSoulList, NinjaStoreSoulListItem>(page->getList())));

    auto* first = static_cast<NinjaStoreSoulListItem*>(page->getList()->getItems().at(0));
    // Ninja 1 costs 20 gold or 50 coins, yet only the gold is shown; coins appear only when gold
    // is not positive, as for ninja 2.
    EXPECT_EQ((std::vector<std::string>{"20", "gold"}), pieces(first->itemAt(1)->getPrice())) << "gold before coins";
    EXPECT_EQ((std::vector<std::string>{"50", "coin"}), pieces(first->itemAt(2)->getPrice()));
    EXPECT_FALSE(first->itemAt(3)->getPrice()->isVisible()) << "no positive amount, no price";

    ptc::NinjaStoreBuySoul::response answer;
    ASSERT_TRUE(answer.parse(
        R"({"ret":0,"msg":"ok","data":{"ninja_price":{"ninja_id":4,"buy_one":{"gold":25,"coin":60,"rmb":3},"buy_ten":{"gold":240,"coin":590,"rmb":30}}}})"));
    // The listeners get a pointer to the local answer and run within this call. The answer names
    // ninja 4, which stands fourth in the first row.
    director()->getEventDispatcher()->dispatchCustomEvent(kNinjaStoreBuyChipSuccess, &answer);
    NinjaStoreSoulItem* bought = first->itemAt(4);
    EXPECT_EQ((std::vector<std::string>{"25", "gold"}), pieces(bought->getPrice()));
    // The item's record must change along with its label, including the price for ten and the
    // amounts the line does not show, because the dialog is later opened from that record.
    EXPECT_EQ(240, bought->getRecord().buy_ten().gold());
    EXPECT_EQ(3, bought->getRecord().buy_one().rmb());
    // Ninja 5 started with the same amounts as ninja 4, so its unchanged 20 and 200 show that the
    // update was matched by id.
    EXPECT_EQ((std::vector<std::string>{"20", "gold"}), pieces(first->itemAt(5)->getPrice()));
    EXPECT_EQ(200, first->itemAt(5)->getRecord().buy_ten().gold());

    SCOPED_TRACE("a touch opens the chip dialog with the repriced offer");
    click(bought);
    NinjaStroeBuyChipDialog* dialog = shown<NinjaStroeBuyChipDialog>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(4, dialog->getRecord().id());
    EXPECT_EQ(25, dialog->getRecord().buy_one().gold());
}

TEST_F(NinjaStorePagesTest, MysteryScrollsShowOneCurrencyWithItsFullPrice) {
    Json::Value page;
    // The amounts are gold, full gold, coins, full coins. Scroll 2 has equal coin prices and so
    // shows no full price; scroll 3 is priced in both currencies and shows gold alone, with its
    // full 50 before the 40.
    page["scroll"].append(scrollJson(1, 80, 100));
    page["scroll"].append(scrollJson(2, 0, -1, 30, 30));
    page["scroll"].append(scrollJson(3, 40, 50, 30, 35));
    page["scroll"].append(scrollJson(4));
    auto* mystery = place(NinjaStoreMysteryScroll::create(jsonText(page)));
    auto* row = static_cast<NinjaStoreScrollListItem*>(mystery->getList()->getItems().at(0));
    const std::string origin = Utils::getString("ninja_store_orign_money");
    EXPECT_EQ((std::vector<std::string>{origin, "100", "80", "gold"}), pieces(row->itemAt(1)->getPrice()));
    EXPECT_EQ((std::vector<std::string>{"30", "coin"}), pieces(row->itemAt(2)->getPrice()));
    EXPECT_EQ((std::vector<std::string>{origin, "50", "40", "gold"}), pieces(row->itemAt(3)->getPrice()));
    EXPECT_FALSE(row->itemAt(4)->getPrice()->isVisible());

    click(row->itemAt(2));
    ASSERT_NE(nullptr, shown<NinjaStroeBuyScrollDialog>());
    EXPECT_EQ(2, shown<NinjaStroeBuyScrollDialog>()->getRecord().id());
}

TEST_F(NinjaStorePagesTest, PriceLineCases) {
    const std::string origin = Utils::getString("ninja_store_orign_money");
    struct Case {
        int coin, gold, originCoin, originGold;
        std::vector<std::string> shown;  // empty: the line is hidden
    };
    // A full price appears only for a single currency and only when it differs: 80 against 50 is
    // shown, 50 against 50 is not. With both currencies the full prices are dropped, and amounts
    // of zero hide the line whatever the full prices are.
    const Case cases[] = {
        {-1, 50, -1, -1, {"50", "gold"}},
        {30, 50, 40, 60, {"50", "gold", "/", "30", "coin"}},
        {-1, 50, -1, 80, {origin, "80", "50", "gold"}},
        {-1, 50, -1, 50, {"50", "gold"}},
        {20, -1, 25, -1, {origin, "25", "20", "coin"}},
        {0, 0, 5, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.coin << "," << c.gold << "," << c.originCoin << "," << c.originGold);
        NinjaStroeCoinLayout* line = NinjaStroeCoinLayout::create();
        root->addChild(line);
        line->setPrice(c.coin, c.gold, c.originCoin, c.originGold);
        EXPECT_EQ(!c.shown.empty(), line->isVisible());
        // A hidden line is not read further, since pieces() looks at each child's own visibility
        // and not at that of the line.
        if (c.shown.empty()) continue;
        EXPECT_EQ(c.shown, pieces(line));
        EXPECT_EQ(26, line->getContentSize().height);
    }

    SCOPED_TRACE("widths and the strike line");
    NinjaStroeCoinLayout* line = NinjaStroeCoinLayout::create();
    root->addChild(line);
    line->setPrice(-1, 50, -1, -1);
    const float amount = line->getChildByTag(1)->getContentSize().width;
    const float icon = line->getChildByTag(2)->getContentSize().width;
    // A gap of 5 follows the icon as well as the amount, so the width ends 5 past the last piece.
    EXPECT_FLOAT_EQ(amount + 5 + icon + 5, line->getContentSize().width);

    // The six-digit price comes first so that its strike line would stick out behind the two-digit
    // one if setting a price added a line without clearing the old.
    line->setPrice(-1, 50, -1, 123456);
    line->setPrice(-1, 50, -1, 80);
    cocos2d::Node* full = line->getChildByTag(11);
    auto* strike = static_cast<cocos2d::DrawNode*>(full->getChildByTag(NinjaStroeCoinLayout::kStrikeTag));
    ASSERT_EQ(1u, strike->getPrimitives().size()) << "the longer line of the earlier price is gone";
    EXPECT_FLOAT_EQ(full->getContentSize().width, strike->getPrimitives()[0].points.back().x);
    // From left to right: caption, gap 2, full price, gap 14, then the amount and icon with their
    // gaps of 5.
    const float expected = line->getChildByTag(10)->getContentSize().width + 2 + full->getContentSize().width + 14 +
                           line->getChildByTag(1)->getContentSize().width + 5 + icon + 5;
    EXPECT_FLOAT_EQ(expected, line->getContentSize().width);
}

TEST_F(NinjaStorePagesTest, ATouchOnOneOfMyScrollsOpensItWithItsIndex) {
    auto* page = place(NinjaStoreMyScroll::create(scrollPage(6)));
    // The touch goes to where the item stands, so the rows must have their places before the
    // click.
    page->getList()->forceDoLayout();
    pump.frames(1);
    auto* second = static_cast<NinjaStoreMyScrollListItem*>(page->getList()->getItems().at(1));
    // The second item of the second row is index 4 + 1 = 5, and with ids from 100 that is scroll
    // 105.
    click(second->itemAt(2));
    NinjaStroeOpenMyScrollDialog* dialog = shown<NinjaStroeOpenMyScrollDialog>();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(105, dialog->getRecord().id());
    EXPECT_EQ(5, dialog->getIndex());
}

}  // namespace
}  // namespace ninja_test
