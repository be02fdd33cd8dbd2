// The Google Play purchase: the order handed to the billing component, and
// the lobby's notice that ends in the success page.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "platform/System.h"
#include "recharge/GooglePayHelper.h"
#include "recharge/RechargeSuccessScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/ZervaScene.h"

namespace {

using namespace recharge_test;

class GooglePlay : public RechargeFixture {};

// The lower-case name counts wherever it stands in the channel: with a prefix or a suffix the
// order is handed over, while "zerva_GooglePlay", which differs in case, gets none.
TEST_F(GooglePlay, TheOrderGoesToTheBillingComponentOnGooglePlayBuildsOnly) {
    const struct {
        const char* channel;
        bool handed;
        const char* language;
    } cases[] = {{"googleplay", true, "en"},       {"zerva_googleplay", true, "en"}, {"googleplay_tv", true, "en"},
                 {"zerva_GooglePlay", false, ""}, {"zerva_official", false, ""}};
    for (const auto& c : cases) {
        useChannel(c.channel);
        // The recorded calls add up until cleared, so each round starts from none and its count is
        // its own.
        System::clearPaymentCalls();
        GooglePayHelper::requestOrder("gold_600");
        ASSERT_TRUE(pumpUntil([&] { return !queriesOfService("get_order_data").empty(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Two more frames give a handover that should not happen time to show before the calls are
        // counted.
        pump.frames(2);
        const auto calls = System::paymentCalls();
        ASSERT_EQ(calls.size(), c.handed ? 1u : 0u) << c.channel;
        // Without a call there is no calls[0] to read, which is why the language of those cases is
        // left empty.
        if (!c.handed) continue;
        EXPECT_EQ(calls[0].operation, "payByGooglePlay");
        EXPECT_EQ(calls[0].arguments[0], "gold_600");
        // The number is new with each order, so just its prefix is compared.
        EXPECT_EQ(calls[0].arguments[1].substr(0, 2), "ZV");
        EXPECT_EQ(calls[0].arguments[2], service.webUrl() + "/api.php?m=GooglePay&a=verify_payment");
        EXPECT_EQ(calls[0].arguments[3], kDemoToken);
        EXPECT_EQ(calls[0].arguments[4], kDemoDevice);
        EXPECT_EQ(calls[0].arguments[5], c.language);
    }
    // An answer without its order hands an empty number.
    useChannel("googleplay");
    System::clearPaymentCalls();
    ptc::Get_Order_Data::response bare;
    ASSERT_TRUE(bare.parse(R"({"ret":0,"msg":"ok"})"));
    // The handler is called directly with the parsed answer, so this part sends no request; the
    // handover must still happen, once.
    GooglePayHelper::onOrderData("gold_600", 0, &bare);
    ASSERT_EQ(System::paymentCalls().size(), 1u);
    EXPECT_EQ(System::paymentCalls()[0].arguments[1], "");
}

TEST_F(GooglePlay, APaidNoticeReplacesWhateverRunsWithTheSuccessPage) {
    useChannel("googleplay");
    connectLobby();
    ZervaScene* elsewhere = ZervaScene::create();
    pushPage(elsewhere);
    GooglePayHelper::listenPaymentPush(elsewhere);
    GooglePayHelper::requestOrder("gold_600");
    ASSERT_TRUE(pumpUntil([] { return !System::paymentCalls().empty(); }));
    // The order number is known here just from the billing call, so the payment has to wait until
    // that call is recorded.
    const std::string orderNo = System::paymentCalls()[0].arguments[1];
    ASSERT_TRUE(payOrder(orderNo));
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<RechargeSuccessScene*>(runningPage()) != nullptr; }));
    auto* success = dynamic_cast<RechargeSuccessScene*>(runningPage());
    EXPECT_EQ(success->getFirstText(), "600金币");
    EXPECT_EQ(success->getSecondText(), orderNo);
    // The product gold_600 adds 600 to the demo's balance.
    EXPECT_EQ(MyUser::getGold(), kDemoGold + 600);
    EXPECT_EQ(statusChecks(), 1u);
}

TEST_F(GooglePlay, AnUnpaidNoticeStartsNoCheckAndAnUnpaidStateShowsNothing) {
    connectLobby();
    GooglePayHelper::listenPaymentPush(root);
    Tarnix::GlsPush push;
    push.type = 5;
    push.content = R"({"order_id":"ZV000001","status":0})";
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 6, push));
    // Waiting for the notice to arrive gives the zero below its meaning: without it, no check
    // would also be the result of a lost notice.
    ASSERT_TRUE(pumpUntil([&] { return lobbyPushes == 1; }));
    pump.frames(5);
    // A check the notice started all the same has its answer, and is
    // counted, by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(statusChecks(), 0u);

    service.webApi().answerOnce("payment", "get_order_status",
                                R"({"ret":0,"msg":"ok","order":{"status":2,"gold":900,"coin":40,"bean":7}})");
    GooglePayHelper::checkOrderStatus("ZV000001", false);
    ASSERT_TRUE(waitForChecks(1));
    // Status 2 is not treated as paid, yet the balances in the answer are taken over: gold becomes
    // 900, coin 40 and bean 7. The new gold also serves as the sign that the answer was handled.
    ASSERT_TRUE(pumpUntil([] { return MyUser::getGold() == 900; }));
    EXPECT_EQ(MyUser::getCoin(), 40);
    EXPECT_EQ(MyUser::getBean(), 7);
    pump.frames(5);
    // What the answer brings next (a request of its own) is in by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(runningPage(), root);
}

}  // namespace
