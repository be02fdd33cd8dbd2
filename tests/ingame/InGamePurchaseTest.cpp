// Buying a game or play time without leaving it, against the web API test
// server: what the balance, each purchase answer and the channel lead to,
// and the rematch's check of the battle's play time.
#include "MenuTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "catalogue/GameListGridView.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/GameBuySVIPDialog.h"
#include "purchase/InGamePurchase.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargeScene.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/ToastManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace ingame_test;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

namespace {

// The default period is one day, so a test that only cares about the price can leave it out.
ptc::chargepoint_entity chargepoint(int id, int gold, int coin, int seconds = 86400) {
    ptc::chargepoint_entity point;
    point.set_chargepoint_id(id);
    point.set_gold(gold);
    point.set_coin(coin);
    point.set_deadline_time_increase(seconds);
    return point;
}

// Replaces the global version info with a fresh one that has just the channel name set. The change
// outlasts the test, which is why TearDown applies an empty name again.
void useChannel(const std::string& name) {
    Global::VersionInfo version;
    version.channelName = name;
    Global::applyVersionInfo(version);
}

// A region passes or fails the rematch's choice by two values: the speed of its last test in kbps
// and the list of battle games it serves.
ptc::Region region(int id, int kbps, std::vector<int> fightGames) {
    ptc::Region listed;
    listed.set_id(id);
    listed.mutable_last_speed_test().set_kbps(kbps);
    listed.set_fight_game_list(std::move(fightGames));
    return listed;
}

// The purchase code reads process-wide state: the channel, the account's region preference, the
// region list, the scene stack and the toast manager. TearDown puts each of these back so that no
// test depends on the one before it.
class InGamePurchaseTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        useChannel("zerva_test");
        // The in-game payment for missing gold asks for its methods.
        api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    }
    void TearDown() override {
        useChannel("");
        UserProfile::getInstance()->setAccountArenaSelectServer("");
        RegionManager::getInstance()->setRegions({});
        // A test that stops early can leave a pushed recharge page on the stack. The two frames
        // after the pop let the scene change take place before the toasts and the base fixture are
        // torn down.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
        ToastManager::destroyInstance();
        MenuTest::TearDown();
    }

    // The currency of each purchase request in the order sent. The size therefore counts the
    // requests, and back() is the currency of the latest one.
    std::vector<std::string> purchases() const { return requested("purchase", "money"); }

    // Waits until the purchase has been answered and handled.
    bool purchaseHandled(size_t count) {
        // Both conditions are needed: the request count is reached while the answer is still
        // outstanding, and the waiting count is also zero before anything is sent. The count is a
        // running total, so callers note the size beforehand and pass that plus one.
        return pumpUntil([&] { return purchases().size() >= count && DialogWaiting::workingCount() == 0; });
    }

    // Null stands for no message as well as for several, so a non-null result also proves that
    // nothing else was opened on top.
    DialogMessage* onlyMessage() const {
        const auto shown = messages();
        return shown.size() == 1 ? shown[0] : nullptr;
    }

    // Toasts outlive the case that raised them. Without this, a text left by an earlier case could
    // satisfy the wait of the next one.
    void clearToasts() {
        for (Toast* toast : shownOf<Toast>()) toast->removeFromParent();
        ToastManager::destroyInstance();
    }

    RechargeScene* pushedRecharge() const {
        // The cast gives null while any other scene is running, so the result can be polled until
        // the page has been pushed.
        return dynamic_cast<RechargeScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
};

// The in-game purchase names the coins as every other page does, Z币.
TEST_F(InGamePurchaseTest, ItsWordsCallTheCoinsByTheirOneName) {
    for (const char* key : {"game_menu_buy_game_needsvip", "game_menu_move_game_no_yun_money"}) {
        const std::string words = Utils::getString(key);
        EXPECT_NE(words.find(u8"Z币"), std::string::npos) << key << ": " << words;
        EXPECT_EQ(words.find(u8"云币"), std::string::npos) << key << ": " << words;
    }
}

TEST_F(InGamePurchaseTest, TheBalanceDecidesBeforeAnyRequestAndAnEqualOneBuys) {
    // The charge point costs 300 gold or 50 coins, so each pair of rows sits on the boundary: 300
    // buys and 299 does not, 50 buys and 49 does not.
    const struct {
        const char* what;
        bool useGold;
        int balance;
        const char* sent;  // the currency of the purchase sent, null: none
        bool goldShortage;
        bool coinShortage;
    } cases[] = {
        {"gold equal to the price", true, 300, "gold", false, false},
        {"gold one short", true, 299, nullptr, true, false},
        {"coins equal to the price", false, 50, "coin", false, false},
        {"coins one short", false, 49, nullptr, false, true},
    };
    // A standing answer, because the cases and the offer at the end of the test each send
    // purchases of their own.
    api.answer("money", "purchase", R"({"ret":0,"msg":"ok"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDialogs();
        // The other currency is set to zero, so a purchase that checked the wrong balance would
        // show up as a shortage.
        MyUser::setGold(c.useGold ? c.balance : 0);
        MyUser::setCoin(c.useGold ? 0 : c.balance);
        const size_t before = purchases().size();
        InGamePurchase::buyChargepoint(chargepoint(31, 300, 50), c.useGold, false);
        if (c.sent) {
            ASSERT_TRUE(purchaseHandled(before + 1));
            EXPECT_EQ(purchases().back(), c.sent);
        } else {
            // There is no event to wait for when nothing should happen; the frames give an
            // unwanted request the chance to appear.
            pump.frames(3);
            EXPECT_EQ(purchases().size(), before) << "nothing is sent";
        }
        EXPECT_EQ(shownOf<GameNoEnoughMoneyDialog>().size(), c.goldShortage ? 1u : 0u);
        DialogMessage* message = onlyMessage();
        // Compares two truth values, so the one line covers both outcomes: the coin shortage text
        // must be up in the row with 49 coins and must be absent in the other three.
        EXPECT_EQ(message && messageOf(message) == Utils::getString("game_menu_move_game_no_yun_money"),
                  c.coinShortage);
    }

    // Too few coins: "common_sure" pays with gold at once, whatever the
    // local gold balance.
    closeDialogs();
    // Makes sure the last case's message is gone, so that the offer examined below comes from the
    // next call.
    DialogMessage* offer = onlyMessage();
    ASSERT_EQ(offer, nullptr);
    // The balances are still those of the last case, 49 coins and 0 gold. The gold purchase
    // expected below is thus sent although the local gold could not cover the price of 300.
    InGamePurchase::buyChargepoint(chargepoint(31, 300, 50), false, false);
    offer = onlyMessage();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(buttonTitles(offer),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}));
    const size_t before = purchases().size();
    touch(offer->getButton(1));
    ASSERT_TRUE(purchaseHandled(before + 1));
    EXPECT_EQ(purchases().back(), "gold");
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
}

TEST_F(InGamePurchaseTest, EachPurchaseAnswerLeadsToItsFlow) {
    const std::string needsVip = Utils::getString("game_menu_buy_game_needsvip");
    const struct {
        const char* what;
        bool useGold;
        bool membershipFlag;
        int ret;
        bool bought;
        bool goldShortage;
        std::string message;       // the message this flow shows; empty: none
        const char* vipButton;     // the message's button that opens the VIP dialog
        // True where the purchase was made with coins and the membership flag was set. The gold
        // row with a VIP offer passes the flag too and still expects false.
        bool svipOnly;             // what that dialog is told
    } cases[] = {
        {"gold bought", true, false, 0, true, false, "", nullptr, false},
        {"coins bought", false, false, 0, true, false, "", nullptr, false},
        {"gold: the server finds it short", true, false, -108, false, true, "", nullptr, false},
        {"coins: the server finds them short", false, false, -108, false, false,
         Utils::getString("game_menu_move_game_no_yun_money"), nullptr, false},
        {"coins need a membership (-121)", false, true, -121, false, false, needsVip, "game_menu_move_game_buy_vip",
         true},
        {"coins need a membership (-600)", false, false, -600, false, false, needsVip, "game_menu_move_game_buy_vip",
         false},
        {"coins need a membership (-120)", false, true, -120, false, false, needsVip, "game_menu_move_game_buy_vip",
         true},
        {"gold refused with -121: nothing here", true, true, -121, false, false, "", nullptr, false},
        {"gold refused with a VIP offer", true, true, 100000003, false, false, "买VIP才行", "buyvip_scene_title", false},
        {"coins refused with a VIP offer", false, true, 100000003, false, false, "买VIP才行", "buyvip_scene_title",
         true},
        {"another refusal", false, false, 7, false, false, "", nullptr, false},
    };
    // Both balances are well above the price of 300 gold or 50 coins, so the local check lets
    // every case through and the server's answer alone decides.
    MyUser::setGold(1000);
    MyUser::setCoin(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDialogs();
        sent.clear();
        // Marked as up to date before each purchase, so that finding it cleared afterwards can
        // only come from this case.
        GameListGridView::s_upToDate[GameListGridView::kOwnGamesCategory] = true;
        // The refusal text matters for 100000003, whose message shows the server's own words. The
        // other codes get a different text, which none of the expected messages contains.
        api.answerOnce("money", "purchase",
                       c.ret == 0 ? webapitest::WebApiReply::ok()
                                  : webapitest::WebApiReply::failure(c.ret, c.ret == 100000003 ? "买VIP才行" : "不行"));
        const size_t before = purchases().size();
        InGamePurchase::buyChargepoint(chargepoint(31, 300, 50), c.useGold, c.membershipFlag);
        ASSERT_TRUE(purchaseHandled(before + 1));
        // The waiting count can reach zero before a dialog is on screen, and the rows that expect
        // no dialog need time for a wrong one to show.
        pump.frames(2);

        EXPECT_EQ(sentOf("GAMESCENE_STARNARD_BUYGAME_SUCCESS").size(), c.bought ? 1u : 0u);
        EXPECT_EQ(!GameListGridView::s_upToDate[GameListGridView::kOwnGamesCategory], c.bought)
            << "the own games are listed again after a purchase";
        EXPECT_EQ(shownOf<GameNoEnoughMoneyDialog>().size(), c.goldShortage ? 1u : 0u);
        DialogMessage* message = onlyMessage();
        if (c.message.empty()) {
            EXPECT_EQ(message, nullptr);
            continue;
        }
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(messageOf(message), c.message);
        if (!c.vipButton) continue;
        if (c.ret == 100000003) {
            EXPECT_EQ(buttonTitles(message), (std::vector<std::string>{Utils::getString("giveup_buy_lab"),
                                                                        Utils::getString("buyvip_scene_title")}));
            EXPECT_EQ(message->getBackKeys(), (std::set<int>{kPadB})) << "only B closes it";
        } else {
            EXPECT_EQ(buttonTitles(message), (std::vector<std::string>{Utils::getString("common_cancel"),
                                                                        Utils::getString(c.vipButton)}));
        }
        // In both layouts button 0 declines and button 1 leads on to the VIP dialog.
        touch(message->getButton(1));
        // Waits for both halves of the change, the VIP dialog opening and the message closing,
        // since they need not happen in the same frame.
        ASSERT_TRUE(pumpUntil([&] { return !shownOf<GameBuySVIPDialog>().empty() && messages().empty(); }));
        EXPECT_EQ(shownOf<GameBuySVIPDialog>()[0]->isSvipOnly(), c.svipOnly);
    }
}

TEST_F(InGamePurchaseTest, OnPartnerChannelsTheGoldShortageLeavesTheGameForTheRecharge) {
    const struct {
        const char* channel;
        bool prompt;     // the leave-for-recharge prompt instead of the in-game payment
        bool preset;     // the recharge page is preset to the charge point
    } cases[] = {
        {"zerva_test", false, false},
        {"tv_pindrel", true, true},
        {"tv_morvish", true, false},
        {"zervaen_pc", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        closeDialogs();
        sent.clear();
        useChannel(c.channel);
        // Called directly, so neither a balance nor a server answer plays a part and the channel
        // is the only thing that varies.
        InGamePurchase::showGoldShortage(chargepoint(31, 300, 50));
        pump.frames(1);
        EXPECT_EQ(shownOf<GameNoEnoughMoneyDialog>().size(), c.prompt ? 0u : 1u);
        if (!c.prompt) continue;
        DialogMessage* prompt = onlyMessage();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(messageOf(prompt), Utils::getString("game_menu_chongzhi_tips_third_channel"));
        touch(prompt->getButton(1));
        // The test stands in for the game scene here: it takes the callback out of the event and
        // runs it itself further down, once the prompt has closed.
        const auto asked = sentOf("GAMESCENE_TO_RECHARGE");
        ASSERT_EQ(asked.size(), 1u);
        ASSERT_NE(asked[0].then, nullptr) << "the game scene gets what to open once it has left";
        EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
        asked[0].then();
        ASSERT_TRUE(pumpUntil([&] { return pushedRecharge() != nullptr; }));
        RechargeScene* page = pushedRecharge();
        // Only tv_pindrel expects charge point 31 to be pending. For the other prompting channels
        // the check says just that it is not 31.
        EXPECT_EQ(page->getLayer()->getPendingChargepointId() == 31, c.preset);
        // The page's own requests end before it goes.
        ASSERT_TRUE(pumpUntil([&] { return DialogWaiting::workingCount() == 0; }));
        // Takes the page off again, as otherwise the next channel's wait would find this one and
        // pass at once.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The period is matched exactly and not by range: 2678400 seconds (31 days) is a month and 604800
// (7 days) a week, while anything else counts as a day. So 2678399, one second short of the month,
// gives "Coin-Day", and so does a single hour with gold give "Gold-Day".
TEST_F(InGamePurchaseTest, ThePurchaseIsReportedWithItsCurrencyAndPeriod) {
    const struct {
        bool useGold;
        int seconds;
        const char* text;
    } cases[] = {
        {true, 2678400, "Gold-Month"}, {false, 2678400, "Coin-Month"}, {true, 604800, "Gold-Week"},
        {false, 86400, "Coin-Day"},    {true, 3600, "Gold-Day"},       {false, 2678399, "Coin-Day"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InGamePurchase::purchaseActionText(chargepoint(1, 1, 1, c.seconds), c.useGold), c.text)
            << c.seconds;
    }
}

// The purchase is offered only when the time has expired and the room type is 0. In every other
// answered case the game is left and the rejoin begins.
TEST_F(InGamePurchaseTest, ARematchChecksTheBattlesPlayTimeFirst) {
    const struct {
        const char* what;
        int expired;
        int roomType;
        bool offersPurchase;
    } cases[] = {
        {"time left", 0, 0, false},
        {"expired in a room of type 0", 1, 0, true},
        {"expired in another room type", 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeDialogs();
        sent.clear();
        clearToasts();
        useGame(GameKind{5, 1, false, false, false, -1, 2});
        Tarnix::GlsConnectGSInfo server = param->getGsInfo();
        // The room type is read from the battle value of the server info. The info is changed in a
        // local variable and has to be set back on the parameters to count.
        server.battleValue = c.roomType;
        param->setGsInfo(server);
        // The three closing braces end game_info, myrecord and fight_game_record, which the
        // literal before them leaves open.
        api.answerOnce("Fight", "fight_game_record",
                       webapitest::WebApiReply::ok(R"("fight_game_record":{"myrecord":{"game_info":{"expired":)" +
                                                   std::to_string(c.expired) + "}}}"));
        // Counts the calls of the leave callback, so that a second call would be noticed as well
        // as a missing one.
        int left = 0;
        InGamePurchase::requestRematch(*param, [&left] { ++left; });
        // Either outcome ends the wait, so a wrong one fails in the checks below and not by
        // running out of time. The extra frames then let a second, unwanted outcome appear.
        ASSERT_TRUE(pumpUntil([&] { return left > 0 || !messages().empty(); }));
        pump.frames(2);
        EXPECT_EQ(requested("fight_game_record", "game_id").back(), std::to_string(param->buildStartInfo().desc.gameId));
        if (c.offersPurchase) {
            // While the purchase is on offer the running game stays untouched: no callback and no
            // exit event.
            EXPECT_EQ(left, 0);
            EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty());
            DialogMessage* offer = onlyMessage();
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(messageOf(offer), Utils::getString("arena_start_game_time_less_tips"));
            EXPECT_EQ(buttonTitles(offer), (std::vector<std::string>{Utils::getString("common_cancel"),
                                                                      Utils::getString("game_trail_buy_buy_buy")}));
            touch(offer->getButton(1));
            ASSERT_TRUE(pumpUntil([&] { return shownOf<BuyGameDialog>().size() == 1 && messages().empty(); }));
            continue;
        }
        EXPECT_EQ(left, 1);
        EXPECT_EQ(sentOf("GAMESCENE_STANDARD_EXITSCENE").size(), 1u);
        // No region serves the battle fast enough here: the rejoin stops.
        EXPECT_TRUE(pumpUntil([&] {
            // Other toasts may be up at the same time, so all of them are searched for the text.
            for (auto* toast : shownOf<Toast>()) {
                if (webapi_test::textOf(toast) == Utils::getString("game_battle_rematch_no_servers")) return true;
            }
            return false;
        }));
    }

    // A failed check leaves the game running.
    closeDialogs();
    clearToasts();
    sent.clear();
    api.answerOnce("Fight", "fight_game_record", webapitest::WebApiReply::failure(5, "查不到"));
    int left = 0;
    InGamePurchase::requestRematch(*param, [&left] { ++left; });
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* toast : shownOf<Toast>()) {
            // The toast joins the server's message and its code: failure 5 with the text 查不到 reads
            // "查不到(5)".
            if (webapi_test::textOf(toast) == "查不到(5)") return true;
        }
        return false;
    })) << "the failure is toasted";
    // Leaving could still follow the toast, so a few more frames pass before the checks that
    // nothing was left.
    pump.frames(2);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(InGamePurchaseTest, TheRematchQueuesOnlyOnFastRegionsThatServeTheBattle) {
    // The speed limit lies at 3072 kbps: region 2 with 3071 is too slow, region 3 with 3072 just
    // passes. Region 4 is fast but does not list game 9, and region 0 lists no game at all; both
    // serve the preference cases below.
    RegionManager::getInstance()->setRegions({region(1, 4000, {7, 9}), region(2, 3071, {9}), region(3, 3072, {9}),
                                              region(4, 9000, {8}), region(0, 5000, {})});
    const struct {
        const char* preference;
        // A preference keeps its own order and is filtered by listing and speed, not by the game:
        // "4,2,3" gives 4 and 3, although region 4 does not list game 9. "x" reads as 0 and stays
        // because region 0 is listed and fast. "5" names no listed region and gives an empty
        // result, with no return to the default choice.
        std::vector<int> ids;
    } cases[] = {
        {"", {1, 3}},                   // every fast region of the battle game, in list order
        {"4,2,3", {4, 3}},              // the preference, slow regions dropped
        {"3,12,1", {3, 1}},             // an unlisted region is dropped
        {"x,3", {0, 3}},                // not a number: region 0
        {"5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preference);
        UserProfile::getInstance()->setAccountArenaSelectServer(c.preference);
        EXPECT_EQ(InGamePurchase::rematchServerIds(9), c.ids);
    }
}

}  // namespace
