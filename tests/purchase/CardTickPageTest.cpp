// The cards-and-coupons page as a user meets it, against the scripted web
// API: the categories and their rows, the resting focus and the click that
// switch them, the row states, the scroll and back keys, the reloads after
// an exchange; and the coupon use flow behind a click on a row.
#include <string>
#include <vector>

#include "CouponTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "core/NodeUtils.h"
#include "detail/GameDetailScene.h"
#include "extension/CCTableView.h"
#include "purchase/BuyVipScene.h"
#include "purchase/CardTickItem.h"
#include "purchase/CardTickLayout.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/CouponGameListScene.h"
#include "purchase/CouponUseFlow.h"
#include "recharge/TabColumn.h"
#include "saves/SaveMarketScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

// Pastes the title in unescaped, so a quote or backslash in it would break the JSON. The index is
// 0 for each category, so a test tells categories apart by their place in the list, which is also
// the number tab() and getSelectedIndex() use.
std::string category(const std::string& title, const std::vector<std::string>& items) {
    return R"({"index":0,"title":")" + title + R"(","item":)" + listOf(items) + "}";
}

// Wraps the categories in a successful answer, ret 0 with an empty msg. centre({}) gives an answer
// that succeeds but holds no category at all, which is different from a category with no rows.
std::string centre(const std::vector<std::string>& categories) {
    return R"({"ret":0,"msg":"","result":)" + listOf(categories) + "}";
}

// The title colours in the column: green marks the category whose rows are shown, grey the others.
// The tests compare them exactly.
const cocos2d::Color3B kGreen(35, 175, 55);
const cocos2d::Color3B kGrey(153, 153, 153);

// Opens the page on the Director's scene stack and reads its parts. The page pointer owns nothing:
// the Director keeps the scene alive while it is on the stack, so after popToRootScene the pointer
// must not be used until openPage has set it again.
class CardTickPageTest : public CouponFixture {
protected:
    // Waits in three stages: for the list request to go out, for the waiting state to end, then
    // two frames for the rows to be laid out. A failed creation returns null, so callers check the
    // result with ASSERT_NE before they touch the page.
    CardTickManagerScene* openPage() {
        page = CardTickManagerScene::create();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        // The count starts at the last markRequests, so a test that opens the page several times
        // calls that first. Otherwise a request from the round before would end this wait at once.
        EXPECT_TRUE(pumpUntil([this] { return listRequests() >= 1; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }
    size_t listRequests() const { return sent("coupon_center").size(); }
    // This and tab() go through the page pointer without a check, so they are valid only after
    // openPage has succeeded.
    CardTickLayout* items() const { return page->getItemLayout(); }
    cocos2d::ui::Button* tab(int index) const { return page->getColumn()->buttonAt(index); }

    CardTickManagerScene* page = nullptr;
};

TEST_F(CardTickPageTest, TheFirstCategoryIsShownGreenWithItsRowsLaidOutAndAnEmptyOneShowsTheEmptyState) {
    // The row counts 4, 5 and 0 are chosen to reach both cell layouts and the empty state from a
    // single answer.
    api.answer("Coupon", "coupon_center",
               centre({category("游戏券", {usable(1), usable(2), usable(3), usable(4)}),
                       category("时长券", {usable(5), usable(6), usable(7), usable(8), usable(9)}),
                       category("空", {})}));
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(page->getColumn()->getTitleText()->getString(), "卡券");
    ASSERT_EQ(page->getColumn()->getTitles(), (std::vector<std::string>{"游戏券", "时长券", "空"}));
    EXPECT_EQ(tab(0)->getTitleColor(), kGreen);
    EXPECT_EQ(tab(1)->getTitleColor(), kGrey);
    EXPECT_EQ(tab(2)->getTitleColor(), kGrey);
    EXPECT_EQ(listRequests(), 1u);
    // rfind with position 0 looks only at the start of the string, so a result of 0 means the
    // request begins with this text. Parameters that follow are not compared.
    EXPECT_EQ(sent("coupon_center")[0].rfind("m=Coupon&a=coupon_center&deviceid=dev-1&logintoken=tok-1", 0), 0u)
        << sent("coupon_center")[0];

    // Four rows: the first has the margin above, every item sits at y 107.
    cocos2d::extension::TableView* table = items()->getTable();
    // Fatal on a mismatch, because the loop below reads these four rows by index.
    ASSERT_EQ(items()->getItems().size(), 4u);
    // The margin is 249 - 214 = 35. It goes to the first row only; with four rows the last one
    // keeps the plain 214.
    const std::vector<float> fourHeights{249, 214, 214, 214};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items()->tableCellSizeForIndex(table, static_cast<ssize_t>(i)).height, fourHeights[i]);
        ASSERT_NE(items()->rowAt(i), nullptr);
        EXPECT_EQ(items()->rowAt(i)->getPosition(), cocos2d::Vec2(35, 107));
    }
    EXPECT_FALSE(items()->getEmptyImage()->isVisible());

    // A click on another category shows it at once; five rows put the last
    // one higher in a taller row.
    click(tab(1));
    pump.frames(2);
    EXPECT_EQ(page->getSelectedIndex(), 1);
    ASSERT_EQ(items()->getItems().size(), 5u);
    // With five rows the last cell gets the extra 35 as well, while the one before it stays at
    // 214.
    EXPECT_EQ(items()->tableCellSizeForIndex(table, 4).height, 249);
    EXPECT_EQ(items()->tableCellSizeForIndex(table, 3).height, 214);
    EXPECT_EQ(tab(1)->getTitleColor(), kGreen);
    EXPECT_EQ(tab(0)->getTitleColor(), kGrey);
    // Fixes the scroll position before the row is read, and the frame after it lets the table
    // place its cells there.
    table->setContentOffset(table->minContainerOffset());
    pump.frames(1);
    ASSERT_NE(items()->rowAt(4), nullptr);
    // Here the 35 lies below the item: 107 + 35 = 142. In the first row it lies above, which is
    // why that item stays at 107.
    EXPECT_EQ(items()->rowAt(4)->getPosition(), cocos2d::Vec2(35, 142));

    click(tab(2));
    pump.frames(2);
    EXPECT_TRUE(items()->getItems().empty());
    EXPECT_TRUE(items()->getEmptyImage()->isVisible());
    EXPECT_TRUE(items()->getEmptyText()->isVisible());
    // The answer read on opening carries the rows of each category, so the count is still 1 after
    // two switches.
    EXPECT_EQ(listRequests(), 1u) << "switching categories sends nothing";
}

TEST_F(CardTickPageTest, EachRowShowsItsState) {
    // The third value of a coupon is raw JSON appended to its fields, hence the leading comma. An
    // empty string leaves coupon_status out altogether, which is the case of the fourth row.
    api.answer("Coupon", "coupon_center",
               centre({category("全部", {coupon({1, "新券", R"(,"status":0,"coupon_status":0,"is_new":1)"}),
                                         coupon({2, "用过", R"(,"coupon_status":1,"is_new":1,"buy_info":"已兑换拳皇")"}),
                                         coupon({3, "过期", R"(,"coupon_status":2)"}),
                                         coupon({4, "无状态", ""})})}));
    ASSERT_NE(openPage(), nullptr);
    struct Case {
        size_t row;
        bool arrow;
        bool state;
        std::string stateText;
        std::string timeText;
        bool grey;
        bool fresh;
    };
    // Row 1 is sent with is_new 1, yet its new flag stays hidden because it is used, and its
    // buy_info takes the place of the expiry line. Row 3, with no coupon_status, is drawn as used
    // and grey but keeps the expiry line.
    const std::vector<Case> cases{
        {0, true, false, "", "有效期至：2027-01-31", false, true},
        {1, false, true, "已使用", "已兑换拳皇", true, false},
        {2, false, true, "已过期", "有效期至：2027-01-31", true, false},
        {3, false, true, "已使用", "有效期至：2027-01-31", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CardTickItem* row = items()->rowAt(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getArrow()->isVisible(), c.arrow);
        EXPECT_EQ(row->getStateText()->isVisible(), c.state);
        // The text of a hidden state label is left unchecked, since it has no meaning to the user.
        if (c.state) {
            EXPECT_EQ(row->getStateText()->getString(), c.stateText);
        }
        EXPECT_EQ(row->getTimeText()->getString(), c.timeText);
        EXPECT_EQ(row->getGreyPicture()->isVisible(), c.grey);
        EXPECT_EQ(row->getNewFlag()->isVisible(), c.fresh);
        EXPECT_EQ(row->getDescText()->getString(), "说明");
    }
}

TEST_F(CardTickPageTest, QuickFocusMovesChangeNothingUntilTheFocusRestsThenOnlyTheLastShows) {
    // The categories hold 1, 2, 3 and 0 rows, so the row count alone shows which one is on
    // display.
    api.answer("Coupon", "coupon_center",
               centre({category("a", {usable(1)}), category("b", {usable(2), usable(3)}),
                       category("c", {usable(4), usable(5), usable(6)}), category("d", {})}));
    ASSERT_NE(openPage(), nullptr);
    // The steps below count from the first category button, so the page must open with the focus
    // there.
    ASSERT_EQ(FocusManager::getFocusedWidget(), tab(0));
    keysInUse();
    for (int step = 1; step <= 3; ++step) {
        release(KeyCode::KEY_DOWN_ARROW);
        ASSERT_EQ(FocusManager::getFocusedWidget(), tab(step));
        // Half a second is shorter than the rest the page waits for. After the third step 1.5
        // seconds have passed in all, and the first category with its single row is still shown.
        pump.advance(0.5);
        EXPECT_EQ(page->getSelectedIndex(), 0) << step;
        EXPECT_EQ(items()->getItems().size(), 1u) << step;
    }
    // Together with the 0.5 seconds of the last step, the focus has now rested on the fourth
    // button for 1.4 seconds, enough for its category to be shown.
    pump.advance(0.9);
    pump.frames(1);
    EXPECT_EQ(page->getSelectedIndex(), 3);
    EXPECT_TRUE(items()->getEmptyImage()->isVisible());
    // All four titles are checked because the focus passed over the two in the middle, and neither
    // may be left green.
    EXPECT_EQ(tab(3)->getTitleColor(), kGreen);
    EXPECT_EQ(tab(0)->getTitleColor(), kGrey);
    EXPECT_EQ(tab(1)->getTitleColor(), kGrey);
    EXPECT_EQ(tab(2)->getTitleColor(), kGrey);
    EXPECT_EQ(FocusManager::getFocusedWidget(), tab(3)) << "the focus stays in the column";
}

TEST_F(CardTickPageTest, BackFromARowReturnsToTheCategoryAndBackInTheColumnLeaves) {
    api.answer("Coupon", "coupon_center", centre({category("a", {usable(1), usable(2)}), category("b", {usable(3)})}));
    ASSERT_NE(openPage(), nullptr);
    // The second category is selected so that a return to its button can be told from a return to
    // the first button, where the focus starts.
    click(tab(1));
    pump.frames(2);
    ASSERT_NE(items()->rowAt(0), nullptr);
    // A row the keys reached goes back to its category first.
    keysInUse();
    FocusManager::setFocus(items()->rowAt(0));
    release(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(top(), static_cast<cocos2d::ZervaVirtualScene*>(page));
    EXPECT_EQ(FocusManager::getFocusedWidget(), tab(1));
    // The same key now acts from the column. The page has to be gone from the top of the stack,
    // whatever scene comes up in its place.
    release(KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([this] { return top() != static_cast<cocos2d::ZervaVirtualScene*>(page); }));
}

TEST_F(CardTickPageTest, AFocusedLowRowScrollsIntoTheBandButNotPastTheEnd) {
    std::vector<std::string> many;
    for (int i = 1; i <= 8; ++i) many.push_back(usable(i));
    api.answer("Coupon", "coupon_center", centre({category("a", many)}));
    ASSERT_NE(openPage(), nullptr);
    cocos2d::extension::TableView* table = items()->getTable();
    // The offset and, further down, the bottom of the row are read before the focus moves, as both
    // expected values are worked out from them.
    const float before = table->getContentOffset().y;
    // Row 4 reaches below the band at the start of the list: its bottom
    // moves up to y 260.
    CardTickItem* low = items()->rowAt(4);
    ASSERT_NE(low, nullptr);
    const float bottom = NodeUtils::getWorldFrame(low).bottom;
    // A precondition of the test: the row has to start low enough for the focus to cause a scroll.
    // If the layout changes and row 4 sits higher, the test stops here instead of failing on the
    // numbers below.
    ASSERT_LE(bottom, 135);
    keysInUse();
    FocusManager::setFocus(low);
    pump.advance(0.5);
    pump.frames(2);
    // The target offset is cut to a whole number, toward zero. With before -800.5 and bottom 100,
    // the sum is -640.5 and the offset becomes -640.
    EXPECT_EQ(table->getContentOffset().y, static_cast<float>(static_cast<int>(before - bottom + 260)));
    // The row moves by as much as the offset does. In the same example it ends at -640 + 800.5 +
    // 100 = 260.5, so the cut can leave it a fraction away from 260.
    EXPECT_EQ(NodeUtils::getWorldFrame(low).bottom, static_cast<float>(static_cast<int>(before - bottom + 260)) - before + bottom);
    // The last row: the offset stops at the end of the list.
    table->setContentOffset(table->minContainerOffset());
    pump.frames(1);
    table->setContentOffset(table->maxContainerOffset());
    pump.frames(1);
    ASSERT_NE(items()->rowAt(7), nullptr);
    // The list already stands at its end, so focusing the last row has no room left to scroll and
    // the offset must remain exactly at the maximum.
    FocusManager::setFocus(items()->rowAt(7));
    pump.advance(0.5);
    pump.frames(2);
    EXPECT_EQ(table->getContentOffset().y, table->maxContainerOffset().y);
}

TEST_F(CardTickPageTest, AnExchangeHereReloadsThroughTheEventAndOneCoveredByTheGameListThroughTheFlag) {
    api.answer("Coupon", "coupon_center", centre({category("a", {usable(1)}), category("b", {usable(2)})}));
    ASSERT_NE(openPage(), nullptr);
    // Leaves the first category, so that a reload which reset the selection to 0 would be noticed.
    click(tab(1));
    pump.frames(2);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EXCHANGE_SUCCESS_ACTION);
    ASSERT_TRUE(pumpUntil([this] { return listRequests() == 2u; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(page->getSelectedIndex(), 1) << "the category stays";

    // Covered: the event no longer reaches the page; the flag does on return.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(3);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EXCHANGE_SUCCESS_ACTION);
    // Set by hand in place of the game list. The flag is static, so it outlives the page and this
    // test and has to be false again at the end.
    CardTickManagerScene::needReload = true;
    pump.frames(3);
    // Neither the event nor the flag may send a request while another scene covers the page.
    EXPECT_EQ(listRequests(), 2u);
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([this] { return listRequests() == 3u; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Extra frames give a second request time to show up: one return with the flag set must reload
    // exactly once.
    pump.frames(3);
    EXPECT_EQ(listRequests(), 3u);
    EXPECT_FALSE(CardTickManagerScene::needReload);
}

TEST_F(CardTickPageTest, AShorterAnswerKeepsTheSelectionInsideTheListAndNoCategoryShowsTheEmptyState) {
    api.answer("Coupon", "coupon_center",
               centre({category("a", {usable(1)}), category("b", {usable(2)}), category("c", {usable(3)})}));
    ASSERT_NE(openPage(), nullptr);
    click(tab(2));
    pump.frames(2);
    ASSERT_EQ(page->getSelectedIndex(), 2);
    // Replaces the answer given for the same call, so the next request gets one category where
    // there were three.
    api.answer("Coupon", "coupon_center", centre({category("a", {usable(1), usable(4)})}));
    page->requestCardTickList();
    ASSERT_TRUE(pumpUntil([this] { return listRequests() == 2u; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Index 2 no longer exists. With one category left, 0 is the only valid index, and the two
    // rows checked next prove that the new content is on display.
    EXPECT_EQ(page->getSelectedIndex(), 0);
    EXPECT_EQ(items()->getItems().size(), 2u);

    api.answer("Coupon", "coupon_center", centre({}));
    page->requestCardTickList();
    ASSERT_TRUE(pumpUntil([this] { return listRequests() == 3u; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // With no category there is nothing to select, so the rows of the previous answer must be
    // cleared as well.
    EXPECT_TRUE(items()->getItems().empty());
    EXPECT_TRUE(items()->getEmptyImage()->isVisible());
}

// What a click on a coupon's row leads to, the first test that applies
// deciding.
TEST_F(CardTickPageTest, AClickOnACouponRoutesByItsStateGamesAndSubType) {
    // What can follow a click. Nothing means no toast, no dialog, no new page and no request for
    // the extras.
    enum class Leads { Toast, Confirmation, Message, GameList, Detail, Vip, Extras, Nothing };
    struct Case {
        const char* name;
        std::string fields;
        Leads leads;
        std::string toast;
    };
    // The order of the tests shows in the cases. A status of 1 wins over a usable coupon_status,
    // and any coupon_status but 0, or none, ends in a toast. Two games open the list whatever the
    // sub_type would do: sub_type 5 sends no extras request there. With one game or none the
    // sub_type decides, and differently: sub_type 1 does nothing with one game but asks for
    // confirmation with none.
    const std::vector<Case> cases{
        {"disabled", R"(,"status":1,"coupon_status":0,"sub_type":1)", Leads::Toast, "该卡券暂不可用"},
        {"used", R"(,"coupon_status":1,"sub_type":1)", Leads::Toast, "该卡券已使用"},
        {"expired", R"(,"coupon_status":2,"sub_type":1)", Leads::Toast, "该卡券已过期"},
        {"state 3", R"(,"coupon_status":3,"sub_type":1)", Leads::Toast, "该卡券已过期"},
        {"no state", R"(,"sub_type":1)", Leads::Toast, "该卡券已过期"},
        {"two games, extras", R"(,"coupon_status":0,"sub_type":5,"games":[7,8])", Leads::GameList, ""},
        {"one game, game coupon", R"(,"coupon_status":0,"sub_type":2,"games":[7])", Leads::Confirmation, ""},
        {"one game, detail", R"(,"coupon_status":0,"sub_type":4,"games":[7])", Leads::Detail, ""},
        {"one game, time", R"(,"coupon_status":0,"sub_type":1,"games":[7])", Leads::Nothing, ""},
        {"no game, time", R"(,"coupon_status":0,"sub_type":1)", Leads::Confirmation, ""},
        {"no game, detail", R"(,"coupon_status":0,"sub_type":4)", Leads::Nothing, ""},
        {"no game, membership", R"(,"coupon_status":0,"sub_type":3)", Leads::Vip, ""},
        {"no game, extras", R"(,"coupon_status":0,"sub_type":5)", Leads::Extras, ""},
        {"no game, message", R"(,"coupon_status":0,"sub_type":6)", Leads::Message, ""},
        {"no game, unknown", R"(,"coupon_status":0,"sub_type":9)", Leads::Nothing, ""},
    };
    api.answer("Coupon", "get_modlist_by_coupon", WebApiReply::ok(R"("result":[])"));
    // The pages opened ask for their own content.
    api.answer("GameList", "game_info_with_point", WebApiReply::ok());
    api.answer("VipPage", "index", WebApiReply::ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the request count afresh for this round, so the exact counts below do not include
        // earlier cases.
        markRequests();
        api.answer("Coupon", "coupon_center", centre({category("a", {coupon({41, "拳皇", c.fields})})}));
        ASSERT_NE(openPage(), nullptr);
        // Only toasts caused by the click are to be compared, so those from opening the page are
        // dropped first.
        clearToasts();
        ASSERT_NE(items()->rowAt(0), nullptr);
        click(items()->rowAt(0));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        std::vector<DialogMessage*> shownMessages = messages();
        EXPECT_EQ(toasts(), c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
        // The casts give null for another scene type. Each of the three is compared in each case,
        // so a click that opens the wrong page fails as well as one that opens none.
        EXPECT_EQ(dynamic_cast<CouponGameListScene*>(top()) != nullptr, c.leads == Leads::GameList);
        EXPECT_EQ(dynamic_cast<GameDetailScene*>(top()) != nullptr, c.leads == Leads::Detail);
        EXPECT_EQ(dynamic_cast<BuyVipScene*>(top()) != nullptr, c.leads == Leads::Vip);
        if (c.leads == Leads::GameList) {
            EXPECT_EQ(static_cast<CouponGameListScene*>(top())->getCoupon().id(), 41);
        }
        if (c.leads == Leads::Detail) {
            EXPECT_EQ(static_cast<GameDetailScene*>(top())->getGameId(), 7);
        }
        // An exact count, so the request is proved absent in the cases that do not lead to the
        // extras.
        EXPECT_EQ(sent("get_modlist_by_coupon").size(), c.leads == Leads::Extras ? 1u : 0u);
        if (c.leads == Leads::Extras) {
            EXPECT_NE(sent("get_modlist_by_coupon")[0].find("&coupon_id=41"), std::string::npos)
                << "the coupon's own id, not the user's copy";
        }
        const bool dialog = c.leads == Leads::Confirmation || c.leads == Leads::Message;
        // Fatal on a mismatch, as the checks below read the first message by index.
        ASSERT_EQ(shownMessages.size(), dialog ? 1u : 0u);
        if (c.leads == Leads::Confirmation) {
            EXPECT_EQ(webapi_test::messageOf(shownMessages[0]), "确定使用“拳皇”吗？");
            EXPECT_EQ(webapi_test::buttonTitles(shownMessages[0]), (std::vector<std::string>{"取消", "使用"}));
        }
        if (c.leads == Leads::Message) {
            EXPECT_EQ(webapi_test::messageOf(shownMessages[0]), "请在购买游戏时使用该优惠券");
            EXPECT_EQ(webapi_test::buttonTitles(shownMessages[0]), (std::vector<std::string>{"确定"}));
        }
        // The confirmation alone must not use the coupon; that takes a click on its second button.
        EXPECT_TRUE(sent("exchange_coupon").empty());
        // The dialogs are closed and the stack emptied so that the next round finds no message,
        // toast or page of this one. The pointers in shownMessages are not used after this.
        closeEveryDialog();
        clearToasts();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(CardTickPageTest, UsingSendsTheUsersCopyAndTheGameOnlyForAGameCoupon) {
    struct Case {
        const char* name;
        std::string fields;
        std::string query;
        int adShows;
    };
    // In both cases the coupon's id is 41 and the user's copy is 541, so sending the wrong one is
    // noticed. The closing ampersand ends the last value: an id of 5410 would not match. Only the
    // game coupon is expected to show an ad.
    const std::vector<Case> cases{
        {"game coupon", R"(,"coupon_status":0,"sub_type":2,"games":[7])", "&user_coupon_id=541&game_id=7&", 1},
        {"time coupon", R"(,"coupon_status":0,"sub_type":1)", "&user_coupon_id=541&", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        // These counters run on between rounds, so each case sets them back before opening the
        // page.
        adShows = 0;
        exchanges = 0;
        api.answer("Coupon", "coupon_center", centre({category("a", {coupon({41, "拳皇", c.fields})})}));
        api.answer("Coupon", "exchange_coupon", WebApiReply::ok());
        ASSERT_NE(openPage(), nullptr);

        // Cancelling sends nothing.
        click(items()->rowAt(0));
        ASSERT_TRUE(pumpUntilNoWaiting()) << "a game coupon asks whether its game is owned";
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        // Button 0 is cancel and button 1 is use, in the order of the titles checked in the
        // routing test.
        click(messages()[0]->getButton(0));
        pump.frames(3);
        // An exchange sent all the same has reached the server by then.
        ASSERT_TRUE(pumpUntilAnswered());
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(sent("exchange_coupon").empty());

        clearToasts();
        click(items()->rowAt(0));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(FocusManager::getFocusedWidget(), messages()[0]->getButton(1)) << "use is focused";
        click(messages()[0]->getButton(1));
        // The first request came from opening the page, the second from the event that a
        // successful exchange sends.
        ASSERT_TRUE(pumpUntil([this] { return listRequests() == 2u; })) << "the event reloads the list";
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        const auto exchanged = sent("exchange_coupon");
        // Exactly one exchange for the whole round: the cancelled dialog has added none and the
        // click on use sends it once.
        ASSERT_EQ(exchanged.size(), 1u);
        EXPECT_EQ(exchanged[0].rfind("m=Coupon&a=exchange_coupon&deviceid=dev-1&logintoken=tok-1" + c.query, 0), 0u)
            << exchanged[0];
        EXPECT_EQ(toasts(), (std::vector<std::string>{"兑换成功"}));
        EXPECT_EQ(exchanges, 1);
        EXPECT_EQ(adShows, c.adShows);
        EXPECT_TRUE(messages().empty());
        clearToasts();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(CardTickPageTest, AFailedExchangeShowsTheTransferErrorAndHidesTheAnswersShownElsewhere) {
    struct Case {
        const char* name;
        WebApiReply reply;
        std::vector<std::string> toasts;
    };
    // A refusal shows the server's message with its code in brackets, as in code 3 above 券已失效. A
    // broken answer gives the network text with -5. The codes -1024 and 100000005 leave no toast
    // from this flow, even though the server sent a message with them.
    const std::vector<Case> cases{
        {"not JSON", WebApiReply::malformed(), {"网络连接失败，请检查网络后重试(-5)"}},
        {"login expired", WebApiReply::failure(-1024, "登录失效"), {}},
        {"shown by the server", WebApiReply::failure(100000005, "余额不足"), {}},
        {"refused", WebApiReply::failure(3, "券已失效"), {"券已失效(3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        exchanges = 0;
        api.answer("Coupon", "coupon_center",
                   centre({category("a", {coupon({41, "拳皇", R"(,"coupon_status":0,"sub_type":1)"})})}));
        api.answer("Coupon", "exchange_coupon", c.reply);
        ASSERT_NE(openPage(), nullptr);
        click(items()->rowAt(0));
        // Two frames are enough here: this is a time coupon with no game, so its confirmation does
        // not wait for an ownership answer.
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        clearToasts();
        click(messages()[0]->getButton(1));
        // Waits for the request to go out first. Checking only for the end of waiting could
        // succeed before the exchange had started.
        ASSERT_TRUE(pumpUntil([this] { return !sent("exchange_coupon").empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        EXPECT_EQ(toasts(), c.toasts);
        // A failure must not announce success, and without that event the list is not loaded a
        // second time, so its count stays at 1.
        EXPECT_EQ(exchanges, 0);
        EXPECT_EQ(listRequests(), 1u);
        closeEveryDialog();
        clearToasts();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(CardTickPageTest, TheExtrasAnswerOpensTheSaveMarketForOneAndTheGameListForMore) {
    struct Case {
        const char* name;
        std::string result;
        // The number also serves as the expected size of the mod list further down. That works
        // because the cases hold 0, 1 and 2 entries; a case with three would need a field of its
        // own.
        int leads;  // 0 nothing, 1 the save market, 2 the game list
    };
    const std::vector<Case> cases{
        {"none", "[]", 0},
        {"one", R"([{"game_id":7,"chargepoint_id":70}])", 1},
        {"two", R"([{"game_id":7,"chargepoint_id":70},{"game_id":8,"chargepoint_id":80}])", 2},
    };
    // The save market asks for its serials.
    api.answer("GameSave", "my_serial_list", WebApiReply::ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        api.answer("Coupon", "coupon_center",
                   centre({category("a", {coupon({41, "拳皇", R"(,"coupon_status":0,"sub_type":5)"})})}));
        api.answer("Coupon", "get_modlist_by_coupon", WebApiReply::ok(R"("result":)" + c.result));
        ASSERT_NE(openPage(), nullptr);
        clearToasts();
        click(items()->rowAt(0));
        ASSERT_TRUE(pumpUntil([this] { return !sent("get_modlist_by_coupon").empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        // Both casts may give null, and in the case without entries both have to, as the page then
        // stays on top.
        auto* market = dynamic_cast<SaveMarketScene*>(top());
        auto* games = dynamic_cast<CouponGameListScene*>(top());
        EXPECT_EQ(market != nullptr, c.leads == 1);
        EXPECT_EQ(games != nullptr, c.leads == 2);
        if (market) {
            // The single entry is passed on whole: its game_id 7 and chargepoint_id 70 both have
            // to reach the save market.
            EXPECT_EQ(market->getGameId(), 7);
            EXPECT_EQ(market->getChargepointId(), 70);
        }
        if (games) {
            // The list receives the entries of the answer together with the coupon that was
            // clicked.
            EXPECT_EQ(games->getMods().size(), 2u);
            EXPECT_EQ(games->getCoupon().id(), 41);
        }
        EXPECT_EQ(items()->getModList().size(), static_cast<size_t>(c.leads));
        // An empty answer is not treated as an error, so even the case without entries shows no
        // toast.
        EXPECT_TRUE(toasts().empty());
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

}  // namespace
