// The purchase helpers other pages call: too little gold, a gift to a
// friend, the H.265 permission of the coming game.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "RechargeTestSupport.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "purchase/PurchasePages.h"
#include "purchase/SignWardDialog.h"
#include "recharge/ChannelRechargeScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/PurchaseHelper.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"

namespace {

using namespace recharge_test;

// The 300 gold is what the expected texts count with. The id of 44 is there to be noticed: a gift
// must not send it as its chargepointid.
ptc::chargepoint_entity threeHundredGold() {
    ptc::chargepoint_entity point;
    point.set_id(44);
    point.set_gold(300);
    point.set_name("畅玩 10 小时");
    return point;
}

// Scripts the API for helpers that are called without a page of their own, from whatever scene is
// running.
class Helpers : public RechargeFixture {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        // A failed ASSERT in the base's SetUp only returns from that function. Without this check
        // the rest would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // A gift's gained coupons are shown by the purchase pages' dialog.
        registerPurchasePages();
        useScriptedApi();
        api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    }
};

TEST_F(Helpers, TooLittleGoldOffersTheMethodsOrOnPartnerBuildsTheRechargePage) {
    // With 120 gold in hand and a price of 300, the shortfall is 300 - 120 = 180, the figure the
    // partner builds' question names.
    MyUser::setGold(120);
    PurchaseHelper::showBalanceTooLow(threeHundredGold());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_NE(shown<GameNoEnoughMoneyDialog>(), nullptr);
    EXPECT_TRUE(messages().empty());
    // The loop below expects this kind of dialog to be absent, so the one from the default channel
    // has to be gone first.
    shown<GameNoEnoughMoneyDialog>()->dismiss();
    pump.frames(1);

    for (const char* channel : {"tv_pindrel", "box_morvish", "zervaen"}) {
        useChannel(channel);
        PurchaseHelper::showBalanceTooLow(threeHundredGold());
        ASSERT_EQ(messages().size(), 1u) << channel;
        EXPECT_EQ(shown<GameNoEnoughMoneyDialog>(), nullptr) << channel;
        EXPECT_EQ(webapi_test::messageOf(messages()[0]), "金币不足，还差180金币，是否前往充值？");
        EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "充值"}));
        // Confirms through the focused button, as a remote control would; the question must close
        // itself before the recharge page comes.
        pressFocused(messages()[0]->getButton(1));
        EXPECT_TRUE(messages().empty());
        // A partner channel's recharge page gives way to the channel's own
        // once its payment methods have come, on a loaded machine already.
        EXPECT_TRUE(pumpUntil([this] {
            auto* page = runningPage();
            return dynamic_cast<RechargeScene*>(page) != nullptr || dynamic_cast<ChannelRechargeScene*>(page) != nullptr;
        })) << channel;
        // Each round needs to start from the root, or the page opened for the previous channel
        // would satisfy the next round's wait.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    // Straight to the recharge page, with no question in between. The channel is still the last
    // one of the loop.
    PurchaseHelper::pushRechargeScene(threeHundredGold());
    pump.frames(2);
    EXPECT_NE(dynamic_cast<RechargeScene*>(runningPage()), nullptr);
}

TEST_F(Helpers, AGiftIsConfirmedThenBoughtWithGoldForTheFriend) {
    ptc::userinfo friendUser;
    friendUser.set_id(10002);
    friendUser.set_nickname("小伙伴");
    // Taken once before the rounds: the scene text sent with each purchase has to equal this one,
    // encoded the same way.
    const std::string scene = UrlCodec::urlEncode(Global::getSceneJson());
    struct Case {
        std::string answer;
        std::vector<std::string> toasts;
        bool coupons;
        bool lowBalance;
    };
    // Success with coupons, success without, the code for too little gold, and any other refusal.
    // Code -108 raises no toast, because the dialog takes its place; code 3 shows only the
    // server's text.
    const Case cases[] = {
        {R"({"ret":0,"msg":"赠送成功","content":{"gain_coupon":{"title":"获得优惠券","coupon":[{"id":1}]}}})",
         {"赠送成功"}, true, false},
        {R"({"ret":0,"msg":"赠送成功"})", {"赠送成功"}, false, false},
        {R"({"ret":-108,"msg":"金币不足"})", {}, false, true},
        {R"({"ret":3,"msg":"好友不存在"})", {"好友不存在"}, false, false},
    };
    for (const Case& c : cases) {
        clearToasts();
        // The record of queries grows over the rounds, so a new purchase shows as a larger count
        // and not as a non-empty list.
        const size_t sentBefore = queriesOf("purchase").size();
        api.answerOnce("money", "purchase", c.answer);
        PurchaseHelper::giftChargepoint(threeHundredGold(), friendUser);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(webapi_test::messageOf(messages()[0]), "确定花费300金币为好友小伙伴购买“畅玩 10 小时”吗？");
        EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "购买"}));
        pressFocused(messages()[0]->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return queriesOf("purchase").size() > sentBefore; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        // The newest query is this round's. It is compared up to &hwdeviceid; if that parameter
        // were missing, substr would return the whole query and the comparison would fail.
        const std::string sent = queriesOf("purchase").back();
        // No charge point id of its own: bought as -1, never by "id".
        EXPECT_EQ(sent.substr(0, sent.find("&hwdeviceid")),
                  "m=money&a=purchase&deviceid=demo-device-1&logintoken=demo-token-1&chargepointid=-1&money=gold"
                  "&to_account_id=10002&odditional_info=" + scene);
        EXPECT_EQ(toasts(), c.toasts) << c.answer;
        EXPECT_EQ(shown<SignWardDialog>() != nullptr, c.coupons) << c.answer;
        EXPECT_EQ(shown<GameNoEnoughMoneyDialog>() != nullptr, c.lowBalance) << c.answer;
        // The next round asserts on exactly one message, so whatever this one left open is closed,
        // and requests still under way are waited for.
        for (Dialog* dialog : shownOf<Dialog>()) dialog->dismiss();
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    bool reported = false;
    for (const std::string& query : queriesOf("action_record")) {
        // Accepts the equals sign both percent-encoded and plain, since the case is about the
        // statistic being sent and not about its encoding.
        reported = reported || query.find("action_id=50&action_content=Gold-ChargepointID%3D-1-IsGift") !=
                                   std::string::npos ||
                   query.find("action_id=50&action_content=Gold-ChargepointID=-1-IsGift") != std::string::npos;
    }
    EXPECT_TRUE(reported) << "the refused gift's statistic";
}

TEST_F(Helpers, TheHevcAnswerSetsThePermissionAndTheStartGoesOn) {
    const struct {
        webapitest::WebApiReply reply;
        // Only 1 grants the permission in an answer; 2 denies it. A refusal by the server leaves
        // it granted, while a dropped connection denies it.
        bool allowed;
    } cases[] = {
        {webapitest::WebApiReply::ok(R"("data":{"can_use_hevc":1})"), true},
        {webapitest::WebApiReply::ok(R"("data":{"can_use_hevc":2})"), false},
        {webapitest::WebApiReply::failure(5, "busy"), true},
        {webapitest::WebApiReply::dropped(), false},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value, so a check that never wrote the
        // permission would be caught in each round.
        Global::setCanUseHevc(!c.allowed);
        api.answerOnce("Game", "can_use_hevc", c.reply);
        // Atomic because the callback may run on another thread than the loop that reads it. It
        // has to live until the wait below has seen it true.
        std::atomic<bool> done{false};
        ptc::HevcCheck::Start start;
        start.gameId = 1001;
        // The start chain asks from its own thread.
        std::thread chain([&] { PurchaseHelper::requestCanUseHevc(start, [&] { done = true; }); });
        // Joined before any frame is pumped, so the helper has to return without waiting for the
        // main loop; if it blocked there, this join would never end.
        chain.join();
        ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
        EXPECT_EQ(Global::getCanUseHevc(), c.allowed);
    }
}

}  // namespace
