// Paying during play: the not-enough-money dialog with the methods the
// service offers, the four channels' flows, the in-game payment dialogs and
// their paid button, the recharge hand-off and the balance action.
#include <memory>
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "testing/Patience.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "lobby/GLSEventData.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/GameQQMoneyDialog.h"
#include "recharge/GameWeixinMoneyDialog.h"
#include "recharge/GameZhifubaoMoneyDialog.h"
#include "recharge/PayPalMoneyDialog.h"
#include "recharge/PayPalQrCode.h"
#include "recharge/RechargeScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;

constexpr char kMethodsModule[] = "payment";
constexpr char kMethodsAction[] = "get_payment_methods_for_cp";
constexpr char kPaid[] = "GAMESCENE_STARNARD_BUYGAME_SUCCESS";

// The demo's hour of play: 6 gold, 6 fen.
ptc::chargepoint_entity hourOfPlay() {
    ptc::chargepoint_entity point;
    point.set_id(kHourChargepoint);
    // Both ids carry the same value here; a test that needs to tell them apart overwrites them on
    // its own copy.
    point.set_chargepoint_id(kHourChargepoint);
    point.set_name("星际突击 畅玩 1 小时");
    point.set_gold(6);
    point.set_rmb(6);
    return point;
}

// The list is spliced in as it stands, so it must be JSON objects joined by commas; an empty
// string would give an empty array.
std::string methodsAnswer(const std::string& list) {
    return R"({"ret":0,"msg":"ok","data":{"paymend_methods":[)" + list + "]}}";
}

class LowBalance : public RechargeFixture {
protected:
    // The helper returns a value, so it cannot use the ASSERT macros, which need a void function.
    // It records a failure with EXPECT and returns null, and a caller that wants to stop there has
    // to check. On return the request for the methods is no longer waiting, so the row can be
    // read.
    GameNoEnoughMoneyDialog* showDialog(ptc::chargepoint_entity point, bool useRechargeScene,
                                        bool useBalance = false) {
        GameNoEnoughMoneyDialog* dialog =
            GameNoEnoughMoneyDialog::create(useRechargeScene, std::move(point), true, nullptr, useBalance);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(1);
        EXPECT_TRUE(pumpUntilNoWaiting());
        return dialog;
    }

    // Texts are gathered from the items in the row, not from the parsed answer, so a method that
    // got no item is missing here even though getMethods() holds it.
    static std::vector<std::string> itemNames(GameNoEnoughMoneyDialog* dialog) {
        std::vector<std::string> names;
        for (cocos2d::ui::Widget* item : dialog->getMethodList()->getItems()) {
            for (cocos2d::Node* child : item->getChildren()) {
                if (auto* text = dynamic_cast<cocos2d::ui::Text*>(child)) names.push_back(text->getString());
            }
        }
        return names;
    }

    // The method item's button, by the item's place in the row.
    static cocos2d::ui::Button* itemButton(GameNoEnoughMoneyDialog* dialog, size_t index) {
        for (cocos2d::Node* child : dialog->getMethodList()->getItems().at(static_cast<ssize_t>(index))->getChildren()) {
            if (auto* button = dynamic_cast<cocos2d::ui::Button*>(child)) return button;
        }
        return nullptr;
    }

    // The pointer is compared and not followed, so this can also be asked about a dialog that was
    // dismissed and may be gone.
    bool isShown(Dialog* dialog) {
        for (Dialog* shownDialog : shownOf<Dialog>()) {
            if (shownDialog == dialog) return true;
        }
        return false;
    }
};

TEST_F(LowBalance, OffersTheKnownMethodsInTheServersOrder) {
    useScriptedApi();
    api.answerOnce(kMethodsModule, kMethodsAction,
                   methodsAnswer(R"({"payment_method":"paypal","payment_name":"PayPal"},)"
                                 R"({"payment_method":"unionpay","payment_name":"银联"},)"
                                 R"({"payment_method":"alipay","payment_name":"支付宝"})"));
    ptc::chargepoint_entity byId = hourOfPlay();
    // With a chargepoint_id of -1 the request falls back on id, so the query below carries
    // chargepoint_id=7.
    byId.set_chargepoint_id(-1);
    byId.set_id(7);
    GameNoEnoughMoneyDialog* dialog = showDialog(byId, false, true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(itemNames(dialog), (std::vector<std::string>{"PayPal", "支付宝"}));
    // The parsed list keeps all three entries while the row shows two: unionpay has no item but is
    // not dropped from the answer. A place in the row is therefore not in general a place in
    // getMethods().
    EXPECT_EQ(dialog->getMethods().size(), 3u);
    const auto asked = queriesOf(kMethodsAction);
    ASSERT_EQ(asked.size(), 1u);
    // What follows from the hardware device id onwards is cut off before comparing; the fixed
    // order of the parameters up to there is part of the check.
    EXPECT_EQ(webapi_test::queryOf("/api.php?" + asked[0]).substr(0, asked[0].find("&hwdeviceid")),
              "m=payment&a=get_payment_methods_for_cp&deviceid=demo-device-1&logintoken=demo-token-1"
              "&chargepoint_id=7&use_balance=1");
    // The hour costs 6 gold and the demo account holds 300, so the text shows 6 - 300 = -294. The
    // bound at zero applies to getShortfallRmb() and not to this text.
    EXPECT_EQ(dialog->getShortfallText()->getString(), "还差-294金币，请选择支付方式") << "no bound below 0";

    // Two entries with the same method give two items, told apart by their names: the row does not
    // merge duplicates.
    api.answerOnce(kMethodsModule, kMethodsAction,
                   methodsAnswer(R"({"payment_method":"wxpay","payment_name":"微信一"},)"
                                 R"({"payment_method":"wxpay","payment_name":"微信二"})"));
    EXPECT_EQ(itemNames(showDialog(hourOfPlay(), false)), (std::vector<std::string>{"微信一", "微信二"}));
    // A successful answer without its data part counts as an empty list and not as a failure.
    api.answerOnce(kMethodsModule, kMethodsAction, R"({"ret":0,"msg":"ok"})");
    EXPECT_TRUE(itemNames(showDialog(hourOfPlay(), false)).empty());
}

TEST_F(LowBalance, ARefusalIsToastedUnlessItIsTheLoginsOrTheBansOwn) {
    useScriptedApi();
    const struct {
        int ret;
        // The toast expected for 7 is the service's message with the code in brackets. The other
        // two codes must leave the list of toasts empty.
        std::vector<std::string> toasts;
    } cases[] = {{7, {"维护中(7)"}}, {-1024, {}}, {100000005, {}}};
    for (const auto& c : cases) {
        clearToasts();
        api.answerOnce(kMethodsModule, kMethodsAction, webapitest::WebApiReply::failure(c.ret, "维护中"));
        GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), false);
        // Some more frames let a toast that should not come appear before the lists are compared.
        pump.frames(3);
        EXPECT_EQ(toasts(), c.toasts) << c.ret;
        EXPECT_TRUE(isShown(dialog)) << "the dialog stays with an empty row";
        // The dialog does not close itself on a refusal, so it is dismissed here to keep it out of
        // the next round.
        dialog->dismiss();
        pump.frames(2);
    }
}

// The shortfall is the price times the missing share of the gold, rounded up: 1000 * (300 - 100) /
// 300 = 666.67 gives 667, and 3000 * 200 / 300 gives exactly 2000. A balance above the price in
// gold gives 0, and so does a gold or rmb of zero or less, which also keeps the division away from
// zero. In the last case the product is 4 * 10^18, which fits 64 bits but not 32.
TEST_F(LowBalance, ShortfallInHundredthsRoundsUpAndNeverGoesBelowZero) {
    const struct {
        int gold, rmb, balance;
        int64_t shortfall;
    } cases[] = {{300, 3000, 100, 2000}, {300, 1000, 100, 667}, {300, 1000, 400, 0}, {0, 1000, 100, 0},
                 {-1, 1000, 100, 0},     {300, -1, 100, 0},     {2000000000, 2000000000, 0, 2000000000}};
    useScriptedApi();
    // A standing answer is used because each of the seven dialogs asks for its methods.
    api.answer(kMethodsModule, kMethodsAction, R"({"ret":0,"msg":"ok"})");
    for (const auto& c : cases) {
        // The balance comes from the account and not from the chargepoint, so it has to be set
        // before the dialog is made.
        MyUser::setGold(c.balance);
        ptc::chargepoint_entity point;
        point.set_chargepoint_id(1);
        point.set_gold(c.gold);
        point.set_rmb(c.rmb);
        GameNoEnoughMoneyDialog* dialog = GameNoEnoughMoneyDialog::create(false, point, true, nullptr, false);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getShortfallRmb(), c.shortfall) << c.gold << "/" << c.rmb << "/" << c.balance;
        // The dialog is not shown here, but its request is still let finish so that it does not
        // run into the next round.
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
}

TEST_F(LowBalance, WithoutAMethodItLeadsToTheRechargePageThroughTheGame) {
    useScriptedApi();
    // State 0 stands for no game and 2 for a game in progress; the two differ in the message's
    // words, in its second button and in who opens the page.
    for (const int gameState : {0, 2}) {
        gameSceneKeys.clear();
        Global::setGameState(gameState);
        pump.frames(1);
        api.answerOnce(kMethodsModule, kMethodsAction,
                       webapitest::WebApiReply::failure(GameNoEnoughMoneyDialog::kNoMethodApplies, "请先充值"));
        GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), true);
        // The message arrives some frames after the refusal, so it is waited for; reading front()
        // earlier would read an empty list.
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        EXPECT_FALSE(isShown(dialog)) << "the message takes the dialog's place";
        DialogMessage* message = messages().front();
        const std::vector<std::string> buttons = webapi_test::buttonTitles(message);
        if (gameState == 2) {
            EXPECT_EQ(webapi_test::messageOf(message), "请用手机扫描二维码完成支付，付款后点击“已完成支付”");
            EXPECT_EQ(buttons, (std::vector<std::string>{"取消", "确定"}));
        } else {
            EXPECT_EQ(webapi_test::messageOf(message), "金币余额不足，是否前往充值？");
            EXPECT_EQ(buttons, (std::vector<std::string>{"取消", "充值"}));
        }
        pressFocused(message->getButton(1));
        // The key goes out in both states. In state 0 nothing has to end, and the message opens
        // the recharge page as well; in state 2 the page must not be there yet.
        EXPECT_EQ(gameSceneKeys, std::vector<std::string>{"GAMESCENE_TO_RECHARGE"}) << "the game is asked to end first";
        // Without a game only the page the message itself opens comes.
        EXPECT_EQ(dynamic_cast<RechargeScene*>(runningPage()) != nullptr, gameState == 0);
        // The first round leaves the recharge page on the stack. Going back to the root keeps it
        // from being taken for a page opened by the second round.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(LowBalance, TheBalanceActionOpensItsPageOrEndsTheGameFirst) {
    std::vector<std::pair<int, std::string>> routed;
    // The router records the page number and the parameters instead of opening anything, so the
    // test can compare exactly what would have been opened and how often.
    PageActionServices::setRouter([&](int action, const std::string& json) { routed.emplace_back(action, json); });
    ptc::balance_action_entity action;
    action.set_action_name("领取充值优惠");
    action.set_action_switch(1);
    action.set_action_page(8);
    action.set_action_params(R"({"paytype_id":1})");
    // Either condition alone hides the row: a switch of 0 with a good name, or an empty name with
    // the switch on.
    for (const auto& off : {std::pair{0, "领取充值优惠"}, std::pair{1, ""}}) {
        ptc::balance_action_entity hidden = action;
        hidden.set_action_switch(off.first);
        hidden.set_action_name(off.second);
        MyUser::setBalanceAction(hidden);
        GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), true);
        EXPECT_EQ(dialog->getBalanceActionRow(), nullptr);
        dialog->dismiss();
    }
    // The dialogs made from here on see the action switched on and named, so their row exists.
    MyUser::setBalanceAction(action);

    // No game: straight to the page.
    GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), true);
    ASSERT_NE(dialog->getBalanceActionRow(), nullptr);
    // The row's second child is the one that takes the click.
    click(dialog->getBalanceActionRow()->getChildren().at(1));
    EXPECT_EQ(routed, (std::vector<std::pair<int, std::string>>{{8, R"({"paytype_id":1})"}}));
    EXPECT_FALSE(isShown(dialog));

    // During a game: the game ends first, and the lobby's word opens the page.
    routed.clear();
    // Ending a game goes through the lobby, so it must be connected before the message is
    // confirmed.
    connectLobby();
    Global::setGameState(2);
    dialog = showDialog(hourOfPlay(), true);
    click(dialog->getBalanceActionRow()->getChildren().at(1));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), "游戏进行中，需先结束游戏，是否结束？");
    // The counter is shared with the listener. If the wait below fails, the test returns with the
    // listener still registered, and a plain local would then be gone when the next event arrives.
    auto abandonAnswers = std::make_shared<int>(0);
    const int heard = gls->addListener([abandonAnswers](GLSEventData* event) {
        if (event->code == 26) ++*abandonAnswers;  // the lobby's answer to AbandonGames
        return true;
    });
    pressFocused(messages()[0]->getButton(1));
    // The lobby had nothing running to end: nothing happens once its answer
    // is in (every listener hears an event in the same turn).
    ASSERT_TRUE(pumpUntil([&] { return *abandonAnswers == 1; }));
    // The listener has done its work once the answer is counted, and is taken off before the next
    // event with code 26 is pushed.
    gls->removeListener(heard);
    EXPECT_TRUE(routed.empty());
    EXPECT_TRUE(isShown(dialog));
    // This record, unlike the earlier answer, reports an ended game with the pair 0 and 1. It is
    // what opens the page and closes the dialog; confirming the message did neither.
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 26, Tarnix::GlsIntPair{0, 1}));
    ASSERT_TRUE(pumpUntil([&] { return !routed.empty(); }));
    EXPECT_EQ(routed, (std::vector<std::pair<int, std::string>>{{8, R"({"paytype_id":1})"}}));
    EXPECT_FALSE(isShown(dialog));
}

// The method's own price replaces the chargepoint's: the hour comes with an rmb of 6, but the page
// must hold 1999 and show the service's currency string as it came.
TEST_F(LowBalance, OnTheRechargeSideAMethodOpensItsOrderPageAtItsPrice) {
    useScriptedApi();
    api.answerOnce(kMethodsModule, kMethodsAction,
                   methodsAnswer(R"({"payment_method":"alipay","payment_name":"支付宝","currency_value":19.99,)"
                                 R"("currency_name":"人民币","currency_string":"¥19.99"})"));
    // The order itself is refused, and the page still opens with its price, so neither value can
    // have come from the order's answer.
    api.answer("payment", "get_alipay_json_v2", webapitest::WebApiReply::failure(5, "refused"));
    GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), true);
    click(itemButton(dialog, 0));
    ASSERT_TRUE(pumpUntilNoWaiting());
    auto* page = dynamic_cast<AliPayRechargeScene*>(runningPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getChargepoint().rmb(), 1999) << "19.99 rounded, not cut to 1998";
    EXPECT_EQ(page->getPriceText(), "¥19.99");
    EXPECT_FALSE(isShown(dialog));
}

// ---- In place, during play ---------------------------------------------------

class InGamePayment : public LowBalance, public ::testing::WithParamInterface<const char*> {
protected:
    // The method's item of a dialog on the demo's hour of play, pressed.
    GamePayMoneyDialog* orderInPlace() {
        GameNoEnoughMoneyDialog* lowBalance = showDialog(hourOfPlay(), false);
        if (!lowBalance) return nullptr;
        // The demo offers the four known methods, each an item.
        const auto& methods = lowBalance->getMethods();
        size_t index = 0;
        while (index < methods.size() && methods[index].payment_method() != GetParam()) ++index;
        click(itemButton(lowBalance, index));
        // The payment dialog appears once the order has been answered, so it is waited for first;
        // the wait after it covers requests still under way. Both checks are nonfatal, and the
        // return value may be null.
        EXPECT_TRUE(pumpUntil([&] { return shown<GamePayMoneyDialog>() != nullptr; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        EXPECT_FALSE(isShown(lowBalance)) << "the payment dialog took its place";
        return shown<GamePayMoneyDialog>();
    }
};

TEST_P(InGamePayment, TheQrCodeShowsAndAPaidNoticeTellsTheGameOnce) {
    connectLobby();
    GamePayMoneyDialog* payment = orderInPlace();
    ASSERT_NE(payment, nullptr);
    const std::string orderNo = payment->getOrderNo();
    ASSERT_FALSE(orderNo.empty());
    // The order number is there before its picture, which is loaded separately and needs a wait of
    // its own.
    ASSERT_TRUE(pumpUntil([&] { return payment->getQrImage()->hasTexture(); }));
    // PayPal's answer carries an approval address in place of a finished picture, so the address
    // is checked here and the code drawn from it by its width.
    if (auto* paypal = dynamic_cast<PayPalMoneyDialog*>(payment)) {
        const std::string approval = paypal->getOrderAnswer().pay_data().web_order().approval_url();
        EXPECT_EQ(approval, service.mediaUrl() + "/orders/pay?order=" + orderNo);
        EXPECT_EQ(payment->getQrImage()->getVirtualRendererSize().width, 1040) << "the page's own code";
    }

    // Not yet paid: the button says so and the dialog stays.
    click(payment->getPaidButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"尚未收到付款，请完成支付后再试"});
    EXPECT_TRUE(isShown(payment));
    EXPECT_TRUE(gameSceneKeys.empty());

    clearToasts();
    ASSERT_TRUE(payOrder(orderNo));
    // After the payment no button is pressed: the notice from the lobby starts the second check,
    // and that check's answer tells the game.
    ASSERT_TRUE(pumpUntil([&] { return !gameSceneKeys.empty(); }));
    EXPECT_EQ(gameSceneKeys, std::vector<std::string>{kPaid});
    EXPECT_FALSE(isShown(payment));
    EXPECT_EQ(toasts(), std::vector<std::string>{"支付成功"});
    EXPECT_EQ(MyUser::getGold(), kDemoGold + 6);
    // Twenty seconds give a leftover retry or a second report time to show. Answers are then
    // awaited with the clock standing, so the wait itself sets off no further timers.
    pump.advance(20);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_FALSE(statusChecks() > 2);
    EXPECT_EQ(gameSceneKeys.size(), 1u);
    EXPECT_EQ(statusChecks(), 2u) << "the button's and the notice's";
}

TEST_P(InGamePayment, ThePaidButtonsSuccessIsTheOnlyOne) {
    GamePayMoneyDialog* payment = orderInPlace();
    ASSERT_NE(payment, nullptr);
    const std::string orderNo = payment->getOrderNo();
    // The lobby is not connected yet, so no notice follows this payment and the button's check is
    // the one that finds it paid.
    ASSERT_TRUE(payOrder(orderNo));
    click(payment->getPaidButton());
    ASSERT_TRUE(pumpUntil([&] { return !gameSceneKeys.empty(); }));
    EXPECT_FALSE(isShown(payment));
    // The notice that follows late finds the order told already.
    connectLobby();
    Tarnix::GlsPush push;
    push.type = 5;
    push.content = R"({"order_id":")" + orderNo + R"(","status":1})";
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 6, push));
    // The count shows that the late notice did arrive; without this wait a lost notice would pass
    // the test as well.
    ASSERT_TRUE(pumpUntil([&] { return lobbyPushes == 1; }));
    pump.frames(10);
    // The check a notice starts has its answer by then.
    ASSERT_TRUE(pumpUntilAnswered());
    // One entry in the list means the notice did not tell the game a second time.
    EXPECT_EQ(gameSceneKeys, std::vector<std::string>{kPaid});
}

TEST_P(InGamePayment, TheTipsButtonAndTheCodeOpenOneTip) {
    GamePayMoneyDialog* payment = orderInPlace();
    ASSERT_NE(payment, nullptr);
    for (cocos2d::Node* opener : {static_cast<cocos2d::Node*>(payment->getTipsButton()),
                                  static_cast<cocos2d::Node*>(payment->getQrImage())}) {
        // Both openers are tried on the same dialog, so the first tip must be closed before the
        // second press; exactly one message is expected each time.
        click(opener);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "确定"}));
        pressFocused(messages()[0]->getButton(1));
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(isShown(payment));
    }
    // Only PayPal hands its SDK order to a component.
    EXPECT_EQ(System::paymentCalls().size(), std::string(GetParam()) == "paypal" ? 2u : 0u);
}

// Each value must equal a payment_method in the service's list, since orderInPlace() looks the
// item up by it.
INSTANTIATE_TEST_SUITE_P(Methods, InGamePayment, ::testing::Values("alipay", "wxpay", "qqpay", "paypal"));

TEST_F(LowBalance, InPlaceFailuresKeepTheDialog) {
    // PayPal: a toast; WeChat pay refused as banned: nothing at all.
    service.webApi().answerOnce("PayPal", "create_sdk_and_web_orders", webapitest::WebApiReply::failure(5, "暂不可用"));
    // One dialog goes through all three failures, which shows that it can still be used after each
    // of them. The items are pressed by place: 3 is PayPal, 1 is WeChat pay and 2 is the QQ
    // wallet.
    GameNoEnoughMoneyDialog* dialog = showDialog(hourOfPlay(), false);
    click(itemButton(dialog, 3));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(toasts(), std::vector<std::string>{"暂不可用"});
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(isShown(dialog));
    // The PayPal toast has to go first, or the silence expected of the banned answer could not be
    // checked.
    clearToasts();
    service.webApi().answerOnce("WxPay", "get_pay_qrcode", webapitest::WebApiReply::failure(100000005, "封禁"));
    click(itemButton(dialog, 1));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(isShown(dialog));
    // QQ wallet: the retry message, whose retry still ends in the payment dialog.
    service.webApi().answerOnce("QPay", "get_pay_qrcode", webapitest::WebApiReply::dropped());
    click(itemButton(dialog, 2));
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"重试", "确定"}));
    // Button 0 is the retry here, whereas the confirming button elsewhere is button 1.
    pressFocused(messages()[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return shown<GameQQMoneyDialog>() != nullptr; }));
    // The dialog gives way when a payment dialog opens, and not before.
    EXPECT_FALSE(isShown(dialog));
}

}  // namespace
