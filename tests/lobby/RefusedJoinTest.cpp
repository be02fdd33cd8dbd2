// Refused queue joins as the user meets them: the lobby refuses, the glue
// asks for what the account has running, and the user is told what to do.
#include <gtest/gtest.h>

#include <algorithm>

#include "JoinTestSupport.h"
#include "testing/Patience.h"
#include "2d/CCLabel.h"
#include "account/BanTipDialog.h"
#include "arena/ArenaWaitDialog.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ninja/BuyTokenDialog.h"
#include "start/GameQueueScene.h"
#include "start/RefusedJoin.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using webapitest::WebApiReply;

// Drives a join that the lobby refuses and checks what the user then sees. A test first sets what
// the account holds on the server, then starts a game through refusedStart, which scripts the
// refusal and waits until the running games have arrived. That answer is looked at before the
// refusal code: a held queue or game decides first, and the code chooses the dialog only when
// nothing is held. Server answers and request logs last for a whole test, so counts are taken
// before a step and compared after it.
class RefusedJoin : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Registered before any test body runs, so that customEvents can later count the exit
        // events of a queue page.
        listenFor(kGameQueueSceneExitEvent);
    }

    // The user waits in the queue of game 1001 (mode 4) on kRegion.
    void queueFor1001() {
        // The steps follow the join outwards: the request reaches the server, the account stands
        // in the queue, the timeline moves on and the page opens. The screen is cleared last, so
        // that later checks for messages see only what the refusal brings.
        ASSERT_EQ(gls->startGame(tileStart()), 0);
        ASSERT_TRUE(waitForJoins(1));
        ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }));
        timeline.advance(6);
        ASSERT_TRUE(pumpUntil([&] { return stacked<GameQueueScene>() == 1; }));
        ASSERT_TRUE(waitForNoWaiting());
        clearScreen();
    }

    // Starts and lets the lobby refuse with that code; true once the
    // running games have come back.
    bool refusedStart(const GLS::StartGameParam& start, int code, const std::string& message = "refused") {
        // The refusal has to be scripted before the start, since the join meets whatever result is
        // queued at that moment.
        server.queueJoinResult(code, message);
        // Earlier steps may already have raised this event. Waiting for one more than the present
        // count ties the wait to this refusal.
        const size_t before = eventCount(Tarnix::GlsEvent_RunningGames);
        // A start turned down on the spot sends no join to refuse, so there is no event to wait
        // for.
        if (gls->startGame(start) != 0) return false;
        return pumpUntilEvents(Tarnix::GlsEvent_RunningGames, before + 1) && waitForNoWaiting();
    }

    // What the lobby answers the account's running games with.
    static Tarnix::GlsRunningGames answer() {
        // A successful answer that holds nothing. Tests add the queue, match or running game they
        // need to it.
        Tarnix::GlsRunningGames games;
        games.result = 0;
        games.starting = 0;
        games.stopping = 0;
        return games;
    }
};

TEST_F(RefusedJoin, WaitingForTheSameGameGoesBackToItsQueue) {
    queueFor1001();
    const auto queueScene = [] {
        for (auto* scene : cocos2d::Director::getInstance()->getSceneStack()) {
            if (auto* queue = dynamic_cast<GameQueueScene*>(scene)) return queue;
        }
        return static_cast<GameQueueScene*>(nullptr);
    };
    // Held, so that a fresh scene cannot take the old one's address.
    GameQueueScene* old = queueScene();
    ASSERT_NE(old, nullptr);
    old->retain();
    // The default start asks for the game the user already waits for, which is what sends him back
    // to the queue instead of asking him.
    ASSERT_TRUE(refusedStart(tileStart(), 100010001));
    // The open one leaves through its exit flow; a fresh one takes its place.
    const bool replaced = pumpUntil([&] { return stacked<GameQueueScene>() == 1 && queueScene() != old; });
    // Released before the assertion, because a failed ASSERT returns at once and would leave the
    // extra reference behind.
    old->release();
    ASSERT_TRUE(replaced) << "a fresh queue scene";
    EXPECT_EQ(customEvents(kGameQueueSceneExitEvent).size(), 1u) << "the open one was told to close";
    EXPECT_TRUE(messages().empty());
}

TEST_F(RefusedJoin, WaitingForAnotherGameAsksToLeaveAndJoinsAgainOnConfirmation) {
    // The account's state decides before the code: a ban code while queued
    // still asks to queue again.
    struct Case {
        int code;
        int game;  // another game than the one waited for
    };
    // The second case builds on the first. After the confirmation the account waits for 1002,
    // which makes kGame the other game in the next round.
    for (const Case& c : {Case{100010001, 1002}, Case{100000004, kGame}}) {
        const int code = c.code;
        SCOPED_TRACE(code);
        // Queues only when nobody waits on the region; in the second round the rejoined queue of
        // the first is still there.
        if (server.queueOf(kRegion).empty()) queueFor1001();
        // Taken before the refused start, so two joins are added to it: the refused one and the
        // one sent after the user confirms.
        const size_t before = joins();
        ASSERT_TRUE(refusedStart(tileStart(c.game), code));
        DialogMessage* box = waitForMessage(Utils::getString("gls_requeue_tips"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(buttonTitles(box),
                  (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}));
        // The second case carries the ban code, yet the held queue takes precedence and no ban
        // notice may appear.
        EXPECT_TRUE(shown<BanTipDialog>().empty());
        press(box, Utils::getString("common_sure"));

        lobbytest::RequestLogEntry leave;
        // The request log is not cleared between the rounds, so the second round waits for the
        // second LeaveQueue.
        ASSERT_TRUE(server.waitForRequests("LeaveQueue", code == 100010001 ? 1 : 2, cocos2d::testing::kPatience, &leave));
        EXPECT_EQ(leave.args["regionIds"], ids({kRegion}));
        lobbytest::RequestLogEntry join;
        ASSERT_TRUE(waitForJoins(before + 2, &join)) << "the refused join goes out again";
        EXPECT_EQ(join.args["gameId"], c.game);
        timeline.advance(6);
        ASSERT_TRUE(waitForNoWaiting());
        clearScreen();
    }
}

// Unscripted, the lobby itself refuses a second join while the account
// waits, and keeps the first: another game asks to queue again, the same
// game elsewhere goes back to its queue.
TEST_F(RefusedJoin, ASecondStartWhileQueuedIsRefusedByTheLobbyAndKeepsTheFirstQueue) {
    queueFor1001();
    struct Case {
        int game;
        bool asks;  // "gls_requeue_tips", else back to the queue page
    };
    // Cancelling in the first case leaves the queue for 1001 in place, so the second case can ask
    // for the same game in the other region.
    for (const Case& c : {Case{1002, true}, Case{kGame, false}}) {
        SCOPED_TRACE(c.game);
        const size_t before = eventCount(Tarnix::GlsEvent_RunningGames);
        // No result is scripted here, so the refusal comes from the server's own rule for an
        // account that already waits.
        ASSERT_EQ(gls->startGame(tileStart(c.game, kOtherRegion)), 0);
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RunningGames, before + 1)) << "the refusal is explained";
        ASSERT_TRUE(waitForNoWaiting());
        if (c.asks) {
            DialogMessage* box = waitForMessage(Utils::getString("gls_requeue_tips"));
            ASSERT_NE(box, nullptr);
            press(box, Utils::getString("common_cancel"));
            EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
        } else {
            EXPECT_TRUE(pumpUntil([&] {
                // The running scene is checked, not just the stack: the queue page must be the one
                // in front.
                return dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            })) << "back to the queue it waits in";
            EXPECT_TRUE(messages().empty());
        }
        EXPECT_EQ(server.queueOf(kRegion), std::vector<int>{kAccount}) << "the first queue is kept";
        EXPECT_TRUE(server.queueOf(kOtherRegion).empty()) << "no second queue";
        // The log covers the whole test, so this also shows that the cancelled request to queue
        // again sent nothing.
        EXPECT_TRUE(server.requests("LeaveQueue").empty());
        clearScreen();
    }
}

TEST_F(RefusedJoin, AnArenaQueueShowsItsWaitAgainOrAsksToLeaveIt) {
    Tarnix::GlsRunningGames games = answer();
    Tarnix::GlsMatchEntry match;
    match.arenaServerId = 9;
    // Two entries for the same arena server. The wait dialog counts both, and leaving the queue
    // names the server twice, as 9 and 9.
    games.queue.matches = {match, match};
    games.queue.request.gameId = 3003;
    games.queue.request.gameMode = Tarnix::Game_Mode(5);
    games.queue.request.shortGameName = "ar";
    server.setRunningGames(kAccount, games);

    // Game 3003 in mode 5 matches the held request, so the wait dialog returns. The default start
    // further down is for another game and leads to the question about leaving.
    GLS::StartGameParam arena = tileStart(3003);
    arena.gameMode = Tarnix::Game_Mode(5);
    ASSERT_TRUE(refusedStart(arena, 100010001));
    ASSERT_TRUE(pumpUntil([&] { return !shown<ArenaWaitDialog>().empty(); }));
    ArenaWaitDialog* wait = shown<ArenaWaitDialog>().front();
    EXPECT_EQ(wait->getFirstServerId(), 9);
    EXPECT_EQ(wait->getServerCount(), 2);
    EXPECT_EQ(wait->getGameName(), "ar");
    // Taken away by hand, so the second start begins without the wait dialog on screen.
    wait->removeFromParent();

    // The server still gives the same running games, so this start meets the same arena queue.
    ASSERT_TRUE(refusedStart(tileStart(), 100010001));
    DialogMessage* box = waitForMessage(Utils::getString("arnea_start_game_inqueue_tips2"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(buttonTitles(box),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("arean_quit_queue")}));
    // Counted after the refused join has gone out, so just one more join is expected, the one
    // repeated after leaving.
    const size_t before = joins();
    press(box, Utils::getString("arean_quit_queue"));
    lobbytest::RequestLogEntry leave;
    ASSERT_TRUE(server.waitForRequests("LeaveQueue", 1, cocos2d::testing::kPatience, &leave));
    EXPECT_EQ(leave.args["regionIds"], ids({9, 9}));
    ASSERT_TRUE(waitForJoins(before + 1)) << "and the refused join again";
    timeline.advance(6);
    EXPECT_TRUE(waitForNoWaiting());
}

TEST_F(RefusedJoin, ARunningGameIsResumed) {
    Tarnix::GlsRunningGames games = answer();
    // With a room and a game under playing and no queue entry, the account counts as being in a
    // game.
    games.playing.roomId = 5;
    games.playing.gameId = 1001;
    server.setRunningGames(kAccount, games);
    ASSERT_TRUE(refusedStart(tileStart(), 100010001));
    // The resume is recognised by its log line, which also names the game that was picked.
    EXPECT_TRUE(pumpUntil([&] { return logged("resumeRunningGame: game 1001"); }));
    // A loop instead of an empty check, so that a failure prints the text of the box that should
    // not be there.
    for (DialogMessage* box : messages()) ADD_FAILURE() << "shown: " << messageOf(box);
}

TEST_F(RefusedJoin, WithNothingHeldTheCodeDecides) {
    struct Case {
        const char* name;
        int code;
        // The mode in the answer picks the wording even though no queue is held. Code 101290002
        // with mode 4 asks for a speed test first, while with mode 5 it gives the arena error with
        // a single button.
        int heldMode;       // the join record's game mode in the answer
        int answerResult;   // 0 or a failed answer
        std::string text;   // the message shown
        std::vector<std::string> buttons;
    };
    const std::string msg = "lobby says no";
    const std::string cancel = Utils::getString("common_cancel");
    const std::string sure = Utils::getString("common_sure");
    const std::string speedTest = Utils::getString("gls_goto_speed_test");
    const std::vector<Case> cases{
        {"speed test advised", 101290001, 4, 0, Utils::formatLocalized("gls_join_queue_error", 101290001, msg),
         {cancel, speedTest}},
        {"speed test first", 101290002, 4, 0, Utils::getString("gls_speed_test_first"), {cancel, speedTest}},
        {"another error", 555, 4, 0, Utils::formatLocalized("gls_join_queue_error", 555, msg), {sure}},
        {"an arena error", 101290002, 5, 0, Utils::formatLocalized("gls_join_arenaqueue_error", 101290002, msg),
         {sure}},
        {"a failed answer", 556, 4, 7, Utils::formatLocalized("gls_join_queue_error", 556, msg), {sure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the box of the case before, so that waitForMessage cannot find an old one. The
        // last case's box stays open for the gamepad check after the loop.
        clearScreen();
        Tarnix::GlsRunningGames games = answer();
        games.result = c.answerResult;
        games.queue.request.gameMode = Tarnix::Game_Mode(c.heldMode);
        if (c.answerResult != 0) games.queue.queues.resize(1);  // a failed answer's queue counts for nothing
        server.setRunningGames(kAccount, games);
        ASSERT_TRUE(refusedStart(tileStart(), c.code, msg));
        DialogMessage* box = waitForMessage(c.text);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(buttonTitles(box), c.buttons);
    }

    // The dialogs without a speed test close with the gamepad's B.
    connectPad();
    DialogMessage* last = messages().back();
    padStroke(ZervaScene::kKeyB);
    EXPECT_TRUE(pumpUntil([&] {
        // The box may be destroyed once it closes, so its address is only compared and not
        // followed.
        for (DialogMessage* box : messages()) {
            if (box == last) return false;
        }
        return true;
    }));
}

TEST_F(RefusedJoin, ABannedAccountGetsTheNoticeWithTheAppeal) {
    // The message travels with the refusal and must reach the notice unchanged, markup included.
    ASSERT_TRUE(refusedStart(tileStart(), 100000004, "<p>banned until May</p>"));
    ASSERT_TRUE(pumpUntil([&] { return !shown<BanTipDialog>().empty(); }));
    EXPECT_EQ(shown<BanTipDialog>().front()->getText(), "<p>banned until May</p>");
    EXPECT_EQ(buttonTitles(shown<BanTipDialog>().front()),
              (std::vector<std::string>{Utils::getString("common_sure"), Utils::getString("welcome_appeal")}));
}

// ---- The token offer ---------------------------------------------------------------

class TokenOffer : public RefusedJoin {
protected:
    // Builds the offer's reply. The single pack has charge point 61 and the pack of ten 62; the
    // ids differ so that a purchase shows which pack was bought. Prices go in as current, then
    // former, for each pack.
    static std::string offer(int oneGold, int oneOrigin, int tenGold, int tenOrigin) {
        return Utils::format(R"({"ret":0,"msg":"ok","info":{"token_num":0,"chargepoint":{)"
                             R"("one":{"id":61,"chargepoint_id":61,"gold":%d,"origin_gold":%d},)"
                             R"("ten":{"id":62,"chargepoint_id":62,"gold":%d,"origin_gold":%d}}}})",
                             oneGold, oneOrigin, tenGold, tenOrigin);
    }
    BuyTokenDialog* offered(const std::string& body) {
        // Queued before the refused start, because the refusal itself sets off the request for the
        // offer.
        api.answerOnce("G16", "special_ninja", body);
        if (!refusedStart(tileStart(), 100162003)) return nullptr;
        // The wait's result is not needed: the next line looks again and gives null when no dialog
        // came.
        pumpUntil([&] { return !shown<BuyTokenDialog>().empty(); });
        return shown<BuyTokenDialog>().empty() ? nullptr : shown<BuyTokenDialog>().front();
    }
    size_t purchases() const {
        size_t count = 0;
        for (const auto& request : api.requests()) {
            // Counts over the whole log, so a test with several purchases compares with an earlier
            // count.
            if (request.module() == "money" && request.action() == "purchase") ++count;
        }
        return count;
    }
    std::string lastPurchasePoint() const {
        std::string point;
        for (const auto& request : api.requests()) {
            // Each match overwrites the one before, so the latest purchase remains. The result is
            // empty when there was none.
            if (request.module() == "money" && request.action() == "purchase") point = request.param("chargepointid");
        }
        return point;
    }
    static std::string priceOf(cocos2d::ui::RichText* line) {
        // Lays the line out now, so its pieces exist without waiting for a frame. Pieces that are
        // not labels, such as the coin, add nothing to the text.
        line->formatText();
        std::string text;
        for (cocos2d::Node* piece : line->getRenderedNodes()) {
            if (auto* label = dynamic_cast<cocos2d::Label*>(piece)) text += label->getString();
        }
        return text;
    }
};

TEST_F(TokenOffer, ThePacksShowTheirPricesAndOnlyADiscountStrikesTheFormerPrice) {
    // The single pack costs 10 and cost 10 before, so it has no discount. The ten cost 90 instead
    // of 100, so only they show a struck former price.
    BuyTokenDialog* dialog = offered(offer(10, 10, 90, 100));
    ASSERT_NE(dialog, nullptr);
    // The offer is expected to be the latest request, so this has to be read before anything else
    // asks the server.
    const auto request = api.requests().back();
    EXPECT_EQ(request.param("deviceid"), webapi_test::kDevice);
    EXPECT_EQ(request.param("logintoken"), webapi_test::kToken);

    EXPECT_EQ(priceOf(dialog->getOneTokenPrice()), "10");
    EXPECT_EQ(dialog->getOneTokenPrice()->getElementCount(), 2) << "the number and the coin";
    EXPECT_FALSE(dialog->getOneTokenFormerPrice()->isVisible());
    EXPECT_FALSE(dialog->getOneTokenStrike()->isVisible());
    EXPECT_EQ(priceOf(dialog->getTenTokenPrice()), "90");
    ASSERT_TRUE(dialog->getTenTokenFormerPrice()->isVisible());
    EXPECT_EQ(dialog->getTenTokenFormerPrice()->getString(), "100");
    ASSERT_TRUE(dialog->getTenTokenStrike()->isVisible());
    const float formerWidth = dialog->getTenTokenFormerPrice()->getContentSize().width;
    // The strike is 10 wider than the former price it crosses, with a tolerance of 1 for the
    // measured text.
    EXPECT_NEAR(dialog->getTenTokenStrike()->getContentSize().width, formerWidth + 10, 1.0f);
    EXPECT_EQ(dialog->getTenTokenStrike()->getContentSize().height, 2);

    // A second fill replaces the price line.
    ptc::chargepoint_entity cheaper;
    cheaper.set_gold(80);
    cheaper.set_origin_gold(80);
    // At 80 for both prices the discount is gone, so the strike must be hidden again. An element
    // count of still 2 afterwards shows that the old number and coin were removed and not added
    // to.
    dialog->setTenToken(nullptr, cheaper);
    EXPECT_EQ(priceOf(dialog->getTenTokenPrice()), "80");
    EXPECT_EQ(dialog->getTenTokenPrice()->getElementCount(), 2);
    EXPECT_FALSE(dialog->getTenTokenStrike()->isVisible());

    EXPECT_TRUE(dialog->getTenTokenButton()->isFocused()) << "A buys ten at once";
    connectPad();
    padStroke(ZervaScene::kKeyB);
    EXPECT_TRUE(pumpUntil([&] { return shown<BuyTokenDialog>().empty(); })) << "B closes without buying";
    EXPECT_EQ(purchases(), 0u);
}

TEST_F(TokenOffer, ABoughtPackIsConfirmedAndTooLittleGoldLeadsToRecharging) {
    // The balance for both cases. The single pack costs 40, so 15 is missing, and that is the
    // number the recharge message must name.
    MyUser::setGold(25);
    struct Case {
        const char* name;
        std::string answer;
        bool balanceDialog;
    };
    for (const Case& c : {Case{"bought", R"({"ret":0,"msg":"ok"})", false},
                          Case{"too little gold", R"({"ret":-108,"msg":"balance"})", true}}) {
        SCOPED_TRACE(c.name);
        clearScreen();
        BuyTokenDialog* dialog = offered(offer(40, 40, 300, 300));
        ASSERT_NE(dialog, nullptr);
        // Scripted after the offer is on screen and before the tap that sends the purchase.
        api.answerOnce("money", "purchase", c.answer);
        const size_t before = purchases();
        tap(dialog->getOneTokenButton());
        // Waits for a purchase beyond the earlier count, since the first case's request is still
        // in the log during the second.
        ASSERT_TRUE(pumpUntil([&] { return purchases() > before; }));
        EXPECT_EQ(lastPurchasePoint(), "61");
        // The offer closes whichever way the purchase ends.
        EXPECT_TRUE(pumpUntil([&] { return shown<BuyTokenDialog>().empty(); }));
        if (!c.balanceDialog) {
            const std::string done = Utils::getString("buy_token_success_tips");
            EXPECT_TRUE(pumpUntil([&] {
                const auto shownToasts = toasts();
                // Looks through the list of toasts, since the confirmation need not be the first
                // one.
                return std::find(shownToasts.begin(), shownToasts.end(), done) != shownToasts.end();
            }));
            continue;
        }
        DialogMessage* box = waitForMessage(Utils::formatLocalized("buyvip_blance_tips", 15));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(buttonTitles(box),
                  (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("recharge_lab")}));
        press(box, Utils::getString("recharge_lab"));
        EXPECT_TRUE(pumpUntil([&] { return !shown<GameNoEnoughMoneyDialog>().empty(); }));
    }
}

TEST_F(TokenOffer, AFailedOfferIsAToastAndNoDialog) {
    // The offer's request breaks off without a reply, so there are no prices to build the dialog
    // from.
    api.answerOnce("G16", "special_ninja", WebApiReply::dropped());
    ASSERT_TRUE(refusedStart(tileStart(), 100162003));
    EXPECT_TRUE(pumpUntil([&] { return !toasts().empty(); })) << "the transfer's failure";
    // A few more frames give a late dialog or message time to appear, so the checks for their
    // absence do not pass too early.
    pump.frames(5);
    EXPECT_TRUE(shown<BuyTokenDialog>().empty());
    EXPECT_TRUE(messages().empty()) << "no retry";
}

}  // namespace
