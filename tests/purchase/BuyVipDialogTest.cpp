// The VIP purchase dialog as a user meets it: the offers loaded from the
// test web API, tabs and pages by the lists offered and the membership, the
// price panel and its coupon, keys and triggers between pages, each
// purchase answer, the gift mode and closing while the offers load.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PurchaseTestSupport.h"
#include "testing/Patience.h"
#include "VipTestSupport.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "chat/FriendListDialog.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipDialogItem.h"
#include "purchase/DialogInfoBk.h"
#include "purchase/PurchasePages.h"
#include "purchase/DiscountCouponDialog.h"
#include "purchase/DisountCouponDialogItem.h"
#include "purchase/SignWardDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "signin/GoAnyWhere.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace purchase_test;
using vip_test::offersBody;
using Page = BuyVipDialog::Page;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using cocos2d::ui::Widget;

constexpr int kLeftTrigger = 1017;
constexpr int kRightTrigger = 1018;

class VipDialog : public PurchaseFixture {
protected:
    // Opens the dialog in purchase mode over the offers answer and waits
    // until its pages stand.
    BuyVipDialog* open(const std::string& offers, bool svipOnly = false, bool noInitialFocus = true) {
        api.answer("money", "svip_vip_chargepoints", offers);
        BuyVipDialog* dialog = BuyVipDialog::create(nullptr, svipOnly, noInitialFocus);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        EXPECT_TRUE(pumpUntil([&] { return !dialog->isLoading(); }));
        pump.frames(2);
        return dialog;
    }
    // Clicks buy on the selected term and waits for its answer.
    void buy(BuyVipDialog* dialog, const std::string& answer) {
        api.answerOnce("money", "purchase", answer);
        const size_t before = queriesOf("purchase").size();
        click(dialog->getBuyButton());
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(3);
    }
    std::string text(cocos2d::ui::Text* label) const { return label ? label->getString() : "(none)"; }
};

TEST_F(VipDialog, TabsStandByTheListsOfferedAndTheMembership) {
    struct Case {
        const char* name;
        int svip, upgrade, vip;
        bool vipMember;
        bool svipOnly;
        std::vector<Page> tabs;  // shown, left to right
        std::vector<float> xs;
    };
    const Case cases[] = {
        {"all three for a VIP member", 2, 2, 2, true, false, {Page::kSvipPage, Page::kUpgradePage, Page::kVipPage},
         {89, 414, 739}},
        {"no VIP: the upgrades are ignored", 2, 2, 2, false, false, {Page::kSvipPage, Page::kVipPage},
         {248.5f, 573.5f}},
        {"SVIP only, no VIP page", 2, 2, 2, true, true, {Page::kSvipPage, Page::kUpgradePage}, {248.5f, 573.5f}},
        {"SVIP terms alone", 2, 0, 0, false, false, {Page::kSvipPage}, {411}},
        {"no SVIP terms: the VIP terms alone", 0, 0, 3, false, false, {Page::kVipPage}, {411}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setVip(c.vipMember);
        BuyVipDialog* dialog = open(offersBody(c.svip, c.upgrade, c.vip), c.svipOnly);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->getPanel()->isVisible());
        std::vector<Page> shown;
        for (Page page : {Page::kSvipPage, Page::kUpgradePage, Page::kVipPage}) {
            if (dialog->getTab(page)->isVisible()) shown.push_back(page);
            EXPECT_EQ(dialog->getTab(page)->isVisible(), dialog->getTabUnderline(page)->isVisible());
        }
        ASSERT_EQ(shown, c.tabs);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_FLOAT_EQ(dialog->getTab(shown[i])->getPositionX(), c.xs[i]);
            EXPECT_FLOAT_EQ(dialog->getTabUnderline(shown[i])->getPositionX(), c.xs[i]);
            // Page indices follow the pages built.
            EXPECT_EQ(dialog->pageIndexOf(shown[i]), static_cast<int>(i));
        }
        // The first shown tab's first term is selected, and the buy button
        // buys it.
        EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
        EXPECT_EQ(dialog->getSelectedChargepoint().name(), c.svip ? "svip-0" : "vip-0");
        EXPECT_EQ(dialog->getTab(shown[0])->getTitleColor(), cocos2d::Color3B::WHITE);
        closeEveryDialog();
    }
    // Only the last case is bought: its buy button has its listener.
    MyUser::setVip(false);
    BuyVipDialog* dialog = open(offersBody(0, 0, 3));
    buy(dialog, R"({"ret":5,"msg":"稍后再试"})");
    ASSERT_EQ(queriesOf("purchase").size(), 1u);
    EXPECT_NE(queriesOf("purchase")[0].find("chargepointid=300"), std::string::npos) << queriesOf("purchase")[0];
}

TEST_F(VipDialog, TheRoutersVipTypeOneFocusesTheVipTabAndOthersFocusNothing) {
    MyUser::setVip(true);
    BuyVipDialog* dialog = open(offersBody(2, 2, 2), false, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTab(Page::kVipPage));
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 2);
    EXPECT_EQ(dialog->getSelectedChargepoint().name(), "vip-0");
    EXPECT_EQ(text(dialog->getPayText()), "300");
    closeEveryDialog();

    // From the privileges page: the SVIP page, its first term, no focus.
    dialog = open(offersBody(2, 2, 2), false);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
    EXPECT_EQ(dialog->getSelectedChargepoint().name(), "svip-0");
    EXPECT_EQ(FocusManager::getFocusedWidget(), nullptr);
    closeEveryDialog();

    // The router's action 57: only Vtype 1 hands the focus to the VIP tab.
    registerPurchasePages();
    for (const auto& [params, noFocus] : {std::pair{R"({"Vtype":1})", false}, std::pair{R"({"Vtype":2})", true}}) {
        GoAnyWhere(57, params);
        pump.frames(1);
        BuyVipDialog* routed = shown<BuyVipDialog>();
        ASSERT_NE(routed, nullptr) << params;
        EXPECT_EQ(routed->hasNoInitialFocus(), noFocus) << params;
        EXPECT_FALSE(routed->isSvipOnly());
        closeEveryDialog();
    }
    ZervaScene::hooks() = ZervaSceneHooks{};
}

TEST_F(VipDialog, ThePricePanelShowsTheDiscountAsADifferenceAndTheCouponInUse) {
    // gold 300, 400 before the discount, no reduced price.
    BuyVipDialog* dialog = open(offersBody(3, 0, 0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog->getOriginPriceText()), "400");
    EXPECT_EQ(text(dialog->getDiscountText()), "-100");
    EXPECT_EQ(text(dialog->getPayText()), "300");
    EXPECT_FALSE(dialog->getCouponText()->isVisible());
    EXPECT_FALSE(dialog->getPriceFrame()->isEnabled()) << "no coupon offers: the frame is not pressable";
    closeEveryDialog();

    // Two coupon offers, the reduced price that of the second one.
    const std::string coupons =
        R"(,"buy_way":"coupon","less_gold":250,"coupon":[{"title":"满300减20","gold":280,"user_coupon_id":7,"rmb":2800},)"
        R"({"title":"满300减50","gold":250,"user_coupon_id":8,"rmb":2500}])";
    dialog = open(R"({"ret":0,"msg":"ok","vip_info":{"svip_chargepoint_arr":[)" +
                  vip_test::chargepointJson("svip", 0, coupons) + "]}}");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog->getDiscountText()), "-150");
    EXPECT_EQ(text(dialog->getPayText()), "250");
    ASSERT_TRUE(dialog->getCouponText()->isVisible());
    EXPECT_EQ(text(dialog->getCouponText()), Utils::formatLocalized("buy_vip_dialog_coupon_lab", "满300减50"));
    cocos2d::ui::Text* discount = dialog->getDiscountText();
    EXPECT_FLOAT_EQ(dialog->getCouponText()->getPositionX(),
                    discount->getPositionX() - discount->getContentSize().width - 30);
    EXPECT_FLOAT_EQ(dialog->getCouponText()->getPositionY(), discount->getPositionY());
    EXPECT_TRUE(dialog->getPriceFrame()->isEnabled());

    // The change mode round trip: the frame opens the coupon choice, whose
    // no-coupon row brings the full price back and hides the coupon line.
    click(dialog->getPriceFrame());
    pump.frames(2);
    DiscountCouponDialog* choice = shown<DiscountCouponDialog>();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->isChangeMode());
    click(choice->getList()->getItems().at(0));
    ASSERT_TRUE(pumpUntil([this] { return shown<DiscountCouponDialog>() == nullptr; }));
    EXPECT_EQ(text(dialog->getPayText()), "300");
    EXPECT_FALSE(dialog->getCouponText()->isVisible());
    EXPECT_EQ(queriesOf("purchase").size(), 0u) << "the change mode buys nothing";

    // Bought now, it carries no coupon.
    buy(dialog, R"({"ret":5,"msg":"稍后再试"})");
    ASSERT_EQ(queriesOf("purchase").size(), 1u);
    EXPECT_EQ(queriesOf("purchase")[0].find("user_coupon_id"), std::string::npos) << queriesOf("purchase")[0];
}

TEST_F(VipDialog, ArrowsAndTriggersTurnThePagesAndTakeTheFocusAlong) {
    MyUser::setVip(true);
    BuyVipDialog* dialog = open(offersBody(2, 2, 2));
    ASSERT_NE(dialog, nullptr);
    keysInUse();
    const auto svip = dialog->cardsOf(Page::kSvipPage);
    const auto upgrades = dialog->cardsOf(Page::kUpgradePage);
    const auto vips = dialog->cardsOf(Page::kVipPage);
    ASSERT_EQ(svip.size(), 2u);

    // Right on the last SVIP card: the upgrade page and its first card.
    FocusManager::setFocus(svip.back());
    release(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), upgrades.front());
    EXPECT_EQ(dialog->getSelectedChargepoint().name(), "up-0");
    // The gamepad's D-pad right on the last upgrade card: the VIP page.
    FocusManager::setFocus(upgrades.back());
    padStroke(1013);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), vips.front());
    // Left on the first VIP card: the last upgrade card, which selects itself.
    keysInUse();
    release(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), upgrades.back());
    EXPECT_EQ(dialog->getSelectedChargepoint().name(), "up-1");

    // Triggers step through the shown tabs and stop at the ends.
    padStroke(kLeftTrigger);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
    padStroke(kLeftTrigger);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0) << "nothing left of the first page";
    padStroke(kRightTrigger);
    padStroke(kRightTrigger);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), vips.front());
    padStroke(kRightTrigger);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 2);
    closeEveryDialog();

    // Without a second page the right arrow turns nothing.
    MyUser::setVip(false);
    dialog = open(offersBody(2, 0, 0));
    keysInUse();
    FocusManager::setFocus(dialog->cardsOf(Page::kSvipPage).back());
    release(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(dialog->getPages()->getCurrentPageIndex(), 0);
}

// A tab reached by the arrows chooses its first term; the price frame's notch
// moves under that card, whatever page it pointed at before.
TEST_F(VipDialog, TheNotchPointsAtTheTermATabChooses) {
    MyUser::setVip(true);
    BuyVipDialog* dialog = open(offersBody(3, 1, 3));
    ASSERT_NE(dialog, nullptr);
    keysInUse();
    DialogInfoBk* frame = dialog->getPriceFrame();
    const auto notchCentre = [&] { return NodeUtils::getWorldFrame(frame->getNormalNotch()).centerX; };
    const auto cardCentre = [&](Widget* card) { return NodeUtils::getWorldFrame(card).centerX; };
    ASSERT_EQ(frame->getTarget(), dialog->cardsOf(Page::kSvipPage).front());
    EXPECT_NEAR(notchCentre(), cardCentre(dialog->cardsOf(Page::kSvipPage).front()), 2);

    FocusManager::setFocus(dialog->getTab(Page::kSvipPage));
    for (Page page : {Page::kUpgradePage, Page::kVipPage}) {
        release(KeyCode::KEY_RIGHT_ARROW);
        pump.frames(2);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getTab(page));
        ASSERT_EQ(dialog->getPages()->getCurrentPageIndex(), dialog->pageIndexOf(page));
        Widget* first = dialog->cardsOf(page).front();
        EXPECT_EQ(dialog->getSelectedChargepoint().name(), dialog->cardsOf(page).front()->getChargepoint().name());
        EXPECT_EQ(frame->getTarget(), first);
        EXPECT_NEAR(notchCentre(), cardCentre(first), 2) << "the notch under the tab's first card";
        EXPECT_EQ(frame->getUpFocusWidget(), first);
    }
}

TEST_F(VipDialog, ASuccessNamesTheNewExpiryAndAsksOnlyAGuestToRegister) {
    struct Case {
        const char* name;
        bool vipPage;  // buy the first VIP term (type 6) rather than SVIP
        std::string email;
        bool guestPrompt;
    };
    const Case cases[] = {{"a VIP term ends at the VIP date, guest", true, "", true},
                          {"an SVIP term ends at the SVIP date, bound e-mail", false, "a@zerva.test", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setBindEmail(c.email);
        BuyVipDialog* dialog = open(offersBody(1, 0, 1));
        ASSERT_NE(dialog, nullptr);
        if (c.vipPage) dialog->selectTab(Page::kVipPage);
        clearToasts();
        buy(dialog, R"({"ret":0,"msg":"ok","account":{"vip_valid_time":1800000000,"svip_valid_time":1900000000},)"
                    R"("content":{"gain_coupon":{"title":"送你","coupon":[{"id":5,"title":"满100减10"}]}}})");
        EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("buy_success_tips")});
        EXPECT_EQ(shown<BuyVipDialog>(), nullptr) << "the dialog closes";
        EXPECT_NE(shown<SignWardDialog>(), nullptr) << "the gained coupons";
        DialogMessage* done = nullptr;
        for (DialogMessage* message : messages()) {
            if (!dynamic_cast<VisitorRegisterTipsDialog*>(message)) done = message;
        }
        ASSERT_NE(done, nullptr);
        const std::string date = Utils::formatDate(c.vipPage ? 1800000000 : 1900000000);
        EXPECT_EQ(webapi_test::messageOf(done),
                  Utils::formatLocalized("buyvip_success_tips", c.vipPage ? "vip-0" : "svip-0", date.c_str()));
        EXPECT_EQ(shown<VisitorRegisterTipsDialog>(), nullptr) << "the prompt waits for the message";
        done->dismiss();
        pump.frames(2);
        EXPECT_EQ(shown<VisitorRegisterTipsDialog>() != nullptr, c.guestPrompt);
        closeEveryDialog();
    }
}

TEST_F(VipDialog, TooLittleGoldLeadsToTheRechargeAndOtherRefusalsKeepTheDialog) {
    const std::string coupon = R"(,"coupon":[{"title":"满300减0","gold":300,"user_coupon_id":0,"rmb":2990}])";
    BuyVipDialog* dialog = open(R"({"ret":0,"msg":"ok","vip_info":{"svip_chargepoint_arr":[)" +
                                vip_test::chargepointJson("svip", 0, coupon) + "]}}");
    ASSERT_NE(dialog, nullptr);
    clearToasts();
    buy(dialog, R"({"ret":7,"msg":"库存不足"})");
    EXPECT_EQ(toasts(), std::vector<std::string>{"库存不足"});
    EXPECT_EQ(shown<BuyVipDialog>(), dialog) << "open with its cards for another try";
    // A matched offer with coupon id 0 sends none, and its money price goes
    // to the prompt.
    EXPECT_EQ(queriesOf("purchase")[0].find("user_coupon_id"), std::string::npos);

    clearToasts();
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    buy(dialog, R"({"ret":-108,"msg":"金币不足"})");
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(shown<BuyVipDialog>(), nullptr);
    GameNoEnoughMoneyDialog* recharge = shown<GameNoEnoughMoneyDialog>();
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(recharge->getChargepoint().gold(), 300);
    EXPECT_EQ(recharge->getChargepoint().rmb(), 2990);
    EXPECT_EQ(recharge->getChargepoint().user_coupon_id(), 0);
}

TEST_F(VipDialog, GiftModeLoadsNothingAndHandsTheTermAndTheFriendOver) {
    std::vector<ptc::chargepoint_entity> svip(2), vip(1);
    for (size_t i = 0; i < svip.size(); ++i) {
        svip[i].set_name("svip-" + std::to_string(i));
        svip[i].set_chargepoint_id(100 + static_cast<int>(i));
        svip[i].set_gold(300);
        svip[i].set_origin_gold(400);
        svip[i].set_less_gold(250);
        svip[i].set_buy_way("coupon");
        svip[i].mutable_coupon().resize(1);
    }
    vip[0].set_name("vip-0");
    ptc::userinfo pal;
    pal.set_nickname("小伙伴");
    pal.set_id(10002);

    std::vector<std::pair<ptc::chargepoint_entity, ptc::userinfo>> handed;
    BuyVipDialog* dialog = BuyVipDialog::create(nullptr, svip, vip, pal);
    ASSERT_NE(dialog, nullptr);
    dialog->setCallback([&](ptc::chargepoint_entity p, ptc::userinfo u) { handed.emplace_back(p, u); });
    dialog->show();
    pump.frames(3);
    // A request sent all the same has reached the server by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(queriesOf("svip_vip_chargepoints").size(), 0u);
    EXPECT_EQ(dialog->getTitle()->getString(), Utils::formatLocalized("buy_vip_dialog_gift_friend_title", "小伙伴"));
    EXPECT_EQ(dialog->getBuyButton(), nullptr);
    for (BuyVipDialogItem* card : dialog->cardsOf(Page::kSvipPage)) {
        EXPECT_EQ(card->getChargepoint().less_gold(), -1);
        EXPECT_EQ(card->getChargepoint().buy_way(), "gold");
    }
    EXPECT_EQ(dialog->getSelectedChargepoint().buy_way(), "gold");
    EXPECT_EQ(text(dialog->getPayText()), "300");
    EXPECT_FALSE(dialog->getCouponText()->isVisible());
    EXPECT_FALSE(dialog->getPriceFrame()->isEnabled());

    click(dialog->cardsOf(Page::kSvipPage).back());
    click(dialog->getGiftConfirmButton());
    pump.frames(2);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first.name(), "svip-1");
    EXPECT_EQ(handed[0].second.nickname(), "小伙伴");
    EXPECT_EQ(shown<BuyVipDialog>(), nullptr);

    // Without a callback the button only closes the dialog.
    dialog = BuyVipDialog::create(nullptr, svip, vip, pal);
    dialog->show();
    pump.frames(2);
    click(dialog->getGiftConfirmButton());
    pump.frames(2);
    EXPECT_EQ(shown<BuyVipDialog>(), nullptr);
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(VipDialog, TheGiftButtonOpensTheFriendListWithBothLists) {
    BuyVipDialog* dialog = open(offersBody(2, 0, 1));
    ASSERT_NE(dialog, nullptr);
    click(dialog->getGiftButton());
    pump.frames(3);
    FriendListDialog* friends = shown<FriendListDialog>();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->isVipGift());
    EXPECT_EQ(friends->getChargepoints().size(), 2u);
    EXPECT_EQ(friends->getVipChargepoints().size(), 1u);
    EXPECT_EQ(shown<BuyVipDialog>(), nullptr);
}

TEST_F(VipDialog, ClosingWhileTheOffersLoadLetsTheLateAnswerOnlyReleaseIt) {
    api.answer("money", "svip_vip_chargepoints", webapitest::WebApiReply::json(offersBody(2, 0, 0)).delayed(300));
    cocos2d::RefPtr<BuyVipDialog> dialog(BuyVipDialog::create(nullptr, false));
    ASSERT_NE(dialog.get(), nullptr);
    dialog->show();
    pump.frames(2);
    ASSERT_TRUE(dialog->isLoading());
    dialog->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return dialog->getParent() == nullptr; }));
    EXPECT_FALSE(dialog->isLoading()) << "closing cancels the request";
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    // Whatever comes back, only our own reference is left and nothing was built.
    EXPECT_TRUE(pumpUntil([&] { return dialog->getReferenceCount() == 1; }));
    pump.frames(30);
    EXPECT_FALSE(dialog->getPanel()->isVisible());
    EXPECT_TRUE(dialog->cardsOf(Page::kSvipPage).empty());
}

// A node that tells on which thread it went.
class GoneWatch : public cocos2d::Node {
public:
    // 0 while it lives, then 1 when it went on the thread that made it, 2 on another.
    using Where = std::shared_ptr<std::atomic<int>>;
    static GoneWatch* create(Where where) { return createNode<GoneWatch>(std::move(where)); }

private:
    friend struct ::CreateNodeAccess;
    explicit GoneWatch(Where where) : where(std::move(where)) {}
    ~GoneWatch() override { *where = std::this_thread::get_id() == madeOn ? 1 : 2; }

    Where where;
    std::thread::id madeOn = std::this_thread::get_id();
};

// The request a closing dialog cancels is freed on the HTTP worker, where
// no node may go: it holds none of the dialog, which goes with its last
// reference on the UI thread.
TEST_F(VipDialog, ADialogClosedWhileItsOffersLoadGoesOnTheUiThread) {
    api.answer("money", "svip_vip_chargepoints", webapitest::WebApiReply::json(offersBody(2, 0, 0)).delayed(300));
    BuyVipDialog* dialog = BuyVipDialog::create(nullptr, false);
    ASSERT_NE(dialog, nullptr);
    auto gone = std::make_shared<std::atomic<int>>(0);
    dialog->addChild(GoneWatch::create(gone));
    dialog->show();
    pump.frames(2);
    ASSERT_TRUE(dialog->isLoading());
    dialog->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return *gone != 0; }));
    EXPECT_EQ(*gone, 1) << "the dialog went on the HTTP worker";
}

TEST_F(VipDialog, AFailedOfferRequestLeavesTheTitleAndTheClosedDialogGoes) {
    for (const auto& reply : {webapitest::WebApiReply::json(R"({"ret":-2,"msg":"x"})"),
                              webapitest::WebApiReply::malformed()}) {
        api.answer("money", "svip_vip_chargepoints", reply);
        cocos2d::RefPtr<BuyVipDialog> dialog(BuyVipDialog::create(nullptr, false));
        ASSERT_NE(dialog.get(), nullptr);
        dialog->show();
        ASSERT_TRUE(pumpUntil([&] { return !dialog->isLoading(); }));
        EXPECT_FALSE(dialog->getPanel()->isVisible());
        EXPECT_TRUE(toasts().empty()) << "no message";
        dialog->dismiss();
        // Neither the request nor its callback keeps the dialog.
        EXPECT_TRUE(pumpUntil([&] { return dialog->getReferenceCount() == 1; }));
    }
}

}  // namespace
