// The store's buy dialogs as a user meets them: the soul-chip dialog's two
// prices, which currency and charge point a purchase sends, the new prices
// after it, and the recharge and task prompts of a balance that is too low;
// the scroll dialogs' columns, a purchase or an opening shown in the scroll
// opening dialog, buying again, and the answers that show nothing.
#include "NinjaTestSupport.h"

#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnButton.h"
#include "ninja/NinjaStoreTurnFuwenDialog.h"
#include "ninja/NinjaStroeBuyChipDialog.h"
#include "ninja/NinjaStroeBuyScrollDialog.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ninja/NinjaStroeOpenMyScrollDialog.h"
#include "ui/UIButton.h"
#include "recharge/RechargeScene.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"

namespace ninja_test {
namespace {

// The currency and amount a price line shows: "20 gold", "300 coin" or "".
std::string priceOf(NinjaStroeCoinLayout* line) {
    // Visibility is tested first because a hidden line counts as no price whatever text its labels
    // still hold. On a visible line the gold icon decides the currency, and a line without it is
    // read as coins.
    if (!line->isVisible()) return "";
    if (line->getChildByTag(NinjaStroeCoinLayout::kGoldIcon)->isVisible()) {
        return static_cast<cocos2d::Label*>(line->getChildByTag(NinjaStroeCoinLayout::kGoldAmount))->getString() +
               " gold";
    }
    return static_cast<cocos2d::Label*>(line->getChildByTag(NinjaStroeCoinLayout::kCoinAmount))->getString() + " coin";
}

// Builds the record by decoding JSON, so the tests start from what the decoder makes of an answer.
// An amount of -1 stands for a currency that is not on offer. The fixed id 7 is the one
// serveBought answers for and the reports name. The check inside is EXPECT_TRUE because gtest's
// ASSERT macros cannot be used in a function that returns a value.
ptc::ninja_info_entity offer(int goldOne, int coinOne, int goldTen, int coinTen) {
    ptc::ninja_info_entity record;
    Json::Value json;
    json["id"] = 7;
    json["ninja_name"] = "疾风";
    json["img"] = "";
    json["buy_one"]["gold"] = goldOne;
    json["buy_one"]["coin"] = coinOne;
    json["buy_ten"]["gold"] = goldTen;
    json["buy_ten"]["coin"] = coinTen;
    EXPECT_TRUE(record.decode(json));
    return record;
}

// The amounts come coin first and then gold, each followed by its full price, whereas offer takes
// gold first. scrollOnSale(9, 100, 120, -1, -1) is scroll 9 at 100 coins instead of 120, with no
// gold price.
ptc::mystery_scroll_entity scrollOnSale(int id, int coin, int originCoin, int gold, int originGold) {
    Json::Value json;
    json["id"] = id;
    json["pic"] = "";
    json["name"] = "神秘卷轴";
    json["desc"] = "随机获得一名忍者的忍魂";
    json["chargepoint"]["coin"] = coin;
    json["chargepoint"]["origin_coin"] = originCoin;
    json["chargepoint"]["gold"] = gold;
    json["chargepoint"]["origin_gold"] = originGold;
    ptc::mystery_scroll_entity record;
    EXPECT_TRUE(record.decode(json));
    return record;
}

// The serve helpers set the answer for a G16 action and must run before the press that sends the
// call. The open helpers show a dialog and run two frames, so its widgets can be read and pressed
// when they return.
class NinjaStoreDialogsTest : public NinjaFixture {
protected:
    // What the service says a scroll held, with the buy-again pictures.
    void serveScroll(const std::string& action, const char* desc = "恭喜获得疾风的忍魂") {
        Json::Value res;
        res["type"] = 1;
        res["star"] = 0;
        res["chip"] = 5;
        res["position"] = 0;
        res["pic"] = "";
        res["name"] = "疾风";
        // A null desc leaves the field out of the answer altogether, which is not the same as
        // sending an empty text.
        if (desc) res["desc"] = desc;
        res["sure_btn_normal"] = pictureUrl("sure", 240, 80);
        res["sure_btn_focus"] = pictureUrl("sure_focus", 240, 80);
        res["repurchase_btn_normal"] = pictureUrl("again", 240, 80);
        res["repurchase_btn_focus"] = pictureUrl("again_focus", 240, 80);
        // One answer serves repeated calls of the same action: the buy-again test sets it once and
        // buys twice.
        api.answer("G16", action, webapitest::WebApiReply::ok("\"res\":" + jsonText(res)));
    }
    // Waits for the scroll opening's panel to unroll and its button's picture, then touches it.
    void touchPanelButton(NinjaStoreTurnFuwenDialog* opening, int tag) {
        // A failed ASSERT leaves only this helper, not the test that called it. The caller then
        // goes on and fails at its own wait for what the touch should have caused.
        ASSERT_TRUE(pumpUntil([&] { return opening->isRevealed(); }));
        // The reveal is reported before the panel has finished unrolling, so the clock is moved on
        // before the button is looked up and touched.
        pump.advance(1.05);
        cocos2d::Node* panel = opening->getContent()->getChildByTag(ninja_store::kPanelWindow)->getChildByTag(
            ninja_store::kPanelBackground);
        auto* button = static_cast<NinjaStoreTurnButton*>(panel->getChildByTag(tag));
        ASSERT_NE(nullptr, button);
        // A width above 2 is taken as the sign that the picture has arrived. The touch is aimed at
        // the button's centre, so the button needs its real size first.
        ASSERT_TRUE(pumpUntil([&] { return button->getContentSize().width > 2; }));
        webapi_test::touchCentre(pump, button->getButton());
    }
    // The record goes in by address, and several tests pass a temporary that dies at the end of
    // the calling statement. They therefore rely on the dialog not reading through that pointer
    // after this helper has returned.
    NinjaStroeBuyScrollDialog* openBuyScroll(const ptc::mystery_scroll_entity& record) {
        NinjaStroeBuyScrollDialog* dialog = NinjaStroeBuyScrollDialog::create(&record);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    NinjaStroeBuyChipDialog* openChips(const ptc::ninja_info_entity& record) {
        // The four charge points differ so that a test can tell which one was sent: one chip in
        // gold sends 11, ten chips in coins send 14.
        NinjaStroeBuyChipDialog* dialog = NinjaStroeBuyChipDialog::create(&record, 11, 12, 13, 14);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The new prices the service answers a purchase with.
    void serveBought(int goldOne, int goldTen) {
        // The id matches the one from offer. Coins are -1 for both amounts, so after any purchase
        // answered with this the dialog has gold prices only, even where it showed coins before.
        api.answer("G16", "buy_today_ninja",
                   webapitest::WebApiReply::ok(Utils::format(
                       R"("data":{"ninja_price":{"ninja_id":7,"buy_one":{"gold":%d,"coin":-1,"rmb":1},"buy_ten":{"gold":%d,"coin":-1,"rmb":9}}})",
                       goldOne, goldTen)));
    }
};

// The store names the coins as every other page does, Z币, never by another
// name: the scroll's coin price and the shortage prompt.
TEST_F(NinjaStoreDialogsTest, TheStoresWordsCallTheCoinsByTheirOneName) {
    // Both directions are checked for each key, since a text could hold the right name and still
    // use the other one elsewhere.
    for (const char* key : {"ninja_store_buy_scroll_by_coin", "ninja_store_no_coin"}) {
        const std::string words = Utils::getString(key);
        EXPECT_NE(words.find(u8"Z币"), std::string::npos) << key << ": " << words;
        EXPECT_EQ(words.find(u8"云币"), std::string::npos) << key << ": " << words;
    }
}

TEST_F(NinjaStoreDialogsTest, AChipPurchasePaysInGoldWhenThereIsAGoldPriceElseInCoins) {
    struct Case {
        const char* name;
        bool ten;
        int type;
        int chargepoint;
        const char* report;
        int action;
    };
    // The offer in the loop is 20 gold or 200 coins for one chip, and 300 coins with no gold price
    // for ten. One chip is thus paid in gold although coins are possible, and ten fall back to
    // coins. The report carries the price paid and puts -1 for the other currency, even where that
    // one had a price.
    const Case cases[] = {
        {"one chip in gold", false, 1, 11, "price:ninjaid=7&gold=20&coin=-1", 130},
        {"ten chips in coins", true, 4, 14, "price:ninjaid=7&gold=-1&coin=300", 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveBought(25, 240);
        // Calls and reports pile up over both cases, so each case counts from where it began.
        const size_t before = callsOf("G16", "buy_today_ninja").size();
        const size_t reportsBefore = reports().size();
        NinjaStroeBuyChipDialog* dialog = openChips(offer(20, 200, -1, 300));
        EXPECT_EQ("20 gold", priceOf(dialog->getPrice(false))) << "gold before coins";
        EXPECT_EQ("300 coin", priceOf(dialog->getPrice(true)));
        int announced = 0;
        // The listener holds a reference to the counter of this pass, so it has to be removed
        // before the pass ends. The event's user data is the decoded answer, and the price of 25
        // shows that listeners get the new prices, not the 20 that was paid.
        auto* listener = cocos2d::EventListenerCustom::create(kNinjaStoreBuyChipSuccess, [&](cocos2d::EventCustom* e) {
            ++announced;
            EXPECT_EQ(25, static_cast<ptc::NinjaStoreBuySoul::response*>(e->getUserData())->data().ninja_price().buy_one().gold());
        });
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        // Cleared just before the press, so that the exact comparison below sees only what this
        // purchase showed.
        clearToasts();

        pressWidget(static_cast<cocos2d::ui::Widget*>(dialog->getBuyButton(c.ten)));
        ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "buy_today_ninja").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        const webapitest::WebApiRequest sent = callsOf("G16", "buy_today_ninja").back();
        EXPECT_EQ(c.type, sent.intParam("type", 0));
        EXPECT_EQ(c.chargepoint, sent.intParam("chargepointid", 0));
        EXPECT_EQ(7, sent.intParam("ninja_id", 0));
        EXPECT_EQ(1, announced);
        // The report is waited for separately, as the end of the purchase call does not mean that
        // it has arrived.
        ASSERT_TRUE(pumpUntil([&] { return reports().size() == reportsBefore + 1; }));
        EXPECT_EQ(std::make_pair(c.action, std::string(c.report)), reports().back());
        const std::string toast = Utils::formatLocalized("ninja_store_buy_chip_success", c.ten ? 10 : 1);
        EXPECT_EQ(std::vector<std::string>{toast}, toasts());
        EXPECT_EQ(dialog, shown<NinjaStroeBuyChipDialog>()) << "the dialog stays for more";
        EXPECT_EQ("25 gold", priceOf(dialog->getPrice(false)));
        // Both lines change whichever amount was bought. The ten-chip line goes from 300 coins to
        // 240 gold, so the currency is chosen afresh from the new record and not kept from the
        // first display.
        EXPECT_EQ("240 gold", priceOf(dialog->getPrice(true)));
        EXPECT_EQ(240, dialog->getRecord().buy_ten().gold()) << "the next purchase uses the new prices";
        director()->getEventDispatcher()->removeEventListener(listener);
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(NinjaStoreDialogsTest, ABalanceTooLowOffersRechargeForGoldAndTasksForCoins) {
    api.answer("G16", "buy_today_ninja", webapitest::WebApiReply::failure(-108, "余额不足"));
    struct Case {
        const char* name;
        ptc::ninja_info_entity record;
        const char* prompt;  // null: no prompt
    };
    // Each record prices one chip in a single currency, which decides the prompt. With 0 in both
    // there is no price to fall short of, so the dialog closes and no prompt follows.
    const Case cases[] = {
        {"gold", offer(20, -1, -1, -1), "blance_to_recharge_tips"},
        {"coins", offer(-1, 50, -1, -1), "ninja_store_no_coin"},
        {"no price", offer(0, 0, -1, -1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NinjaStroeBuyChipDialog* dialog = openChips(c.record);
        if (!c.prompt) {
            EXPECT_EQ("", priceOf(dialog->getPrice(false))) << "no amount, no price line";
        }
        pressWidget(static_cast<cocos2d::ui::Widget*>(dialog->getBuyButton(false)));
        // Unlike after a successful purchase, the chip dialog does not stay open here.
        ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStroeBuyChipDialog>() == nullptr; })) << "the dialog closes";
        ASSERT_TRUE(pumpUntilNoWaiting());
        if (!c.prompt) {
            EXPECT_TRUE(messages().empty());
            continue;
        }
        ASSERT_EQ(1u, messages().size());
        DialogMessage* prompt = messages()[0];
        EXPECT_EQ(Utils::getString(c.prompt), webapi_test::messageOf(prompt));
        // The prompt has two buttons, and the one at index 1 leads on to the other page.
        ASSERT_EQ(2u, prompt->getButtonCount());
        pressWidget(prompt->getButton(1));
        // The scene is recognised by its type: the gold prompt must lead to the recharge scene and
        // the coin prompt to the tasks scene.
        if (std::string(c.name) == "gold") {
            ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<RechargeScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        } else {
            ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<TasksScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        }
        // Back to the root scene, so that the next case opens its dialog from the same place and
        // not on top of the scene just reached.
        director()->popToRootScene();
        pump.frames(3);
        clearToasts();
    }
}

TEST_F(NinjaStoreDialogsTest, AScrollOnSaleShowsAColumnPerCurrencyWithAPriceAndOneCentredWhenAlone) {
    struct Case {
        const char* name;
        ptc::mystery_scroll_entity record;
        float coinX, goldX;  // of the price lines and buttons
        const char* coinPrice;
        const char* goldPrice;
        bool coinButton, goldButton;
    };
    // With two columns coins stand at 360 and gold at 765, and a currency on its own moves to 575.
    // The hidden column keeps its usual place, as gold does at 765 in the first case. A price of 0
    // counts as none, just like -1. With neither price both buttons stay visible in their two
    // columns and only the price lines are empty.
    const Case cases[] = {
        {"coins alone, discounted", scrollOnSale(9, 100, 120, -1, -1), 575, 765, "100 coin", "", true, false},
        {"both", scrollOnSale(9, 100, 100, 10, 10), 360, 765, "100 coin", "10 gold", true, true},
        {"gold alone", scrollOnSale(9, 0, 0, 10, 12), 360, 575, "", "10 gold", false, true},
        {"neither", scrollOnSale(9, -1, -1, -1, -1), 360, 765, "", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NinjaStroeBuyScrollDialog* dialog = openBuyScroll(c.record);
        EXPECT_EQ(c.coinPrice, priceOf(dialog->getPrice(false)));
        EXPECT_EQ(c.goldPrice, priceOf(dialog->getPrice(true)));
        EXPECT_FLOAT_EQ(c.coinX, dialog->getPrice(false)->getPositionX());
        EXPECT_FLOAT_EQ(c.goldX, dialog->getPrice(true)->getPositionX());
        EXPECT_FLOAT_EQ(c.coinX, dialog->getBuyButton(false)->getPositionX());
        EXPECT_FLOAT_EQ(c.goldX, dialog->getBuyButton(true)->getPositionX());
        EXPECT_EQ(c.coinButton, dialog->getBuyButton(false)->isVisible());
        EXPECT_EQ(c.goldButton, dialog->getBuyButton(true)->isVisible());
        dialog->dismiss();
        pump.frames(2);
    }
    // The discounted scroll is opened once more to read its full price, 120 beside the 100 to pay.
    // That label holds the bare number without a currency.
    NinjaStroeBuyScrollDialog* discounted = openBuyScroll(scrollOnSale(9, 100, 120, -1, -1));
    auto* origin = static_cast<cocos2d::Label*>(
        discounted->getPrice(false)->getChildByTag(NinjaStroeCoinLayout::kOriginAmount));
    ASSERT_NE(nullptr, origin);
    EXPECT_TRUE(origin->isVisible()) << "the full price is struck through";
    EXPECT_EQ("120", origin->getString());
    discounted->dismiss();
    pump.frames(2);
}

TEST_F(NinjaStoreDialogsTest, ABoughtScrollIsUnsealedAndBuyAgainBuysItInTheSameCurrency) {
    serveScroll("buy_scroll");
    const size_t reportsBefore = reports().size();
    NinjaStroeBuyScrollDialog* dialog = openBuyScroll(scrollOnSale(9, 100, 100, 10, 10));
    // True stands for gold here, as in getPrice; the chip dialog's getBuyButton takes "ten" in the
    // same place.
    pressWidget(dialog->getBuyButton(true));
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnFuwenDialog>() != nullptr; }));
    EXPECT_EQ(nullptr, shown<NinjaStroeBuyScrollDialog>()) << "the buy dialog closed on the click";
    ASSERT_EQ(1u, callsOf("G16", "buy_scroll").size());
    EXPECT_EQ("gold", callsOf("G16", "buy_scroll")[0].param("money_type"));
    EXPECT_EQ(9, callsOf("G16", "buy_scroll")[0].intParam("scroll_id", 0));
    ASSERT_TRUE(pumpUntil([&] { return reports().size() == reportsBefore + 1; }));
    // The scroll also costs 100 coins, but the report gives -1 for them because the purchase was
    // made in gold.
    EXPECT_EQ(std::make_pair(131, std::string("price:scrollid=9&gold=10&coin=-1")), reports().back());

    NinjaStoreTurnFuwenDialog* opening = shown<NinjaStoreTurnFuwenDialog>();
    // The answer carries a single object under "res", and the decoded result still offers it as a
    // list, here with one entry.
    ASSERT_EQ(1u, opening->getResult().info().size());
    EXPECT_EQ(5, opening->getResult().info()[0].chip());
    touchPanelButton(opening, ninja_store::kPanelAgain);
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "buy_scroll").size() == 2; })) << "bought again";
    // The buy dialog is gone by now, so the currency of the second call can only come from the
    // first purchase.
    EXPECT_EQ("gold", callsOf("G16", "buy_scroll")[1].param("money_type"));
    // The first one was revealed (a new one may take its freed address).
    ASSERT_TRUE(pumpUntil([&] {
        NinjaStoreTurnFuwenDialog* next = shown<NinjaStoreTurnFuwenDialog>();
        return next && !next->isRevealed();
    })) << "the second scroll is unsealed too";
    ASSERT_TRUE(pumpUntilNoWaiting());
    shown<NinjaStoreTurnFuwenDialog>()->dismiss();
    pump.frames(2);
}

TEST_F(NinjaStoreDialogsTest, AScrollPurchaseTooDearOffersTasksForCoinsAndRechargeForGold) {
    api.answer("G16", "buy_scroll", webapitest::WebApiReply::failure(-108, "余额不足"));
    for (bool gold : {false, true}) {
        SCOPED_TRACE(gold ? "gold" : "coins");
        // Both passes get the same refusal, so without clearing, the second would find two toasts
        // where one is expected.
        clearToasts();
        NinjaStroeBuyScrollDialog* dialog = openBuyScroll(scrollOnSale(9, 100, 100, 10, 10));
        pressWidget(dialog->getBuyButton(gold));
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(Utils::getString(gold ? "blance_to_recharge_tips" : "ninja_store_no_coin"),
                  webapi_test::messageOf(messages()[0]));
        // A refusal for lack of balance shows the service's own message with its code in brackets
        // as well as the prompt.
        EXPECT_EQ(std::vector<std::string>{"余额不足(-108)"}, toasts());
        EXPECT_EQ(nullptr, shown<NinjaStoreTurnFuwenDialog>());
        messages()[0]->dismiss();
        pump.frames(2);
    }
    // Replaces the refusal for the same action. The two purchases above have already been sent,
    // which makes this the third call.
    api.answer("G16", "buy_scroll", webapitest::WebApiReply::malformed());
    NinjaStroeBuyScrollDialog* dialog = openBuyScroll(scrollOnSale(9, 100, 100, 10, 10));
    pressWidget(dialog->getBuyButton(false));
    ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "buy_scroll").size() == 3; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    // Asks for the base class and not for one kind of dialog, so that the buy dialog, the opening
    // and a prompt would all count as left behind.
    EXPECT_EQ(nullptr, shown<Dialog>()) << "an unreadable answer leaves no dialog behind";
}

TEST_F(NinjaStoreDialogsTest, AnOpenedScrollLeavesThePageBeforeItIsUnsealedWithoutBuyAgain) {
    serveScroll("open_scroll", nullptr);
    ptc::my_scroll_entity scroll;
    Json::Value json;
    json["id"] = 201;
    json["pic"] = "";
    json["desc"] = "打开可获得随机忍魂";
    ASSERT_TRUE(scroll.decode(json));
    const size_t reportsBefore = reports().size();
    std::vector<int> gone;
    bool unsealedFirst = false;
    auto* listener = cocos2d::EventListenerCustom::create(kNinjaStoreOpenScrollSuccess, [&](cocos2d::EventCustom* e) {
        // The event carries a pointer to an int, which is copied at once and not kept.
        gone.push_back(*static_cast<int*>(e->getUserData()));
        // This has to be sampled inside the listener. Once the wait below is over the opening is
        // on screen in either order, and the check would say nothing.
        unsealedFirst = shown<NinjaStoreTurnFuwenDialog>() != nullptr;
    });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The 3 is handed back by the success event and is not sent to the service, which gets the
    // scroll's id 201. Comparing the whole vector also proves that the event came exactly once.
    NinjaStroeOpenMyScrollDialog* dialog = NinjaStroeOpenMyScrollDialog::create(&scroll, 3);
    dialog->show();
    pump.frames(2);
    pressWidget(dialog->getOpenButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnFuwenDialog>() != nullptr; }));
    EXPECT_EQ(201, callsOf("G16", "open_scroll").back().intParam("scroll_id", 0));
    EXPECT_EQ(std::vector<int>{3}, gone);
    EXPECT_FALSE(unsealedFirst) << "the page hears of it before the unsealing";
    ASSERT_TRUE(pumpUntil([&] { return reports().size() == reportsBefore + 1; }));
    EXPECT_EQ(std::make_pair(132, std::string("open my scroll")), reports().back());
    NinjaStoreTurnFuwenDialog* opening = shown<NinjaStoreTurnFuwenDialog>();
    // serveScroll always sends the buy-again pictures, so their presence alone must not bring up
    // the button for a scroll that was opened and not bought.
    EXPECT_FALSE(ninja_store::hasAgainButton(opening->getResult())) << "even though the answer has its pictures";
    touchPanelButton(opening, ninja_store::kPanelConfirm);
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStoreTurnFuwenDialog>() == nullptr; }));
    director()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(NinjaStoreDialogsTest, AScrollThatCannotBeOpenedStaysOnThePage) {
    ptc::my_scroll_entity scroll;
    Json::Value json;
    // An id alone is enough for the record to decode; picture and description may be missing.
    json["id"] = 202;
    ASSERT_TRUE(scroll.decode(json));
    int gone = 0;
    auto* listener = cocos2d::EventListenerCustom::create(kNinjaStoreOpenScrollSuccess,
                                                          [&](cocos2d::EventCustom*) { ++gone; });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        const char* message;  // null: none
    };
    // Both replies are failures and close the dialog, but only the first has a message for the
    // user, shown with its code in brackets. The second, 100000005, must pass without any prompt
    // although it carries a text.
    const Case cases[] = {
        {"refused", webapitest::WebApiReply::failure(-3, "卷轴不存在"), "卷轴不存在(-3)"},
        {"quietly refused", webapitest::WebApiReply::failure(100000005, "busy"), nullptr},
    };
    // Taken once outside the loop, so the check after it covers both refusals together, as does
    // the counter of success events.
    const size_t reportsBefore = reports().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.answer("G16", "open_scroll", c.reply);
        NinjaStroeOpenMyScrollDialog* dialog = NinjaStroeOpenMyScrollDialog::create(&scroll, 0);
        dialog->show();
        pump.frames(2);
        const size_t before = callsOf("G16", "open_scroll").size();
        pressWidget(dialog->getOpenButton());
        ASSERT_TRUE(pumpUntil([&] { return callsOf("G16", "open_scroll").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Two more frames give a dialog that would open late the chance to appear before its
        // absence is checked.
        pump.frames(2);
        EXPECT_EQ(nullptr, shown<NinjaStroeOpenMyScrollDialog>());
        EXPECT_EQ(nullptr, shown<NinjaStoreTurnFuwenDialog>());
        if (c.message) {
            ASSERT_EQ(1u, messages().size());
            EXPECT_EQ(c.message, webapi_test::messageOf(messages()[0]));
            messages()[0]->dismiss();
            pump.frames(2);
        } else {
            EXPECT_TRUE(messages().empty());
        }
    }
    EXPECT_EQ(0, gone);
    EXPECT_EQ(reportsBefore, reports().size()) << "no statistics without an opening";

    NinjaStroeOpenMyScrollDialog* dialog = NinjaStroeOpenMyScrollDialog::create(&scroll, 0);
    dialog->show();
    pump.frames(2);
    // Counted anew, since the refused openings above are already among the calls.
    const size_t before = callsOf("G16", "open_scroll").size();
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return shown<NinjaStroeOpenMyScrollDialog>() == nullptr; }));
    // The dialog is already closed; the extra frames leave time for a call sent on closing to show
    // up in the count.
    pump.frames(3);
    EXPECT_EQ(before, callsOf("G16", "open_scroll").size()) << "escape sends nothing";
    // The listener refers to a local counter, so it must not outlive the test.
    director()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
}  // namespace ninja_test
