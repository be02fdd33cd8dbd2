// The one purchase call every page uses, and the price lookup of a charge
// point named by its id, against the scripted web API.
#include <algorithm>
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "net/localserver/PageActionServices.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/PurchasePages.h"
#include "purchase/SignWardDialog.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"

namespace {

using namespace purchase_test;

// Sends purchases through BuyGameDialog::purchaseChargepoint() with scripted replies and compares
// the query, the caller's callback, the success event, the toasts and the signed-in user's
// account. buy() makes one purchase and comes back after the waiting dialog has gone; meanwhile
// the callback and the listener from SetUp() write to order and the members beside it, which the
// tests then read. That record grows over a test, so one that buys repeatedly has to clear what it
// compares. The last test takes another road, the price lookup through PageActionServices, after
// registerPurchasePages() has set its hook.
ptc::chargepoint_entity point(int id, int chargepointId, int couponId) {
    ptc::chargepoint_entity p;
    p.set_id(id);
    p.set_chargepoint_id(chargepointId);
    p.set_user_coupon_id(couponId);
    p.set_gold(30);
    p.set_coin(300);
    // This 5 and the 6 below appear as term ends in no scripted reply, so an end taken from the
    // answer's account can be told from the one the record brought along.
    p.set_vip_valid_time(5);
    p.set_svip_valid_time(6);
    return p;
}

// Everything of a query before the keys the HTTP client appends.
std::string ownKeys(const std::string& query) { return query.substr(0, query.find("&hwdeviceid")); }

class PurchaseCall : public PurchaseFixture {
protected:
    struct Result {
        bool called = false;
        // No scripted reply uses 1000, so finding it after a purchase shows that the callback did
        // not run.
        int ret = 1000;
        bool success = false;
        std::string msg;
        ptc::purchase_chargepoint::response answer;
    };

    // Buys and waits until the waiting dialog has gone; `seen` is filled by
    // the callback (none when `withCallback` is false).
    void buy(const ptc::chargepoint_entity& p, bool useCoin, Result& seen, bool withCallback = true) {
        // Earlier purchases of the same test are already in the list, so the wait below is for
        // growth.
        const size_t before = queriesOf("purchase").size();
        // Stays an empty function when no callback is wanted, and the purchase call has to accept
        // that.
        BuyGameDialog::PurchaseCallback callback;
        if (withCallback) {
            callback = [&seen, this](int ret, bool success, std::string msg, ptc::purchase_chargepoint::response r) {
                // Filled by position: called, ret, success, msg, answer. A field put between them
                // in Result would shift the values. The target is the caller's variable, held by
                // reference, so buy() must not return while the callback is still to come.
                seen = {true, ret, success, msg, r};
                order.push_back("callback");
                // The follow-ups come after the caller's own handling, all
                // behind the waiting dialog.
                waitingDuringCallback = !shownOf<DialogWaiting>().empty();
                toastsDuringCallback = toasts().size();
            };
        }
        BuyGameDialog::purchaseChargepoint(p, nullptr, useCoin, callback);
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(1);
    }

    void SetUp() override {
        PurchaseFixture::SetUp();
        successListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "buy_chargepoint_success_action", [this](cocos2d::EventCustom* event) {
                order.push_back("event");
                // Copied, because the tests read it long after the event, when the record behind
                // the pointer may be gone.
                announced.push_back(*static_cast<ptc::chargepoint_entity*>(event->getUserData()));
                toastsDuringEvent = toasts().size();
            });
    }
    void TearDown() override {
        // The listener holds this fixture's address while the dispatcher belongs to the director,
        // which lives on. Left in place, it would write into a destroyed object at the next
        // purchase.
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(successListener);
        PurchaseFixture::TearDown();
    }

    cocos2d::EventListener* successListener = nullptr;
    std::vector<std::string> order;
    std::vector<ptc::chargepoint_entity> announced;
    bool waitingDuringCallback = false;
    // 99 cannot be taken for the expected 0, so a callback that did not run fails the check; the
    // same goes for the event's count below.
    size_t toastsDuringCallback = 99;
    size_t toastsDuringEvent = 99;
};

TEST_F(PurchaseCall, TheRequestNamesTheChargePointTheCurrencyAndOnlyARealCoupon) {
    // The query's own part ends in this encoded text, so the expected string is built from the
    // same source as the request.
    const std::string scene = UrlCodec::urlEncode(Global::getSceneJson());
    const struct {
        ptc::chargepoint_entity point;
        bool useCoin;
        std::string keys;
    } cases[] = {
        // No charge-point id of its own: bought by "id".
        {point(44, 0, 0), false, "chargepointid=44&money=gold&odditional_info="},
        {point(44, -1, -1), true, "chargepointid=44&money=coin&odditional_info="},
        {point(44, 12, 7), false, "chargepointid=12&money=gold&user_coupon_id=7&odditional_info="},
    };
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    for (const auto& c : cases) {
        Result seen;
        buy(c.point, c.useCoin, seen);
        ASSERT_TRUE(seen.called);
        // The whole string is compared, so the order of the keys counts, and a coupon id of 0 or
        // -1 must leave user_coupon_id out altogether. ownKeys() cuts where the client's own keys
        // begin; without that mark it would keep the full query.
        EXPECT_EQ(ownKeys(queriesOf("purchase").back()),
                  "m=money&a=purchase&deviceid=dev-1&logintoken=tok-1&" + c.keys + scene);
        closeEveryDialog();
    }
    // The statistic names the record's own charge-point id, without the
    // fall-back to "id" that the request makes.
    ASSERT_TRUE(pumpUntil([&] { return queriesOf("action_record").size() >= 3; }));
    std::vector<std::string> reported;
    for (const auto& request : api.requests()) {
        if (request.action() == "action_record") reported.push_back(request.param("action_content"));
    }
    // Reports go out side by side and may arrive in any order.
    std::sort(reported.begin(), reported.end());
    // Sorted as text, "Coin" comes before "Gold" and "=0" before "=12". The first two purchases
    // were requested with 44, yet are reported with their own 0 and -1.
    EXPECT_EQ(reported, (std::vector<std::string>{"Coin-ChargepointID=-1", "Gold-ChargepointID=0",
                                                  "Gold-ChargepointID=12"}));
}

TEST_F(PurchaseCall, APurchaseCallsBackThenAnnouncesThenToastsThenShowsTheGainedCoupons) {
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"购买成功","account":{"gold":270,"vip_valid_time":1800000000,
        "svip_valid_time":-7},"content":{"gain_coupon":{"title":"获得优惠券","desc":"购买奖励",
        "coupon":[{"id":1,"title":"满100减20"},{"id":2,"title":"九折券"}]},"game_buy_ratio":"1"}})");
    // 300 less the record's price of 30 gives the 270 that the answer states.
    MyUser::setGold(300);
    Result seen;
    buy(point(44, 12, -1), false, seen);

    ASSERT_TRUE(seen.called);
    EXPECT_EQ(seen.ret, 0);
    EXPECT_TRUE(seen.success);
    EXPECT_EQ(seen.answer.account().gold(), 270);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
    // The dialog still stands while the caller handles the result, and the two zero counts below
    // place the toast after both the callback and the event.
    EXPECT_TRUE(waitingDuringCallback);
    EXPECT_EQ(toastsDuringCallback, 0u);
    EXPECT_EQ(toastsDuringEvent, 0u);
    ASSERT_EQ(announced.size(), 1u);
    // The announced copy carries the account's new membership ends.
    EXPECT_EQ(announced[0].vip_valid_time(), 1800000000);
    // Taken over as it stands, even though negative; the record went in with 6. The charge-point
    // id, which the account does not hold, stays 12.
    EXPECT_EQ(announced[0].svip_valid_time(), -7);
    EXPECT_EQ(announced[0].chargepoint_id(), 12);
    EXPECT_EQ(toasts(), std::vector<std::string>{"购买成功"});
    ASSERT_EQ(shownOf<SignWardDialog>().size(), 1u);
    EXPECT_EQ(shown<SignWardDialog>()->getCoupons().coupon().size(), 2u);
    // The account shows at once what the service charged and extended.
    EXPECT_EQ(MyUser::getGold(), 270);
    EXPECT_EQ(MyUser::getVipValidTime(), 1800000000);
}

TEST_F(PurchaseCall, TheAnswersAccountReachesTheSignedInUserOnceAndOnlyWhatItHolds) {
    // The cases build on each other, so the expected values are running states: gold goes from 900
    // to 870 and stays there, coins hold at 5000 until the second case makes them 4700.
    MyUser::setGold(900);
    MyUser::setCoin(5000);
    MyUser::setVipValidTime(1700000000);
    MyUser::setVip(true);
    int announcements = 0;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MyUser::EventCuscomName, [&](cocos2d::EventCustom*) { ++announcements; });
    const struct {
        const char* account;
        int gold, coin, vipEnds;
        // One event for each record applied, however many values it changes: the first case alters
        // both gold and the VIP end and still counts 1.
        int announced;
    } cases[] = {
        // Gold and the VIP term the purchase changed; the coins it left
        // out stay as they were.
        {R"({"id":10001,"gold":870,"vip_valid_time":1800000000,"is_vip_expire":0})", 870, 5000, 1800000000, 1},
        // A record without an id is the buyer's.
        {R"({"coin":4700})", 870, 4700, 1800000000, 1},
        // Another account's record (never the buyer's) changes nothing.
        {R"({"id":10002,"gold":1,"coin":1,"vip_valid_time":1})", 870, 4700, 1800000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        announcements = 0;
        api.answerOnce("money", "purchase", std::string(R"({"ret":0,"msg":"ok","account":)") + c.account + "}");
        Result seen;
        buy(point(44, 12, -1), false, seen);
        EXPECT_EQ(MyUser::getGold(), c.gold);
        EXPECT_EQ(MyUser::getCoin(), c.coin);
        EXPECT_EQ(MyUser::getVipValidTime(), c.vipEnds);
        EXPECT_TRUE(MyUser::isVip());
        EXPECT_EQ(announcements, c.announced);
        closeEveryDialog();
        clearToasts();
    }
    // The listener refers to the local counter, so it has to go before the test returns.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(PurchaseCall, RefusalsReachTheCallbackAndShowTheServersMessageOnce) {
    const struct {
        webapitest::WebApiReply reply;
        bool called;
        // The 1000 in the last two rows is Result's starting value, left as it was because no
        // callback ran.
        int ret;
        // The expected toast in each row; where the callback runs, it must receive the same text.
        std::string msg;
        size_t expired;
    } cases[] = {
        {webapitest::WebApiReply::failure(5, "X"), true, 5, "X", 0},
        {webapitest::WebApiReply::failure(-108, "金币不足"), true, -108, "金币不足", 0},
        {webapitest::WebApiReply::failure(100000003, "需要会员"), true, 100000003, "需要会员", 0},
        // The web API layer shows its own expired-login message as well.
        {webapitest::WebApiReply::failure(-1024, "登录已失效"), true, -1024, "登录已失效", 1},
        // No answer: no callback, the waiting dialog gone, and the failed
        // transfer said (the purchase may have gone through).
        {webapitest::WebApiReply::dropped(), false, 1000, "网络连接失败，请检查网络后重试(52)", 0},
        {webapitest::WebApiReply::malformed(), false, 1000, "网络连接失败，请检查网络后重试(-5)", 0},
    };
    for (const auto& c : cases) {
        expired.clear();
        order.clear();
        api.answerOnce("money", "purchase", c.reply);
        Result seen;
        buy(point(44, 12, -1), false, seen);
        EXPECT_EQ(seen.called, c.called) << c.ret;
        EXPECT_EQ(seen.ret, c.ret);
        EXPECT_FALSE(seen.success);
        EXPECT_EQ(seen.msg, c.called ? c.msg : "");
        // One toast: the server's message, or the failed transfer's.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg}) << c.ret;
        EXPECT_EQ(expired.size(), c.expired) << c.ret;
        // Not cleared between the cases, so it has to stay empty through the whole table.
        EXPECT_TRUE(announced.empty());
        EXPECT_EQ(shown<SignWardDialog>(), nullptr);
        closeEveryDialog();
        clearToasts();
    }
}

TEST_F(PurchaseCall, WithoutACallbackAPurchaseStillAnnouncesAndToasts) {
    // No coupons gained: no coupon dialog.
    api.answerOnce("money", "purchase", R"({"ret":0,"msg":"ok","content":{"gain_coupon":{"coupon":[]}}})");
    Result unused;
    buy(point(44, 12, -1), true, unused, false);
    EXPECT_EQ(order, std::vector<std::string>{"event"});
    // The server's message was "ok", so the success toast is the client's own wording, whereas a
    // refusal shows the server's.
    EXPECT_EQ(toasts(), std::vector<std::string>{"购买成功"});
    EXPECT_EQ(shown<SignWardDialog>(), nullptr);
}

TEST_F(PurchaseCall, NoLogLineHoldsTheLoginToken) {
    UserProfile::getInstance()->setAccountLoginToken("secret-login-token-9f3a");
    api.answerOnce("money", "purchase", R"({"ret":5,"msg":"X"})");
    // Stands before the purchase so that the lines written while it runs are caught.
    webapi_test::LogCapture log;
    Result seen;
    buy(point(44, 12, 7), false, seen);
    ASSERT_TRUE(seen.called);
    // Proves first that the token really went out with the request; otherwise the search through
    // the log could succeed without meaning anything.
    EXPECT_NE(queriesOf("purchase").back().find("secret-login-token-9f3a"), std::string::npos);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("secret-login-token-9f3a"), std::string::npos) << line;
    }
}

TEST_F(PurchaseCall, ThePriceOfAChargePointComesBehindAWaitingDialogAndFailuresToast) {
    // The channel's name has to come back as pid in the query compared at the end.
    useChannel("zerva_pc");
    // Actions and embedded pages ask through the hook the purchase pages set.
    registerPurchasePages();
    const struct {
        webapitest::WebApiReply reply;
        bool called;
        // The lookup puts the code behind the server's message, as in (3), where a purchase shows
        // the bare text. Code 100000005 is refused in silence: no callback and no toast.
        std::vector<std::string> toasts;
    } cases[] = {
        {webapitest::WebApiReply::ok(R"("data":{"rmb":800,"name":"畅玩 10 小时"})"), true, {}},
        {webapitest::WebApiReply::failure(3, "商品不存在"), false, {"商品不存在(3)"}},
        {webapitest::WebApiReply::failure(100000005, "hidden"), false, {}},
        // The transfer's own code: an empty reply.
        {webapitest::WebApiReply::dropped(), false, {"网络连接失败，请检查网络后重试(52)"}},
    };
    for (const auto& c : cases) {
        api.answerOnce("payment", "get_rmb_by_chargepoint_id", c.reply);
        bool called = false;
        int rmb = 0;
        std::string name;
        const size_t before = queriesOf("get_rmb_by_chargepoint_id").size();
        // Writes into locals of this round of the loop, so the round must wait until its request
        // is finished.
        PageActionServices::requestChargepointRmb(12, [&](int price, const std::string& n) {
            called = true;
            rmb = price;
            name = n;
        });
        // One frame is enough for the dialog to stand. It is checked ahead of the wait for the
        // answer, which takes it away.
        pump.frames(1);
        EXPECT_FALSE(shownOf<DialogWaiting>().empty()) << "the lookup waits behind a dialog";
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("get_rmb_by_chargepoint_id").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(1);
        EXPECT_EQ(called, c.called);
        if (c.called) {
            EXPECT_EQ(rmb, 800);
            EXPECT_EQ(name, "畅玩 10 小时");
        }
        EXPECT_EQ(toasts(), c.toasts);
        clearToasts();
    }
    // The rounds ask for the same charge point, so the first query can stand for them.
    EXPECT_EQ(ownKeys(queriesOf("get_rmb_by_chargepoint_id").front()),
              "m=payment&a=get_rmb_by_chargepoint_id&deviceid=dev-1&logintoken=tok-1&chargepoint_id=12&pid=zerva_pc");
}

}  // namespace
