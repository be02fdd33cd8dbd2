// The in-game membership dialog: which pages it offers by the membership
// and svipOnly, its single tab, the triggers between the pages and the
// purchase answers.
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "testing/Patience.h"
#include "VipTestSupport.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "purchase/BuyVipChargePointItemLayout.h"
#include "purchase/GameBuySVIPDialog.h"
#include "purchase/SignWardDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;
using vip_test::offersBody;

// Fixture for the cases below. open() scripts the offers, shows the dialog and waits until they
// are in, and namesOf() turns a page's cards into names that can be compared with a list.
class InGameVipDialog : public PurchaseFixture {
protected:
    // The answer is scripted before the dialog exists, so its request cannot meet an unprepared
    // server. Returns null when creation fails, so callers assert on the result before using it.
    GameBuySVIPDialog* open(bool svipOnly, const std::string& offers = offersBody(2, 2, 2)) {
        api.answer("money", "svip_vip_chargepoints", offers);
        GameBuySVIPDialog* dialog = GameBuySVIPDialog::create(nullptr, svipOnly);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void. After a timeout the dialog is still returned, without offers.
        EXPECT_TRUE(pumpUntil([&] { return dialog->hasOffers(); }));
        pump.frames(2);
        return dialog;
    }
    // Keeps the order of the cards, so a comparison checks sorting as well as content. A page
    // without cards gives an empty list.
    static std::vector<std::string> namesOf(const std::vector<BuyVipChargePointItemLayout*>& cards) {
        std::vector<std::string> names;
        for (auto* card : cards) names.push_back(card->getChargepoint().name());
        return names;
    }
};

TEST_F(InGameVipDialog, PagesFollowTheMembershipAndSvipOnly) {
    using Names = std::vector<std::string>;
    // An empty second list means a single tab. It is not the same as kNoSecondPage: the SVIP and
    // VIP member has one page, with the upgrades on it, and still reports kUpgrades.
    struct Case {
        const char* name;
        bool vip, svip, svipOnly;
        Names first, second;
        GameBuySVIPDialog::SecondPage secondPage;
    };
    const Case cases[] = {
        {"no membership", false, false, false, {"svip-0", "svip-1"}, {"vip-0", "vip-1"},
         GameBuySVIPDialog::kVipTerms},
        {"no membership, SVIP only", false, false, true, {"svip-0", "svip-1"}, {}, GameBuySVIPDialog::kNoSecondPage},
        {"VIP member", true, false, false, {"svip-0", "svip-1"}, {"up-0", "up-1"}, GameBuySVIPDialog::kUpgrades},
        {"SVIP and VIP member", true, true, true, {"up-0", "up-1"}, {}, GameBuySVIPDialog::kUpgrades},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set in each round, since the value from the round before would otherwise
        // carry over, and before open(), so that the dialog is built and filled under them.
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        GameBuySVIPDialog* dialog = open(c.svipOnly);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(namesOf(dialog->cardsOf(0)), c.first);
        EXPECT_EQ(namesOf(dialog->cardsOf(1)), c.second);
        EXPECT_EQ(dialog->getSecondPage(), c.secondPage);
        // Taken from the expected names and not from secondPage, which is kUpgrades both with two
        // tabs and with one.
        const bool two = !c.second.empty();
        EXPECT_TRUE(dialog->getLeftTab()->isVisible());
        EXPECT_EQ(dialog->getRightTab()->isVisible(), two);
        if (two) {
            EXPECT_FLOAT_EQ(dialog->getLeftTab()->getPositionX(), 262);
            EXPECT_EQ(dialog->getRightTab()->getTitleText(),
                      Utils::getString(c.secondPage == GameBuySVIPDialog::kVipTerms ? "game_menu_buy_vip"
                                                                                    : "game_menu_upto_svip"));
        } else {
            // One tab, centred.
            EXPECT_FLOAT_EQ(dialog->getLeftTab()->getPositionX(), 412.5f);
            EXPECT_FLOAT_EQ(dialog->getLeftTabUnderline()->getPositionX(), 412.5f);
        }
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getLeftTab());
        EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
        closeEveryDialog();
    }
}

// Shown over a page, the dialog leaves the stage when another page is
// pushed over it while the offers load, and the answer that comes meanwhile
// is not shown; back on the stage the dialog asks again and shows the offers.
TEST_F(InGameVipDialog, OffersAnsweredWhileAPageCoversTheDialogAreAskedAgainOnReturn) {
    // The delay leaves time to cover the dialog before the answer arrives. The same reply also
    // serves the second request, so the return has to wait for it too.
    api.answer("money", "svip_vip_chargepoints", webapitest::WebApiReply::json(offersBody(2, 2, 2)).delayed(300));
    // open() does not fit here, as it would wait for the offers. The reference keeps the dialog
    // valid for the checks made while it is off the stage.
    cocos2d::RefPtr<GameBuySVIPDialog> dialog(GameBuySVIPDialog::create(root, false));
    ASSERT_NE(dialog.get(), nullptr);
    dialog->show();
    pump.frames(2);
    // The director changes scenes on a following frame, hence the frames pumped before the check
    // that the dialog has stopped running.
    cocos2d::Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    ASSERT_FALSE(dialog->isRunning());
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("svip_vip_chargepoints").size() == 1; }));
    // The answer has come and been handled, the dialog off the stage.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_FALSE(dialog->hasOffers());

    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return dialog->hasOffers(); }));
    // One request whose answer was not shown and one made on return; a higher count would mean
    // that the dialog asks repeatedly.
    EXPECT_EQ(queriesOf("svip_vip_chargepoints").size(), 2u);
    EXPECT_FALSE(dialog->cardsOf(0).empty());
}

// Focus enters a page at the edge it is reached from: the first card when turning right, the last
// card when turning left.
TEST_F(InGameVipDialog, TriggersTurnBetweenThePagesAndStopAtTheEnds) {
    GameBuySVIPDialog* dialog = open(false);
    ASSERT_NE(dialog, nullptr);
    padStroke(1018);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->cardsOf(1).front());
    EXPECT_EQ(dialog->getRightTab()->getTitleColor(), cocos2d::Color3B::WHITE);
    padStroke(1018);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1) << "no page right of the second";
    padStroke(1017);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->cardsOf(0).back());
    // The arrow only turns the page; the focus manager follows the link.
    keysInUse();
    // Focus is on the last card of the first page at this point, left there by the turn back, so
    // the right arrow crosses to the second page's first card.
    release(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->cardsOf(1).front());
}

TEST_F(InGameVipDialog, EachPurchaseAnswerIsHandled) {
    // The second SVIP term carries a coupon offer at its price.
    const std::string coupon = R"(,"coupon":[{"title":"满400减0","gold":400,"user_coupon_id":9,"rmb":3990}])";
    // Just two SVIP terms are offered, and the one with the coupon comes last, which is why the
    // cases click the back card.
    const std::string offers = R"({"ret":0,"msg":"ok","vip_info":{"svip_chargepoint_arr":[)" +
                               vip_test::chargepointJson("svip", 0) + "," + vip_test::chargepointJson("svip", 1, coupon) +
                               "]}}";
    // What one purchase answer should lead to: whether the membership dialog closes, which toasts
    // appear, and whether the gained coupons are shown in a SignWardDialog.
    struct Case {
        const char* name;
        std::string answer;
        bool closes;
        std::vector<std::string> toasts;
        bool coupons;
    };
    // The in-game payment for missing gold asks for its methods.
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    // Gathered over all the cases and checked after the loop, so a payment dialog opened by the
    // wrong answer shows up as a second entry.
    std::vector<ptc::chargepoint_entity> shortages;
    const Case cases[] = {
        {"refused", R"({"ret":3,"msg":"暂不可购买"})", false, {"暂不可购买"}, false},
        {"bought with gained coupons",
         R"({"ret":0,"msg":"ok","content":{"gain_coupon":{"coupon":[{"id":5,"title":"满100减10"}]}}})", true,
         {Utils::getString("buy_success_tips")}, true},
        {"too little gold", R"({"ret":-108,"msg":"金币不足"})", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBuySVIPDialog* dialog = open(true, offers);
        ASSERT_NE(dialog, nullptr);
        // Cleared once the dialog is open, so that the toasts compared below come from the
        // purchase alone.
        clearToasts();
        api.answerOnce("money", "purchase", c.answer);
        const size_t before = queriesOf("purchase").size();
        click(dialog->cardsOf(0).back());
        // The request is awaited first, because right after the click there may be no waiting
        // dialog yet and the next wait could end too early.
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
        EXPECT_NE(queriesOf("purchase").back().find("user_coupon_id=9"), std::string::npos);
        EXPECT_EQ(shown<GameBuySVIPDialog>() == nullptr, c.closes);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(shown<SignWardDialog>() != nullptr, c.coupons);
        // The charge point is copied into the list, so it can still be read after
        // closeEveryDialog() has removed the payment dialog.
        if (auto* payment = shown<GameNoEnoughMoneyDialog>()) shortages.push_back(payment->getChargepoint());
        closeEveryDialog();
    }
    // The gold-less prompt is handed the price paid, the coupon and the
    // in-game membership id.
    ASSERT_EQ(shortages.size(), 1u) << "only too little gold opens the in-game payment";
    const ptc::chargepoint_entity& shortage = shortages.back();
    // The id is the dialog's own constant instead of the term's, while gold 400, coupon 9 and rmb
    // 3990 are the values of the coupon offer above.
    EXPECT_EQ(shortage.id(), GameBuySVIPDialog::kGoldLessId);
    EXPECT_EQ(shortage.gold(), 400);
    EXPECT_EQ(shortage.user_coupon_id(), 9);
    EXPECT_EQ(shortage.rmb(), 3990);
}

// The dialog is created by hand, since open() expects offers and would fail the case when none
// come.
TEST_F(InGameVipDialog, AFailedOfferRequestLeavesTheDialogClosable) {
    api.answer("money", "svip_vip_chargepoints", R"({"ret":-2,"msg":"x"})");
    GameBuySVIPDialog* dialog = GameBuySVIPDialog::create(nullptr, false);
    dialog->show();
    // This waits for the request; the frames after it give the refusal time to be handled before
    // the dialog's state is checked.
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    pump.frames(10);
    EXPECT_FALSE(dialog->hasOffers());
    EXPECT_FALSE(dialog->getLeftTab()->isVisible());
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([this] { return shown<GameBuySVIPDialog>() == nullptr; }));
}

}  // namespace
