// The cards and coupons of the demo player, answered by the local service
// from the demo data: what `scripts/run --local` shows, and the service
// keeping the exchange the user makes.
#include <functional>
#include <string>
#include <vector>

#include "CouponTestSupport.h"
#include "DemoServiceFixture.h"
#include "catalogue/GameListItemLayout.h"
#include "purchase/CardTickItem.h"
#include "purchase/CardTickLayout.h"
#include "purchase/CouponDlcListItem.h"
#include "purchase/CouponGameListScene.h"
#include "recharge/TabColumn.h"
#include "saves/SaveMarketScene.h"
#include "extension/CCTableViewCell.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace purchase_test;

// Opens the cards and coupons page, clicks a coupon's row and follows the scenes and messages that
// come of it, then compares the page's lists with what they were. openPage stores the page that
// titles() reads, and has to come first; choice() and tileAt() look at whatever scene is on top at
// that moment. Answers arrive while frames are pumped, so the steps wait for a condition before
// they touch a node. Rows are picked by index and so rest on the order of the demo data: 0 is the
// two-game coupon, 1 the one for 星际突击, 2 the one for extras.
class CouponDemo : public localservice::DemoServiceFixture<CouponFixture> {
protected:
    // Makes a new page on every call, which loads its lists anew, and replaces the stored pointer.
    // The waits use EXPECT because ASSERT cannot leave a function that returns a value, so a page
    // that failed to load is still returned.
    CardTickManagerScene* openPage() {
        page = CardTickManagerScene::create();
        cocos2d::Director::getInstance()->pushScene(page);
        // A page just pushed has no categories until its answer is in; titles() would throw on it.
        EXPECT_TRUE(pumpUntil([this] { return !page->getCategories().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }
    // Category 0 holds the usable coupons, 1 the used and expired ones. A category that is not
    // there makes at() throw.
    std::vector<std::string> titles(size_t category) const {
        std::vector<std::string> found;
        for (const auto& coupon : page->getCategories().at(category).item()) found.push_back(coupon.title());
        return found;
    }
    // Null while another scene is on top, which lets a wait use it as its condition.
    CouponGameListScene* choice() const { return dynamic_cast<CouponGameListScene*>(top()); }
    // Null when the grid has no cell at the index just now. The picker must be on top already, as
    // choice() is not checked. Callers cast the result by the tag they gave, so the two have to
    // match.
    cocos2d::Node* tileAt(size_t index, int tag) const {
        auto* cell = choice()->getGrid()->cellAtIndex(static_cast<ssize_t>(index));
        return cell ? cell->getChildByTag(CouponGameListScene::kHolderTag)->getChildByTag(tag) : nullptr;
    }

    // Not owned here: the scene stack keeps the page alive, and the pointer is stale once the page
    // is popped, until openPage is called again.
    CardTickManagerScene* page = nullptr;
};

TEST_F(CouponDemo, AGameCouponIsExchangedForOneOfItsGamesAndThenListedAsUsed) {
    ASSERT_NE(openPage(), nullptr);
    ASSERT_EQ(page->getColumn()->getTitles(), (std::vector<std::string>{"可使用", "已使用/已过期"}));
    EXPECT_EQ(titles(0), (std::vector<std::string>{"双游戏兑换券", "星际突击兑换券", "扩展包兑换券", "购游优惠券"}));
    EXPECT_EQ(titles(1).size(), 3u);

    click(page->getItemLayout()->rowAt(0));
    // The test for null comes first because the click does not bring up the picker at once; its
    // games arrive later still.
    ASSERT_TRUE(pumpUntil([this] { return choice() && choice()->getGames().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    auto* first = static_cast<GameListItemLayout*>(tileAt(0, CouponGameListScene::kGameTileTag));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGameId(), 1001);
    auto* cell = choice()->getGrid()->cellAtIndex(0);
    // The saving hangs on the cell itself, beside the holder that tileAt goes through.
    EXPECT_EQ(static_cast<cocos2d::ui::Text*>(cell->getChildByTag(CouponGameListScene::kSavingTextTag))->getString(),
              "省30");

    // 星际突击 is the demo player's already: the coupon goes for the other.
    auto* second = static_cast<GameListItemLayout*>(tileAt(1, CouponGameListScene::kGameTileTag));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getGameId(), 1002);
    click(second);
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "确定用兑换券兑换《暗影忍者》吗？");
    // Button 1 confirms the exchange; button 0 would cancel it.
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([this] { return top() == page; })) << "back on the cards and coupons";
    // The old list of four stays in place until the new answer is in, so the count of three marks
    // the reload as done.
    ASSERT_TRUE(pumpUntil([this] { return titles(0).size() == 3u; })) << "the page reloads on its return";
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(titles(0), (std::vector<std::string>{"星际突击兑换券", "扩展包兑换券", "购游优惠券"}));
    // The spent coupon is first among the used ones, and its buy_info names the game it went for.
    EXPECT_EQ(titles(1).front(), "双游戏兑换券");
    EXPECT_EQ(page->getCategories().at(1).item().front().buy_info(), "已兑换《暗影忍者》");
}

// The used and expired tab: each row says its one state, in its state text
// and its description alike.
TEST_F(CouponDemo, AnExpiredCouponReadsExpiredOnly) {
    ASSERT_NE(openPage(), nullptr);
    click(page->getColumn()->buttonAt(1));
    pump.frames(2);
    ASSERT_EQ(page->getSelectedIndex(), 1);
    CardTickItem* expired = nullptr;
    // The row is looked up by its title and not by its place, and rowAt may give null, hence the
    // test before the title is read.
    for (size_t i = 0; i < page->getItemLayout()->getItems().size(); ++i) {
        CardTickItem* row = page->getItemLayout()->rowAt(i);
        if (row && row->getTitleText()->getString() == "新人礼券") expired = row;
    }
    ASSERT_NE(expired, nullptr);
    EXPECT_TRUE(expired->getStateText()->isVisible());
    EXPECT_EQ(expired->getStateText()->getString(), "已过期");
    // The state text alone would not show a description that still calls the coupon used.
    EXPECT_EQ(expired->getDescText()->getString().find("已使用"), std::string::npos)
        << expired->getDescText()->getString();
    EXPECT_EQ(expired->getTimeText()->getString(), "有效期至：2026-12-01");
}

// 星际突击 is the demo player's: the two-game coupon's choice refuses it by
// a click, Return and A alike, and the coupon for it alone says he owns it
// where it offered 使用; both coupons stay his to use.
TEST_F(CouponDemo, ACouponIsNotSpentOnAGameHeOwns) {
    ASSERT_NE(openPage(), nullptr);
    click(page->getItemLayout()->rowAt(0));
    ASSERT_TRUE(pumpUntil([this] { return choice() && choice()->getGames().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // Kept so that each press can be shown to leave this very picker on top, neither closed nor
    // covered.
    CouponGameListScene* picker = choice();
    auto* owned = static_cast<GameListItemLayout*>(tileAt(0, CouponGameListScene::kGameTileTag));
    ASSERT_NE(owned, nullptr);
    ASSERT_EQ(owned->getGameId(), 1001);
    EXPECT_EQ(owned->getBadgeText()->getString(), "已拥有");
    const struct {
        const char* way;
        std::function<void()> press;
    } presses[] = {
        {"click", [&] { click(owned); }},
        {"Return",
         [&] {
             // Called before the focus is set, as the key acts on the focused tile.
             keysInUse();
             FocusManager::setFocus(owned);
             release(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
         }},
        {"A",
         [&] {
             FocusManager::setFocus(owned);
             padStroke(1004);
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.way);
        // Without this the toast of one way would still be listed for the next, and a press that
        // did nothing could pass.
        clearToasts();
        p.press();
        pump.frames(2);
        EXPECT_TRUE(messages().empty()) << "no question to exchange it";
        EXPECT_EQ(toasts(), (std::vector<std::string>{"您已拥有该游戏，请选择其他游戏"}));
        EXPECT_EQ(top(), picker);
    }
    clearToasts();
    // The refusals leave the picker open, so the case goes back to the coupon list itself.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // This coupon has no other game to offer, so a message takes the place of the picker.
    click(page->getItemLayout()->rowAt(1));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "您已拥有《星际突击》，无需使用“星际突击兑换券”");
    EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"确定"}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), messages()[0]->getButton(0));
    click(messages()[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));

    // Leaving the page and opening a new one fetches the lists again, so the four coupons below
    // come from the service and not from what the old page held.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(titles(0), (std::vector<std::string>{"双游戏兑换券", "星际突击兑换券", "扩展包兑换券", "购游优惠券"}));
}

TEST_F(CouponDemo, AnExtrasCouponOffersItsExtrasWithTheirPrices) {
    ASSERT_NE(openPage(), nullptr);
    click(page->getItemLayout()->rowAt(2));
    ASSERT_TRUE(pumpUntil([this] { return choice() != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // The two extras fill the list that games fill for the other coupons; the tiles are then
    // fetched by the tag for extras.
    ASSERT_EQ(choice()->getMods().size(), 2u);
    auto* priced = static_cast<CouponDlcListItem*>(tileAt(0, CouponGameListScene::kExtraTileTag));
    auto* notSold = static_cast<CouponDlcListItem*>(tileAt(1, CouponGameListScene::kExtraTileTag));
    ASSERT_NE(priced, nullptr);
    ASSERT_NE(notSold, nullptr);
    EXPECT_EQ(priced->getShortName()->getString(), "速通存档");
    EXPECT_EQ(priced->getPrice()->getString(), "60");
    // An extra that is not sold keeps its tile and says so where the other has its price.
    EXPECT_TRUE(notSold->getNotForSale()->isVisible());

    // The extra is a save serial of the demo's save game: its market opens
    // with the serial on sale.
    click(priced);
    ASSERT_TRUE(pumpUntil([this] { return dynamic_cast<SaveMarketScene*>(top()) != nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Both ids come from the extra that was clicked: the game, and the charge point within it.
    EXPECT_EQ(static_cast<SaveMarketScene*>(top())->getGameId(), 1019);
    EXPECT_EQ(static_cast<SaveMarketScene*>(top())->getChargepointId(), 10194);
    EXPECT_TRUE(toasts().empty()) << "the service answers the market";
}

}  // namespace
