// Buying play time from an arena hall as a user meets it: the start with no
// play time left leads to the price points; the membership prompts before a
// coin purchase; the purchase answers (success, shortage, membership
// refusal, other refusals) against the test web API; and where a gold
// shortage leads on each hall's channels.
#include "ArenaStartSupport.h"
#include "arena/ArenaPlayTimePurchase.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "catalogue/GameListGridView.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"

namespace arena_test {
namespace {

// A negative `seconds` leaves the period field unset, so the default stands for a price point that
// names no period, not for one of -1 seconds. Gold and coin are both set, which leaves the choice
// of currency to the caller's flag.
ptc::chargepoint_entity pricePoint(int gold, int coin, int seconds = -1) {
    ptc::chargepoint_entity point;
    point.set_chargepoint_id(55);
    point.set_gold(gold);
    point.set_coin(coin);
    if (seconds >= 0) point.set_deadline_time_increase(seconds);
    return point;
}

// Purchases are answered by a handler that reads `purchaseRet` and `purchaseMsg` at each request,
// so a test can change the answer between cases without registering it again. Channel and
// membership are global state, which is why this fixture sets them up and puts them back around
// each test.
class ArenaPurchaseTest : public ArenaStartFixture {
protected:
    void SetUp() override {
        ArenaStartFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the code below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        channel = Global::getChannelName();
        MyUser::setVip(false);
        MyUser::setSvip(false);
        // A `purchaseRet` of 0 answers with a JSON success whose coupon list is empty; any other
        // value becomes a failure carrying `purchaseMsg`.
        api.handle("money", "purchase", [this](const webapitest::WebApiRequest&) {
            std::lock_guard<std::mutex> lock(serverMutex);
            return purchaseRet == 0 ? webapitest::WebApiReply::json(
                                          R"({"ret":0,"msg":"ok","content":{"gain_coupon":{"coupon":[]}}})")
                                    : webapitest::WebApiReply::failure(purchaseRet, purchaseMsg);
        });
    }
    void TearDown() override {
        setChannel(channel);
        MyUser::setVip(false);
        MyUser::setSvip(false);
        ArenaStartFixture::TearDown();
    }
    // A whole VersionInfo has to be applied to change one field, so version name, code and build
    // time are copied from the current values and only the channel is new; the frame rate is set
    // to 60.
    static void setChannel(const std::string& name) {
        Global::VersionInfo info;
        info.channelName = name;
        info.versionName = Global::getVersionName();
        info.versionCode = Global::getVersionCode();
        info.buildTime = Global::getBuildTime();
        info.renderFps = 60;
        Global::applyVersionInfo(info);
    }
    // Changes the record under the server lock. The tests call it before openHall, so that the
    // hall opens on these levels.
    void serveGame(int vipLevel, int svipLevel) {
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value& game = arenaInfoRecord["myrecord"]["game_info"];
        game["vip_level"] = vipLevel;
        game["svip_level"] = svipLevel;
    }
    void answerPurchase(int ret, const std::string& msg = "refused") {
        std::lock_guard<std::mutex> lock(serverMutex);
        purchaseRet = ret;
        purchaseMsg = msg;
    }
    // Counts every purchase call so far, so callers take the number beforehand and compare with
    // it.
    size_t purchases() const { return callsOf("purchase").size(); }
    // Matches on the label alone over the whole hit log, which is never emptied here; a test must
    // subtract the count it took before the action.
    size_t hits(const std::string& label) const {
        size_t count = 0;
        for (const auto& hit : Tarnix::GoogleAnalytics::Instance()->hits()) count += hit.label == label;
        return count;
    }
    template <class Scene>
    bool pushed() const {
        // The cast also accepts a subclass of Scene, and gives false when no scene is running.
        return dynamic_cast<Scene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }

    std::string channel;
    // Both answer fields are written by the test and read by the handler, so each access takes
    // `serverMutex`.
    int purchaseRet = 0;
    std::string purchaseMsg;
};

// The hall opens with an expiry of -1, which makes the start button prompt instead of joining.
// Pressing the prompt's buy button must close it, open the buy dialog and still leave the join
// list empty.
TEST_F(ArenaPurchaseTest, NoPlayTimeLeftLeadsFromTheStartButtonToThePricePoints) {
    connectPad();
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}, {5, 4000}});
    GameArenaScene* hall = openHall(-1);
    webapi_test::touchCentre(pump, hall->getStartButton());
    DialogMessage* time = prompt("arena_start_game_time_less_tips");
    ASSERT_NE(nullptr, time);
    pressTitled(time, "game_trail_buy_buy_buy");
    pump.frames(2);
    EXPECT_FALSE(onScreen<BuyGameDialog>().empty());
    EXPECT_EQ(nullptr, prompt("arena_start_game_time_less_tips"));
    EXPECT_TRUE(joins().empty());
    EXPECT_TRUE(pumpUntil([&] { return reported("75", ""); })) << "the buy dialog's opening is counted";
}

// The flag picks the word before the dash and the seconds the word after it: 2678400 is 31 days of
// 86400 seconds and gives Month, 604800 is 7 days and gives Week. A price point without a period
// reads Day, just like one of 86400.
TEST_F(ArenaPurchaseTest, TheStatisticNamesTheCurrencyAndThePeriod) {
    const struct {
        int seconds;
        bool gold;
        const char* text;
    } cases[] = {
        {2678400, false, "Coin-Month"}, {604800, true, "Gold-Week"}, {-1, false, "Coin-Day"},
        {-1, true, "Gold-Day"},        {86400, true, "Gold-Day"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, ArenaPlayTimePurchase::purchaseText(pricePoint(10, 10, c.seconds), c.gold)) << c.seconds;
    }
}

// The second and third rows differ only in `userVip`: the message stays the same, while the button
// and the counted event change. The first row's game has a VIP level and its user no membership,
// yet paying with gold sends the purchase.
TEST_F(ArenaPurchaseTest, MembershipChecksStopOnlyCoinPurchasesAndTheirButtonsCountTheGamesNeed) {
    const struct {
        const char* name;
        int vipLevel, svipLevel;
        bool userVip;
        bool payWithGold;
        const char* message;  // null: the purchase is sent
        const char* button;
        const char* event;
    } cases[] = {
        {"gold skips membership", 3, 0, false, true, nullptr, nullptr, nullptr},
        {"VIP user, SVIP game", 1, 1, true, false, "normal_user_buy_svipgame_tips", "update_svip_lab",
         "BuySvipWithGameArenaScene"},
        {"neither, both needed", 1, 1, false, false, "normal_user_buy_svipgame_tips", "buy_svip_lab",
         "BuyVipWithGameArenaScene"},
        {"VIP game", 2, 0, false, false, "normal_user_buy_vipgame_tips", "buy_vip_lab", "BuyVipWithGameArenaScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveGame(c.vipLevel, c.svipLevel);
        MyUser::setVip(c.userVip);
        // The levels and the user's membership are set before the hall opens, and each row gets a
        // hall of its own.
        GameArenaScene* hall = openHall();
        const size_t sent = purchases();
        hall->getPurchase().onChargepointChosen(pricePoint(10, 10), c.payWithGold);
        pump.frames(2);
        if (!c.message) {
            EXPECT_TRUE(waitForCalls("purchase", sent + 1));
            // Waits for the answer to be handled before the hall is popped below, so that it can't
            // arrive during the next row.
            EXPECT_TRUE(pumpUntil([&] { return settled(); }));
        } else {
            DialogMessage* membership = prompt(c.message);
            ASSERT_NE(nullptr, membership);
            EXPECT_EQ(Utils::getString(c.button), webapi_test::buttonTitles(membership).back());
            // The last two rows count the same event, so the fourth would find 2 hits in total;
            // only the difference shows that this press added one.
            const size_t before = hits(c.event);
            pressTitled(membership, c.button);
            pump.frames(2);
            EXPECT_EQ(1u, hits(c.event) - before);
            EXPECT_TRUE(pushed<BuyVipScene>());
            EXPECT_EQ(sent, purchases()) << "no purchase is sent";
            // Takes off the membership page; the pop at the loop's end then takes off the hall, so
            // every row starts from the same scene stack.
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        clearScreen();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// With 70 gold against a price of 100, the gold prompt must name the missing 30. The membership
// refusal shows the server's own message, while refusal code 5 shows no dialog at all.
TEST_F(ArenaPurchaseTest, ThePurchaseAnswerClearsTheExpiryOrPromptsForTheShortageOrTheMembership) {
    MyUser::setGold(70);
    const struct {
        const char* name;
        int ret;
        bool payWithGold;
        std::string message;
        const char* button;
        bool expiryCleared;
    } cases[] = {
        {"success", 0, true, "", nullptr, true},
        {"gold short", -108, true, Utils::formatLocalized("buyvip_blance_tips", 30), "recharge_lab", false},
        {"coins short", -108, false, Utils::getString("coin_less_tips"), "to_task_lab", false},
        {"membership refusal", 100000003, false, "members only", "buyvip_scene_title", false},
        {"other refusal", 5, false, "", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerPurchase(c.ret, c.ret == 100000003 ? "members only" : "refused");
        // Set to true before each case, so that a success is seen turning it false and a refusal
        // is seen leaving it alone.
        GameListGridView::s_upToDate[ArenaPlayTimePurchase::kPlayTimeCategory] = true;
        GameArenaScene* hall = openHall(-1);
        const size_t sent = purchases();
        hall->getPurchase().onChargepointChosen(pricePoint(100, 100), c.payWithGold);
        ASSERT_TRUE(waitForCalls("purchase", sent + 1));
        // Expected in all five cases, refusals included. The price point has no period, hence Day.
        EXPECT_TRUE(pumpUntil([&] { return reported("74", c.payWithGold ? "Gold-Day" : "Coin-Day"); }))
            << "the chosen price point is counted";
        ASSERT_TRUE(pumpUntil([&] { return settled(); }));
        pump.frames(2);
        EXPECT_EQ(c.expiryCleared ? 0 : -1, hall->getGame().expired());
        EXPECT_EQ(!c.expiryCleared, GameListGridView::s_upToDate[ArenaPlayTimePurchase::kPlayTimeCategory]);
        std::vector<std::string> shown;
        for (DialogMessage* box : onScreen<DialogMessage>()) shown.push_back(webapi_test::messageOf(box));
        if (c.message.empty()) {
            // The streamed `front()` is evaluated only when the expectation fails, and then the
            // list has an entry.
            EXPECT_TRUE(shown.empty()) << shown.front();
        } else {
            ASSERT_EQ(1u, shown.size()) << shown[0] << " / " << shown.back();
            EXPECT_EQ(c.message, shown[0]);
            DialogMessage* box = onScreen<DialogMessage>().front();
            EXPECT_EQ(Utils::getString(c.button), webapi_test::buttonTitles(box).back());
            pressTitled(box, c.button);
            pump.frames(2);
            if (c.ret == 100000003) {
                EXPECT_TRUE(pushed<BuyVipScene>());
            }
            if (!c.payWithGold && c.ret == -108) {
                EXPECT_TRUE(pushed<TasksScene>());
            }
            if (c.payWithGold) {
                EXPECT_FALSE(onScreen<GameNoEnoughMoneyDialog>().empty()) << "the plain channel recharges in place";
            }
        }
        clearScreen();
        for (auto* dialog : onScreen<GameNoEnoughMoneyDialog>()) dialog->removeFromParent();
        // The cases end at different depths, some with a page pushed over the hall and some
        // without, so the stack is cut back to its root instead of popped once.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

// Calls the shortage action directly, without going through the prompt, so only the channel and
// the kind of hall decide where it leads.
TEST_F(ArenaPurchaseTest, OnAPartnerChannelTheArenaHallLeavesForTheRechargeButTheCardHallRechargesInPlace) {
    setChannel("vorbatv");
    MyUser::setGold(70);
    answerPurchase(-108);
    GameArenaScene* hall = openHall();
    hall->getPurchase().onShortageAction(pricePoint(100, 100), true);
    pump.frames(2);
    EXPECT_TRUE(pushed<RechargeScene>());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    // Had the recharge page been pushed over the hall, popping it would bring the hall back;
    // finding another scene shows the hall was replaced.
    EXPECT_EQ(nullptr, dynamic_cast<GameArenaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()))
        << "the recharge page took the hall's place";

    auto* card = GameCardArenaScene::create(kGameId, kFightGameId);
    open(card);
    card->getPurchase().onShortageAction(pricePoint(100, 100), true);
    pump.frames(2);
    EXPECT_FALSE(onScreen<GameNoEnoughMoneyDialog>().empty());
    // The same call on the same channel leaves the card hall itself running, with the dialog over
    // it.
    EXPECT_EQ(card, cocos2d::Director::getInstance()->getRunningVirtualScene());
    for (auto* dialog : onScreen<GameNoEnoughMoneyDialog>()) dialog->removeFromParent();
}

}  // namespace
}  // namespace arena_test
