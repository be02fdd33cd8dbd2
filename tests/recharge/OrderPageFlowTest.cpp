// The order pages paid end to end against the local service: the order and
// its QR code, the phone's payment, the lobby's notice, the one check and
// the success page; and what must not happen on the way.
#include <functional>
#include <ostream>
#include <string>

#include "RechargeTestSupport.h"
#include "testing/Patience.h"
#include "api/catalogue/PayOrderRequest.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "http/TestFetch.h"
#include "platform/System.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/RechargePayBaseLayer.h"
#include "recharge/RechargeSuccessScene.h"
#include "recharge/WeiXinRechargeScene.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;

// A page of a channel opened for 30 yuan (PayPal: 4.20 dollars), which buy
// 3000 gold.
struct Channel {
    const char* name;
    // A function and not a page, because the table is built before any test has started: the page
    // has to be created inside the test, once the fixture is up.
    std::function<RechargePayBaseScene*()> open;
    const char* channelName;  // the build's, for the partner page
};

// The test list names the channel, not the record's bytes.
void PrintTo(const Channel& channel, std::ostream* out) { *out << channel.name; }

const Channel kChannels[] = {
    {"QQWallet", [] { return QQPayRechargeScene::create("30.00", ""); }, ""},
    {"WeChat", [] { return WeiXinRechargeScene::create("30.00", ""); }, ""},
    {"Alipay", [] { return AliPayRechargeScene::create("30.00", ""); }, ""},
    {"PayPal", [] { return PayPalRechargeScene::create("4.20", "USD", ""); }, ""},
    {"Partner", [] { return ChannelRechargeScene::create("30.00", "3000金币"); }, "tv_pindrel_2"},
};

// This is what 30.00 yuan or 4.20 dollars buy, and what the service adds to the demo's gold after
// the payment.
constexpr int kBoughtGold = 3000;

// The order is still at status 0, and its gold is the 300 held before the purchase, so taking over
// these balances changes nothing. The rmb of 3000 is the 30.00 yuan in hundredths.
std::string unpaidAnswer() {
    return R"({"ret":0,"msg":"ok","order":{"account_id":10001,"good_name":"3000金币","rmb":3000,"status":0,)"
           R"("gold":300,"coin":5000,"bean":1200,"pay_channel":"qqpay"}})";
}

class OrderPage : public RechargeFixture, public ::testing::WithParamInterface<Channel> {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        useChannel(GetParam().channelName);
    }

    // Callers must check for null themselves: the expectation here records a missing page or order
    // number but does not end the test.
    RechargePayBaseScene* openPage() {
        RechargePayBaseScene* page = open(GetParam().open());
        EXPECT_TRUE(page && !page->getOrderNo().empty()) << "the order arrived";
        return page;
    }

    // The refresh button as the page arms it.
    cocos2d::ui::Button* refreshOf(RechargePayBaseScene* page) {
        // The partner's page has no layer and keeps its own button, so it must be recognised
        // before getLayer() is followed.
        if (auto* partner = dynamic_cast<ChannelRechargeScene*>(page)) return partner->getRefreshButton();
        return page->getLayer()->getRefreshButton();
    }

    // Null as long as some other page is running, which lets the tests use it as the condition to
    // wait for.
    RechargeSuccessScene* successPage() { return dynamic_cast<RechargeSuccessScene*>(runningPage()); }
};

TEST_P(OrderPage, PaidOnThePhoneShowsTheSuccessPageAfterOneCheck) {
    connectLobby();
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const std::string orderNo = page->getOrderNo();
    const std::string payAddress = service.mediaUrl() + "/orders/pay?order=" + orderNo;

    // The code on the page leads the phone to the order's payment.
    if (auto* paypal = dynamic_cast<PayPalRechargeScene*>(page)) {
        ASSERT_TRUE(pumpUntil([&] { return page->getLayer()->getQrImageView()->hasTexture(); }));
        // PayPal's picture is made by the page, so its own PNG data is decoded. The other channels
        // show a picture from the service, which is fetched a second time below and decoded from
        // there.
        EXPECT_EQ(qrTextsOf(paypal->getPngData()), std::vector<std::string>{payAddress});
        EXPECT_EQ(page->getLayer()->getQrImageView()->getVirtualRendererSize().width, 1040);
    } else if (page->getLayer()) {
        AnyImageView* qr = page->getLayer()->getQrImageView();
        ASSERT_TRUE(pumpUntil([&] { return qr->hasTexture(); }));
        const testserver::Fetched picture = testserver::fetch(service.mediaUrl() + "/orders/qr.png?order=" + orderNo);
        EXPECT_EQ(qrTextsOf(picture.body), std::vector<std::string>{payAddress});
        cocos2d::Image served;
        ASSERT_TRUE(served.initWithImageData(reinterpret_cast<const unsigned char*>(picture.body.data()),
                                             static_cast<ssize_t>(picture.body.size())));
        // The texture cannot be decoded directly, so its width is compared with that of the
        // fetched picture.
        EXPECT_EQ(qr->getVirtualRendererSize().width, served.getWidth()) << "the service's picture is on the page";
    } else {
        // The partner's own payment opened with the order.
        ASSERT_EQ(System::paymentCalls().size(), 1u);
        EXPECT_EQ(System::paymentCalls()[0].operation, "payByPindrel");
        EXPECT_EQ(System::paymentCalls()[0].arguments[2], orderNo);
    }

    // Opening the page may already have announced balances, so the later count is measured from
    // here and not from zero.
    const int announcementsBefore = userAnnouncements;
    ASSERT_TRUE(payOrder(orderNo));
    ASSERT_TRUE(pumpUntil([&] { return successPage() != nullptr; }));
    RechargeSuccessScene* success = successPage();
    EXPECT_EQ(success->getKind(), RechargeSuccessScene::Kind::Recharge);
    EXPECT_EQ(success->getFirstText(), "3000金币");
    EXPECT_EQ(success->getRowValue(1)->getString(), orderNo);
    EXPECT_EQ(success->getRowValue(2)->getString(), std::to_string(kDemoGold + kBoughtGold));
    const auto paidReports = [&] {
        size_t reports = 0;
        for (const std::string& query : queriesOfService("action_record")) {
            // The closing & keeps ids such as 510 from matching. The comparison adds 1 or 0 for
            // each query, over all the queries of the test so far.
            reports += query.find("&action_id=51&") != std::string::npos;
        }
        return reports;
    };
    ASSERT_TRUE(pumpUntil([&] { return paidReports() == 1; })) << "the order-paid statistic";
    // Nothing more comes of it: no second check, no second report.
    pump.advance(20);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_FALSE(statusChecks() > 1 || paidReports() > 1);
    EXPECT_EQ(statusChecks(), 1u) << "one notice, one check";
    EXPECT_EQ(userAnnouncements, announcementsBefore + 1) << "the balances came once";
    EXPECT_EQ(MyUser::getGold(), kDemoGold + kBoughtGold);
    // The same object is still running, so the page was not replaced by a second success page.
    EXPECT_EQ(successPage(), success);
}

TEST_P(OrderPage, NoticeOfAnotherOrderChangesNothing) {
    connectLobby();
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // Another order of the same account, paid on its phone.
    const auto other = run<ptc::getQQpayOrderInfo::response>(ptc::PayOrderRequest::qqWallet(ptc::chargepoint_entity(), "1.00"));
    ASSERT_TRUE(other.response.has_value());
    const std::string otherNo = other.response->QPay().order_id();
    ASSERT_FALSE(otherNo.empty());
    ASSERT_NE(otherNo, page->getOrderNo());
    ASSERT_TRUE(payOrder(otherNo));
    ASSERT_TRUE(pumpUntil([&] { return lobbyPushes == 1; })) << "the other order's notice arrived";
    pump.advance(3);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_FALSE(statusChecks() > 0);
    EXPECT_EQ(runningPage(), page);
    // The service has credited the other order, but without a check no new balance reaches the
    // account shown here.
    EXPECT_EQ(MyUser::getGold(), kDemoGold);
}

TEST_P(OrderPage, RefreshOnAnUnpaidOrderSaysSo) {
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    click(refreshOf(page));
    ASSERT_TRUE(waitForChecks(1));
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // A check asked for by the button speaks up when the order is unpaid, unlike one started by a
    // notice.
    EXPECT_EQ(toasts(), std::vector<std::string>{"订单尚未支付完成"});
    EXPECT_EQ(runningPage(), page);
}

TEST_P(OrderPage, AServerThatLagsBehindItsNoticePaysOnARetry) {
    connectLobby();
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // The two queued answers are used up by the first two checks. The third reaches the service's
    // own answer, which knows the payment.
    service.webApi().answerOnce("payment", "get_order_status", unpaidAnswer());
    service.webApi().answerOnce("payment", "get_order_status", unpaidAnswer());
    ASSERT_TRUE(payOrder(page->getOrderNo()));
    // The retries come 2 and then 4 seconds after an answer, so success is some 6 seconds away and
    // needs the longer patience.
    ASSERT_TRUE(pumpUntil([&] { return successPage() != nullptr; }, cocos2d::testing::kPatience));
    EXPECT_EQ(statusChecks(), 3u) << "the notice's check and two retries";
    EXPECT_TRUE(toasts().empty()) << "a notice's unpaid answer is silent";
}

TEST_P(OrderPage, ANoticeIsCheckedAtMostFourTimes) {
    connectLobby();
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // Six unpaid answers are queued for four expected checks. A fifth check would then be counted
    // as one too many and not be answered as paid.
    for (int i = 0; i < 6; ++i) service.webApi().answerOnce("payment", "get_order_status", unpaidAnswer());
    ASSERT_TRUE(payOrder(page->getOrderNo()));
    // The notice's check, then one each 2, 4 and 8 s after the last answer;
    // then no more. The clock stands while an answer is awaited, so each
    // pause counts from the frame its answer came in.
    const auto answered = [&](size_t checks) {
        // The count rises when the request arrives, while the page may still be waiting. Both
        // conditions together mean the answer was handled and the next pause has begun.
        return settleUntil([&] { return statusChecks() == checks && !page->isCheckingOrder(); });
    };
    // Frames up to `seconds` on, until one has sent the next check.
    const auto advanceUntilChecking = [&](double seconds, size_t checks) {
        const auto sent = [&] { return page->isCheckingOrder() || statusChecks() > checks; };
        // It stops at the frame that sends the check, because frames run beyond it would blur the
        // start of the next pause.
        for (double gone = 0; gone < seconds && !sent(); gone += pump.frameInterval()) {
            pump.step(pump.frameInterval());
        }
        return sent();
    };
    ASSERT_TRUE(answered(1));
    for (const double gap : {2.0, 4.0, 8.0}) {
        const size_t before = statusChecks();
        // Each pause is bracketed: for 2 seconds nothing may come up to 1.9, and the check must
        // then be sent by about 2.1.
        pump.advance(gap - 0.1);
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
        EXPECT_FALSE(statusChecks() > before) << "nothing before " << gap << " s";
        EXPECT_TRUE(advanceUntilChecking(0.2, before)) << "a check " << gap << " s on";
        ASSERT_TRUE(answered(before + 1)) << "a check " << gap << " s on";
    }
    // A minute is far beyond the 16 seconds that a further doubling would give, so a fifth check
    // would have come by now.
    pump.advance(60);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_FALSE(statusChecks() > 4);
    EXPECT_EQ(statusChecks(), 4u);
    EXPECT_EQ(runningPage(), page);
}

TEST_P(OrderPage, ALatePaidAnswerAfterLeavingReplacesNoScene) {
    RechargePayBaseScene* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(payOrder(page->getOrderNo()));  // no lobby: no notice comes
    // The answer is delayed so that it arrives after the page has been left. Its gold of 3300 is
    // the 300 held plus the 3000 bought.
    service.webApi().answerOnce("payment", "get_order_status",
                                webapitest::WebApiReply::json(R"({"ret":0,"msg":"ok","order":{"status":1,"gold":3300,)"
                                                              R"("coin":5000,"bean":1200,"good_name":"3000金币"}})")
                                    .delayed(300));
    // The check has to be sent before the page is popped; the answer then finds its page gone.
    click(refreshOf(page));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_TRUE(waitForChecks(1));
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // The payment is still made known, as a toast, and the balances are taken over, but the scene
    // that is running stays.
    EXPECT_EQ(toasts(), std::vector<std::string>{"支付成功"});
    EXPECT_EQ(runningPage(), root);
    EXPECT_EQ(MyUser::getGold(), 3300);
}

// The names become part of the test names, so they must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Channels, OrderPage, ::testing::ValuesIn(kChannels),
                         [](const ::testing::TestParamInfo<Channel>& info) { return std::string(info.param.name); });

}  // namespace
