// The buy-game dialog as a user meets it: tabs, rows of tiles, the coupon
// offer, keyboard and gamepad ways between the currencies, the first-use
// explanation and the gift button.
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "chat/FriendListDialog.h"
#include "core/Global.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/DiscountCouponDialog.h"
#include "purchase/FirestShowBuyGameDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using cocos2d::ui::Widget;

// Codes that padStroke takes for the triggers: the right one leads from the gold page to the coin
// page, the left one back.
constexpr int kLeftTrigger = 1017;
constexpr int kRightTrigger = 1018;
// Title colour of a tab that is neither selected nor pressed.
const cocos2d::Color3B kGrey(188, 188, 188);

// Builds an offer without any reduction: current and original prices are equal, and less_gold and
// the coupons are left for the test to add. A price of 0 or below means the offer is not sold in
// that currency, so offer(3, 0, 300) appears in the coin row alone.
ptc::chargepoint_entity offer(int id, int gold, int coin) {
    ptc::chargepoint_entity p;
    p.set_id(id);
    p.set_chargepoint_id(id);
    p.set_show_name("畅玩 " + std::to_string(id) + " 小时");
    p.set_gold(gold);
    p.set_origin_gold(gold);
    p.set_coin(coin);
    p.set_origin_coin(coin);
    // Ten times the gold, so an offer of 100 gold carries 1000. A test can tell from that whether
    // the amount of a coupon, such as 800, has replaced it.
    p.set_rmb(gold * 10);
    p.set_deadline_time_increase(86400);
    return p;
}

// A cell of the row is a wrapper whose first child is the tile; the coupon button is another
// child, found by its name. The row must exist and contain the index, since neither is checked
// here, and a first child of another type gives null.
BuyChargePointItemLayout* tileOf(cocos2d::ui::ListView* row, size_t index) {
    return dynamic_cast<BuyChargePointItemLayout*>(row->getItems().at(index)->getChildren().front());
}

// Opens dialogs and records what they report. The two vectors grow together in the callback, so
// the same index in both belongs to one purchase. They start empty for each test, but not for each
// round of a loop inside a test.
class BuyGame : public PurchaseFixture {
protected:
    // The callback writes into this fixture through the captured pointer, so a dialog must not
    // report a choice after the fixture is gone.
    BuyGameDialog* open(std::vector<ptc::chargepoint_entity> points, bool canGift = true) {
        BuyGameDialog* dialog = BuyGameDialog::create(
            nullptr, std::move(points),
            [this](ptc::chargepoint_entity chosen, bool gold) {
                choices.push_back(chosen);
                paidWithGold.push_back(gold);
            },
            canGift);
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded here and null goes back to the caller.
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        // The dialog gets two frames to settle before a test reads focus, positions or visibility.
        pump.frames(2);
        return dialog;
    }

    // Copies of the chosen offers, so they can still be read once the dialog has closed.
    std::vector<ptc::chargepoint_entity> choices;
    std::vector<bool> paidWithGold;
};

// Both offers of a case lack the same currency, once with 0 and once with -1, and the two values
// must hide the tab alike. The tab that remains moves to the middle, takes the focus and is the
// selected one, and the pages hold a single entry.
TEST_F(BuyGame, ACurrencyWithoutPricesLeavesTheOtherTabAloneInTheMiddle) {
    const struct {
        const char* name;
        int gold, coin;
        bool canGift;
        bool goldShown, coinShown, giftShown;
        // The user's balance in the currency on show, not a price. The trailing space is part of
        // the text and is compared too.
        std::string amount;
        std::string balanceIcon;
    } cases[] = {
        {"coin only", 0, 100, true, false, true, false, "5000 ", "image/zerva_yuncoin.png"},
        {"gold only", 30, 0, true, true, false, true, "300 ", "image/zerva_gcoin.png"},
        {"gold only, no gift", 30, -1, false, true, false, false, "300 ", "image/zerva_gcoin.png"},
    };
    for (const auto& c : cases) {
        BuyGameDialog* dialog = open({offer(1, c.gold, c.coin), offer(2, c.gold, c.coin)}, c.canGift);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getGoldTab()->isVisible(), c.goldShown) << c.name;
        EXPECT_EQ(dialog->getGoldTabBar()->isVisible(), c.goldShown) << c.name;
        EXPECT_EQ(dialog->getCoinTab()->isVisible(), c.coinShown) << c.name;
        EXPECT_EQ(dialog->getCoinTabBar()->isVisible(), c.coinShown) << c.name;
        EXPECT_EQ(dialog->getGiftButton()->isVisible(), c.giftShown) << c.name;
        // The one visible tab; its bar has to sit at the same x, or the title would stand beside
        // its background.
        BuyTitlteBtn* lone = c.goldShown ? dialog->getGoldTab() : dialog->getCoinTab();
        EXPECT_FLOAT_EQ(lone->getPositionX(), 412.5f) << c.name;
        EXPECT_FLOAT_EQ((c.goldShown ? dialog->getGoldTabBar() : dialog->getCoinTabBar())->getPositionX(), 412.5f);
        EXPECT_EQ(FocusManager::getFocusedWidget(), lone) << c.name;
        EXPECT_EQ(dialog->getSelectedTab(), c.goldShown ? BuyGameDialog::kGoldTab : BuyGameDialog::kCoinTab);
        EXPECT_EQ(dialog->getPages()->getItems().size(), 1u);
        // The whole line is compared, so the order of label, amount and icon counts as well.
        // piecesOf gives a picture as a fixed word.
        EXPECT_EQ(piecesOf(dialog->getBalanceLine()), (std::vector<std::string>{"余额：", c.amount, "[picture]"}))
            << c.name;
        // Without this the dialog of the last case would still be open when the next one looks at
        // the focus.
        closeEveryDialog();
    }

    // Nothing on sale at all: no tab, no page, and B still closes.
    BuyGameDialog* empty = open({offer(1, 0, 0), offer(2, -1, -1)});
    // No tab or tile can hold the focus here, so closing must not depend on one.
    EXPECT_FALSE(empty->getGoldTab()->isVisible());
    EXPECT_FALSE(empty->getCoinTab()->isVisible());
    EXPECT_TRUE(empty->getPages()->getItems().empty());
    padStroke(1005);
    pump.frames(2);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
}

// With less_gold 80 the tile shows 80, the coupon priced 80 matches, and the choice carries gold
// 80, coupon 12 and rmb 800. With less_gold 0 the price stays 100, nothing matches, and the choice
// keeps rmb 1000 and coupon id -1.
TEST_F(BuyGame, AGoldTileSellsTheReducedPriceWithTheCouponThatMatchesIt) {
    const struct {
        int lessGold;
        std::string shown;
        int gold, couponId, rmb;
    } cases[] = {
        {80, "80", 80, 12, 800},
        // Without a reduced price the coupon's 80 matches nothing.
        {0, "100", 100, -1, 1000},
    };
    for (const auto& c : cases) {
        // Emptied so that the size check and choices[0] below refer to this round. paidWithGold
        // keeps growing, which is why its last entry is read.
        choices.clear();
        ptc::chargepoint_entity p = offer(7, 100, 0);
        // The second case sets 0 explicitly, and that must count as no reduction, not as a price
        // of nothing.
        p.set_less_gold(c.lessGold);
        ptc::chargepoint_coupon_entity coupon;
        coupon.set_gold(80);
        coupon.set_user_coupon_id(12);
        coupon.set_rmb(800);
        p.mutable_coupon().push_back(coupon);
        BuyGameDialog* dialog = open({p});
        BuyChargePointItemLayout* tile = tileOf(dialog->getGoldRow(), 0);
        EXPECT_EQ(piecesOf(tile->getPriceLine()).front(), c.shown);
        // The offer has coupons: the coupon button under the tile is shown.
        auto* couponButton = dialog->getGoldRow()->getItems().at(0)->getChildByName("coupon");
        ASSERT_NE(couponButton, nullptr);
        // The button depends on the offer having coupons, not on one matching the price: the
        // second case shows it as well.
        EXPECT_TRUE(couponButton->isVisible());
        // Without this link keys and gamepad could not get from the tile down to its coupon
        // button.
        EXPECT_EQ(tile->getDownFocusWidget(), couponButton);

        click(tile);
        pump.frames(2);
        // Stops the test here if nothing was chosen, since the next lines index into the vectors.
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_TRUE(paidWithGold.back());
        EXPECT_EQ(choices[0].gold(), c.gold);
        EXPECT_EQ(choices[0].user_coupon_id(), c.couponId);
        EXPECT_EQ(choices[0].rmb(), c.rmb);
        EXPECT_EQ(shown<BuyGameDialog>(), nullptr) << "the dialog closes after the choice";
    }
}

// Two offers side by side, one with a coupon and one without, show that the button is decided for
// each cell and that pressing it does not end the purchase dialog.
TEST_F(BuyGame, TheCouponButtonOpensTheCouponChoiceForTheAdjustedOffer) {
    ptc::chargepoint_entity p = offer(7, 100, 0);
    ptc::chargepoint_coupon_entity coupon;
    coupon.set_gold(70);
    coupon.set_user_coupon_id(5);
    p.mutable_coupon().push_back(coupon);
    BuyGameDialog* dialog = open({p, offer(8, 20, 0)});
    // A cell without coupons still has the button as a child, merely hidden, so the lookup by name
    // must succeed here too.
    EXPECT_FALSE(dialog->getGoldRow()->getItems().at(1)->getChildByName("coupon")->isVisible());
    click(dialog->getGoldRow()->getItems().at(0)->getChildByName("coupon"));
    DiscountCouponDialog* choice = shown<DiscountCouponDialog>();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isChangeMode());
    // One coupon gives two entries: the list is one longer than the offer's coupons.
    EXPECT_EQ(choice->getList()->getItems().size(), 2u);
    EXPECT_NE(shown<BuyGameDialog>(), nullptr) << "the buy-game dialog stays under it";
}

// Five offers, of which two have a gold price above 0 and all five a coin price. The gold row is
// therefore as wide as two tiles, 680. A third tile adds 379, which makes 1059, and the coin row
// stays at that width although it holds five.
TEST_F(BuyGame, RowsShowThreeTilesWholeAndScrollBeyond) {
    BuyGameDialog* dialog = open({offer(1, 10, 100), offer(2, 20, 200), offer(3, 0, 300), offer(4, 0, 400),
                                  offer(5, -1, 500)});
    // A row is read through its pointer below, so the test stops if either is missing.
    ASSERT_NE(dialog->getGoldRow(), nullptr);
    ASSERT_NE(dialog->getCoinRow(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getGoldRow()->getContentSize().width, 680);
    EXPECT_FLOAT_EQ(dialog->getCoinRow()->getContentSize().width, 1059);
    // Cells keep the charge points' places in the given list.
    EXPECT_EQ(dialog->getGoldRow()->getItems().at(1)->getTag(), 1);
    // The tag counts from zero and is not the id: the offer with id 5 carries 4.
    EXPECT_EQ(dialog->getCoinRow()->getItems().at(4)->getTag(), 4);
    EXPECT_EQ(dialog->getPages()->getItems().size(), 2u);
}

// The first offer is sold for both currencies and the second for gold alone, which gives two gold
// tiles and one coin tile. The last gold tile and the first coin tile are thus neighbours across
// the page border.
TEST_F(BuyGame, ArrowsAndTriggersMoveBetweenTheGoldAndTheCoinRow) {
    BuyGameDialog* dialog = open({offer(1, 10, 100), offer(2, 20, 0)});
    Widget* lastGold = tileOf(dialog->getGoldRow(), 1);
    Widget* firstCoin = tileOf(dialog->getCoinRow(), 0);
    // The focus is put on the edge tile by hand, because only from there does the right arrow
    // leave the gold row.
    FocusManager::setFocus(lastGold);
    FocusManager::setInputMode(0);

    // Back from touch: the dialog showed its focus under the pointer all
    // along, so the first key already moves.
    EXPECT_TRUE(lastGold->isHighlighted());
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kGoldTab);
    release(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), firstCoin);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kCoinTab);
    // Tab, page and balance have to change together with the focus; a page left behind would hide
    // the focused tile.
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1);
    // Piece 1 is the amount, after the label.
    EXPECT_EQ(piecesOf(dialog->getBalanceLine())[1], "5000 ");
    release(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), lastGold);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kGoldTab);

    padStroke(kRightTrigger);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kCoinTab);
    EXPECT_EQ(FocusManager::getFocusedWidget(), firstCoin);
    // On the coin page the right trigger has nowhere to go.
    padStroke(kRightTrigger);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kCoinTab);
    EXPECT_EQ(FocusManager::getFocusedWidget(), firstCoin);
    // Back to the last gold tile, which is both the one nearest the coin row and the one the focus
    // had left.
    padStroke(kLeftTrigger);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kGoldTab);
    EXPECT_EQ(FocusManager::getFocusedWidget(), lastGold);
    closeEveryDialog();

    // Gold alone: the right trigger stays on the gold page.
    dialog = open({offer(1, 10, 0)});
    // There is no coin page to turn to, so the trigger must neither select the hidden tab nor move
    // the page.
    padStroke(kRightTrigger);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kGoldTab);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
}

// A title has three colours: grey at rest, white when selected, green while pressed or
// highlighted. Green wins over white, so the selected gold tab starts out green because it also
// holds the focus.
TEST_F(BuyGame, TheSelectedTabIsWhiteOnTheGreenBarAndAPressedTitleTurnsGreen) {
    BuyGameDialog* dialog = open({offer(1, 10, 100)});
    // The selection is read from the file name of the bar's picture.
    const auto barOf = [](cocos2d::ui::ImageView* bar) { return bar->getFileName(); };
    // The focused tab is highlighted, which looks pressed.
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getGoldTab());
    EXPECT_EQ(dialog->getGoldTab()->getTitleColor(), cocos2d::Color3B(37, 174, 60));
    EXPECT_EQ(dialog->getCoinTab()->getTitleColor(), kGrey);
    EXPECT_EQ(barOf(dialog->getGoldTabBar()), "buygame_type_select_bk.png");
    EXPECT_EQ(barOf(dialog->getCoinTabBar()), "buygame_type_normal_bk.png");

    const WorldFrame frame = NodeUtils::getWorldFrame(dialog->getCoinTab());
    // Press and release are sent separately, with a frame between them, because a whole click
    // would leave no moment at which the pressed colour can be read.
    cocos2d::InputInjector::getInstance()->touchBegan(0, cocos2d::Vec2(frame.centerX, frame.centerY));
    pump.frames(1);
    EXPECT_EQ(dialog->getCoinTab()->getTitleColor(), cocos2d::Color3B(37, 174, 60)) << "while pressed";
    cocos2d::InputInjector::getInstance()->touchEnded(0, cocos2d::Vec2(frame.centerX, frame.centerY));
    pump.frames(1);
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kCoinTab);
    // White only now: the finger is off and the tab is selected.
    EXPECT_EQ(dialog->getCoinTab()->getTitleColor(), cocos2d::Color3B::WHITE);
    EXPECT_EQ(dialog->getGoldTab()->getTitleColor(), kGrey);
    EXPECT_EQ(barOf(dialog->getGoldTabBar()), "buygame_type_normal_bk.png");
    EXPECT_EQ(barOf(dialog->getCoinTabBar()), "buygame_type_select_bk.png");

    // The focus moving onto a tab selects it as well.
    FocusManager::setFocus(dialog->getCoinTab());
    keysInUse();
    release(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getGoldTab());
    EXPECT_EQ(dialog->getSelectedTab(), BuyGameDialog::kGoldTab);
}

// A frame drawn round the tab: a shown picture among the tab's children that
// encloses it on every side.
bool framed(Widget* tab) {
    const WorldFrame own = NodeUtils::getWorldFrame(tab);
    for (cocos2d::Node* child : tab->getChildren()) {
        auto* picture = dynamic_cast<cocos2d::ui::ImageView*>(child);
        // A picture also counts as hidden when one of its ancestors is.
        if (!picture || !FocusManager::isVisibleInTree(picture)) continue;
        const WorldFrame frame = NodeUtils::getWorldFrame(picture);
        // All four comparisons are strict, so a background of exactly the tab's size is no frame.
        // For a tab from 0 to 100, a picture from -5 to 105 passes on that axis and one from 0 to
        // 105 does not.
        if (frame.left < own.left && frame.bottom < own.bottom && frame.right > own.right && frame.top > own.top) {
            return true;
        }
    }
    return false;
}

// The frame has to follow the focus off the tab and back again, whether there are two tabs or a
// lone one.
TEST_F(BuyGame, OpenedByKeysTheTabThatHoldsTheFocusStandsInAFrameTillTheFocusLeaves) {
    const struct {
        const char* name;
        int gold, coin;
        bool goldFocused;
    } cases[] = {
        {"both currencies", 10, 100, true},
        {"coins alone", 0, 100, false},
        {"gold alone", 10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before opening, since the dialog decides how to show its first focus by the input
        // in use at that moment.
        keysInUse();
        BuyGameDialog* dialog = open({offer(1, c.gold, c.coin), offer(2, c.gold, c.coin)});
        ASSERT_NE(dialog, nullptr);
        Widget* lit = c.goldFocused ? dialog->getGoldTab() : dialog->getCoinTab();
        Widget* other = c.goldFocused ? dialog->getCoinTab() : dialog->getGoldTab();
        EXPECT_EQ(FocusManager::getFocusedWidget(), lit);
        EXPECT_TRUE(framed(lit)) << "the focused tab shows no frame";
        EXPECT_FALSE(framed(other));
        // Down to the tiles: a tile is lit, the tab no longer.
        release(KeyCode::KEY_DOWN_ARROW);
        // Any tile will do; which one gets the focus is not fixed here.
        EXPECT_NE(dynamic_cast<BuyChargePointItemLayout*>(FocusManager::getFocusedWidget()), nullptr);
        EXPECT_FALSE(framed(lit)) << "the frame stays on the tab the focus left";
        release(KeyCode::KEY_UP_ARROW);
        EXPECT_EQ(FocusManager::getFocusedWidget(), lit);
        EXPECT_TRUE(framed(lit)) << "the tab the focus came back to";
        closeEveryDialog();
    }

    // Opened under the mouse, the frame goes with the lit look the dialog
    // shows; a click on the coin tab takes both to it.
    FocusManager::setInputMode(0);
    BuyGameDialog* dialog = open({offer(1, 10, 100)});
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getGoldTab());
    // Compares the two states with each other instead of with a fixed value: lit with a frame and
    // unlit without one both pass, a mixture fails.
    EXPECT_EQ(framed(dialog->getGoldTab()), dialog->getGoldTab()->isHighlighted());
    click(dialog->getCoinTab());
    EXPECT_FALSE(framed(dialog->getGoldTab()));
    EXPECT_EQ(framed(dialog->getCoinTab()), dialog->getCoinTab()->isHighlighted());
}

// The flag in the user profile is true while the explanation is still due. Three openings in a row
// check that one channel skips it, another shows it, and a later opening no longer does.
TEST_F(BuyGame, TheFirstUseExplanationShowsOnceAndNeverOnSaltero) {
    UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(true);
    useChannel("saltero");
    open({offer(1, 10, 100)});
    // The flag is not set again before the next opening, so skipping the explanation here must
    // also leave it due.
    EXPECT_EQ(shown<FirestShowBuyGameDialog>(), nullptr);
    closeEveryDialog();

    useChannel("zerva_pc");
    open({offer(1, 10, 100)});
    FirestShowBuyGameDialog* intro = shown<FirestShowBuyGameDialog>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->getGoldPicture()->isVisible());
    click(intro->getGoldPicture());
    pump.frames(1);
    // The same pointer is expected, so the second page belongs to the same dialog and not to a new
    // one.
    ASSERT_EQ(shown<FirestShowBuyGameDialog>(), intro) << "the first click turns the page";
    EXPECT_FALSE(intro->getGoldPicture()->isVisible());
    EXPECT_TRUE(intro->getCoinPicture()->isVisible());
    // The focus moves on with the page; on the hidden gold picture it would leave keys and gamepad
    // without a target.
    EXPECT_EQ(FocusManager::getFocusedWidget(), intro->getCoinPicture());
    click(intro->getCoinPicture());
    pump.frames(2);
    EXPECT_EQ(shown<FirestShowBuyGameDialog>(), nullptr);
    // Cleared once the second page has been clicked away, which keeps the next opening quiet.
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestShowBuyGameDialog());
    EXPECT_NE(shown<BuyGameDialog>(), nullptr);
    closeEveryDialog();

    open({offer(1, 10, 100)});
    EXPECT_EQ(shown<FirestShowBuyGameDialog>(), nullptr) << "explained once";
}

// One offer is sold for gold only and the other for coins only. Both must arrive, so the picker
// gets the given list and not the row on show.
TEST_F(BuyGame, TheGiftButtonHandsTheWholeListToTheFriendPickerAndCloses) {
    ptc::chargepoint_entity reduced = offer(1, 100, 0);
    reduced.set_less_gold(80);
    BuyGameDialog* dialog = open({reduced, offer(2, 0, 100)});
    click(dialog->getGiftButton());
    pump.frames(2);
    FriendListDialog* friends = shown<FriendListDialog>();
    ASSERT_NE(friends, nullptr);
    EXPECT_FALSE(friends->isSingleItem());
    ASSERT_EQ(friends->getChargepoints().size(), 2u);
    // A purchase of this offer would report the reduced 80; the gift keeps 100 and leaves
    // less_gold separate.
    EXPECT_EQ(friends->getChargepoints()[0].gold(), 100) << "unadjusted";
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    // Giving is not buying: the dialog closes without calling the choice callback.
    EXPECT_TRUE(choices.empty());
}

TEST_F(BuyGame, CoinTilesPayWithCoinsAndBClosesWithoutAChoice) {
    BuyGameDialog* dialog = open({offer(1, 10, 100), offer(2, 0, 250)});
    // Selected directly, since this test is about the payment and not about the ways to the tab.
    dialog->selectTab(BuyGameDialog::kCoinTab);
    pump.frames(1);
    click(tileOf(dialog->getCoinRow(), 1));
    pump.frames(2);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_FALSE(paidWithGold[0]);
    // The second coin tile is the offer without a gold price, so 250 shows that the right offer
    // was taken.
    EXPECT_EQ(choices[0].coin(), 250);

    open({offer(1, 10, 100)});
    padStroke(1005);
    pump.frames(2);
    EXPECT_EQ(shown<BuyGameDialog>(), nullptr);
    // Still the one choice from the first dialog: closing the second reported nothing.
    EXPECT_EQ(choices.size(), 1u);
}

}  // namespace
