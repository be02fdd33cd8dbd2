// The battle overlay over a battle game's record on the pumped director:
// the lobby's events and the game server's end notice injected as the game
// scene receives them, the seats completed from the test web API, the clock
// moved by the pump; on the screen and under a page pushed over the game.
#include "BattleOverlayTestSupport.h"

#include <string>
#include <vector>

#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "battle/BattleParts.h"
#include "battle/GameBattleCountDown.h"
#include "battle/GameBattleGroupDialog.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleLayer.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/GameBattleRoleChooseFinishDialog.h"
#include "core/Utils.h"
#include "ingame/GameUserHeaderImage.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/UIButton.h"
#include "ui/ZervaScene.h"

using namespace cocos2d;
using namespace battle_test;

namespace {

// Finds the overlay's countdown by runtime type among the layer's direct children. It returns null
// when there is none, which callers check before using its seconds.
GameBattleCountDown* countdownOf(GameBattleLayer* layer) {
    for (Node* child : layer->getChildren()) {
        if (auto* countdown = dynamic_cast<GameBattleCountDown*>(child)) return countdown;
    }
    return nullptr;
}

class BattleLayerTest : public BattleTest {};

TEST_F(BattleLayerTest, OnlyABattleGameGetsTheOverlayAndANewOneClearsTheResultFlag) {
    // The flag is static and outlives any layer, so it is raised here first: the false read below
    // can then come only from the creation of the new layer.
    GameBattleLayer::s_resultShown = true;
    addLayer();
    EXPECT_FALSE(GameBattleLayer::s_resultShown);
    ASSERT_NE(head(0), nullptr);
    ASSERT_NE(head(1), nullptr);
    EXPECT_NE(countdownOf(layer), nullptr);
}

TEST_F(BattleLayerTest, LobbyEventsMoveBothPanelsThroughThePhases) {
    // Rows expected to move the panels start from a phase other than the one they end in, and rows
    // expected to be ignored start and end in the same one. For example code 28 value 2 takes the
    // panels from 0 to 4, while value 3 leaves them at 2. Code 29 value 1 raises the group dialog
    // with flag 1 and not with flag 0.
    struct Case {
        int code;
        int value;
        int groupFlag;
        int phaseBefore;
        int phaseAfter;
        bool groupDialog;
    } cases[] = {
        {28, 0, 0, 4, 0, false},  {28, 1, 0, 4, 0, false}, {28, 2, 0, 0, 4, false}, {28, 3, 0, 2, 2, false},
        {29, 2, 0, 0, 4, false},  {29, 1, 1, 0, 0, true},  {29, 1, 0, 0, 0, false}, {29, 3, 1, 0, 0, false},
        {23, 2, 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " value " + std::to_string(c.value) + " flag " +
                     std::to_string(c.groupFlag));
        // The record is rebuilt and its seats completed before the layer is added, because the
        // layer is created from that record. The previous row's layer is already gone when the old
        // record is replaced.
        battleGame(c.groupFlag);
        seatBothAndComplete();
        addLayer();
        // Setting both phases by hand gives the row its own starting point, whatever phase
        // creation left the panels in.
        head(0)->setState(c.phaseBefore);
        head(1)->setState(c.phaseBefore);
        lobbyInt(c.code, c.value);
        pump.frames(1);
        EXPECT_EQ(head(0)->getState(), c.phaseAfter);
        EXPECT_EQ(head(1)->getState(), c.phaseAfter);
        EXPECT_EQ(only<GameBattleGroupDialog>() != nullptr, c.groupDialog);
        closeDialogs();
        layer->removeFromParent();
        // TearDown removes the layer if this pointer is still set, so it must not keep pointing at
        // one that has already left the page.
        layer = nullptr;
    }
}

TEST_F(BattleLayerTest, APushOfAnotherTypeIsNoBattleEvent) {
    addLayer();
    Tarnix::GlsPush push;
    // Lobby code 6 and the content are the same as for a real result; the type alone differs from
    // the 10 that pushResult sends. Neither the panels' phase nor the count of waiting dialogs may
    // react.
    push.type = 5;
    push.content = resultJson(1);
    lobby(6, &push);
    pump.frames(2);
    EXPECT_EQ(head(0)->getState(), 0);
    EXPECT_EQ(DialogWaiting::workingCount(), 0);
}

TEST_F(BattleLayerTest, RolesChosenShowTheRoleDialogAndItsClosingRevealsThePanels) {
    for (int flag : {0, 1}) {
        SCOPED_TRACE("group flag " + std::to_string(flag));
        battleGame(flag);
        seat({ingame_test::kMe, kOpponent});
        seatBothAndComplete();
        addLayer();
        // The event carries the address of this local, which is valid during the dispatch because
        // listeners run before lobby returns.
        bool chosen = true;
        lobby(24, &chosen);
        EXPECT_EQ(head(0)->getState(), 1);
        EXPECT_EQ(head(1)->getState(), 1);
        // The panels reach phase 1 during the dispatch itself, but the dialog may take longer to
        // appear and is therefore waited for.
        ASSERT_TRUE(waitFor([&] { return only<GameBattleRoleChooseFinishDialog>() != nullptr; }));
        // With the role dialog up, this key closes it and moves the panels on: to phase 2 without
        // the group flag, to phase 3 with it.
        sceneKey("GAMESCENE_STANDARD_EXITSCENE");
        pump.frames(1);
        EXPECT_EQ(only<GameBattleRoleChooseFinishDialog>(), nullptr);
        EXPECT_EQ(head(0)->getState(), flag == 0 ? 2 : 3);
        EXPECT_EQ(head(1)->getState(), flag == 0 ? 2 : 3);
        // The panels build at their first tick and then fly in for a second.
        pump.advance(2.2);
        if (flag == 0) {
            EXPECT_EQ(head(0)->getState(), 4) << "the fly-in ends in phase 4";
        }
        layer->removeFromParent();
        layer = nullptr;
    }
}

TEST_F(BattleLayerTest, EndNoticesOfferToLeaveAtOnceOrAfterWaitingForTheResult) {
    // The codes sit on the edges of their ranges. 301011000 to 301011999 wait silently, 301012000
    // to 301012999 show a toast and wait, and the neighbours 301010999 and 301013000 offer to
    // leave at once.
    struct Case {
        int code;
        bool toast;
        bool atOnce;
    } cases[] = {
        {301011000, false, false}, {301011999, false, false}, {301012000, true, false},
        {301012999, true, false},  {301013000, false, true},  {301010999, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        addLayer();
        // The percent signs prove that the server's text reaches the toast and the message as
        // plain text; passed through as a format string it would come out changed.
        endNotice(1, c.code, "the match is over %s%n");
        pump.frames(1);
        EXPECT_EQ(toasts().size(), c.toast ? 1u : 0u);
        if (c.toast && !toasts().empty()) {
            EXPECT_EQ(toasts().front(), "the match is over %s%n");
        }
        EXPECT_EQ(messages().size(), c.atOnce ? 1u : 0u);
        if (!c.atOnce) {
            // The two steps bracket the wait: 7.8 s stops just short of 8 s, and the 0.4 s that
            // follow carry the clock to about 8.2 s.
            pump.advance(7.8);
            EXPECT_TRUE(messages().empty()) << "the lobby has 8 s to push the result";
            pump.advance(0.4);
        }
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(webapi_test::messageOf(messages().front()), "the match is over %s%n");
        // The order matters to the tests that click the offer: button 0 is exit and button 1 is
        // rematch.
        EXPECT_EQ(webapi_test::buttonTitles(messages().front()),
                  (std::vector<std::string>{Utils::getString("game_battle_exit"),
                                            Utils::getString("game_battle_rematch")}));
        closeDialogs();
        // The next row counts toasts from zero, so one left from this row would spoil its check.
        clearToasts();
        layer->removeFromParent();
        layer = nullptr;
    }
}

TEST_F(BattleLayerTest, NoticesOfAnotherKindOrAfterTheResultOfferNothing) {
    addLayer();
    // Code 301013000 brings the offer at once when the kind is 1, so with kind 2 it is the kind
    // that keeps the screen empty.
    endNotice(2, 301013000, "kicked");
    pump.frames(1);
    EXPECT_TRUE(messages().empty());
    // Raising the flag by hand stands in for a result already received; the same code with kind 1
    // must now be ignored.
    GameBattleLayer::s_resultShown = true;
    endNotice(1, 301013000, "late");
    pump.frames(1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(BattleLayerTest, AResultWithinTheWaitCancelsTheOfferAndShowsAfterASecond) {
    addLayer();
    endNotice(1, 301011500, "waiting for the result");
    pump.advance(3);
    pushResult(resultJson(1));
    // The phase and the flag change while the push is being dispatched, before a frame is pumped;
    // the dialog alone is delayed.
    EXPECT_EQ(head(0)->getState(), 5);
    EXPECT_TRUE(GameBattleLayer::s_resultShown);
    EXPECT_EQ(only<GameBattleResultDialog>(), nullptr) << "the result waits a second";
    ASSERT_TRUE(waitFor([&] { return only<GameBattleResultDialog>() != nullptr; }));
    // The notice came 3 s before the result, so 9 s more carry the clock well past the 8 s at
    // which the offer would have appeared.
    pump.advance(9);
    EXPECT_TRUE(messages().empty());
}

TEST_F(BattleLayerTest, AnUnreadableResultKeepsTheWaitForTheOffer) {
    addLayer();
    endNotice(1, 301011500, "no result came");
    pushResult("{not json");
    pump.frames(2);
    // Even an unreadable result ends the battle for the panels, which go to phase 5. The flag
    // stays false, and so the wait begun by the notice runs on to its offer.
    EXPECT_EQ(head(0)->getState(), 5);
    EXPECT_FALSE(GameBattleLayer::s_resultShown);
    EXPECT_EQ(DialogWaiting::workingCount(), 0);
    pump.advance(8.2);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(BattleLayerTest, TheOffersExitLeavesAndAsksForRunningGamesAndBackKeysKeepIt) {
    addLayer();
    // Cleared beforehand so that the true checked after the click can come only from the exit
    // button, and cleared again at the end because the flag is static.
    ZervaScene::pendingRunningGamesQuery = false;
    endNotice(1, 301013000, "over");
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* offer = messages().front();
    EXPECT_TRUE(offer->getButton(1)->isFocused()) << "rematch holds the focus";
    stroke(KeyCode::KEY_ESCAPE);
    padStroke(ingame_test::kPadB);
    pump.frames(1);
    // The offer must have survived both back keys before its pointer is used again for the click.
    ASSERT_EQ(messages().size(), 1u);
    click(offer->getButton(0));
    pump.frames(1);
    EXPECT_TRUE(ZervaScene::pendingRunningGamesQuery);
    EXPECT_EQ(sentOf("GAMESCENE_STANDARD_EXITSCENE").size(), 1u);
    EXPECT_TRUE(messages().empty());
    ZervaScene::pendingRunningGamesQuery = false;
}

TEST_F(BattleLayerTest, TheResultStepAfterTheGameLeftTouchesNothing) {
    addLayer();
    pushResult(resultJson(1));
    // The layer goes before the record, since it was created from a bare pointer to it. The
    // result's delayed step is then still to come and must cope with both being gone.
    layer->removeFromParent();
    layer = nullptr;
    param.reset();
    EXPECT_TRUE(settled());
    pump.frames(2);
    EXPECT_EQ(only<GameBattleResultDialog>(), nullptr);
    // Puts a record back, as SetUp had done, before the fixture is torn down.
    battleGame(0);
}

TEST_F(BattleLayerTest, TheOffersRematchAfterTheGameWentOnlyClosesIt) {
    addLayer();
    endNotice(1, 301013000, "over");
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* offer = messages().front();
    // The game went (its scene and its record) while the offer stood over
    // the screen.
    layer->removeFromParent();
    layer = nullptr;
    param.reset();
    pump.advance(1);
    // The offer does not hang on the layer and so is still up to be clicked. Rematch has no game
    // left to act on: it closes the message and sends no exit key.
    click(offer->getButton(1));
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty()) << "no rematch of a game that is gone";
    battleGame(0);
}

// ---- under a page ----------------------------------------------------------

// A page pushed over the game (a player's profile opened from the in-game
// chat, the in-game menu's pages) covers the battle, which goes on under it.
class BattleUnderAPageTest : public BattleTest {
protected:
    // Returns once the page is the shown scene and the game's layer has stopped running. In
    // cocos2d a node that left the stage has its own timers and actions paused, which is the
    // condition these tests need. A failed ASSERT leaves just this helper, hence the
    // ASSERT_NO_FATAL_FAILURE around each call.
    void cover() {
        auto* director = Director::getInstance();
        coverPage = ZervaScene::create();
        director->pushScene(coverPage);
        ASSERT_TRUE(pumpUntil([&] { return director->getShownVirtualScene() == coverPage; }));
        ASSERT_FALSE(layer->isRunning());
    }
    void uncover() {
        auto* director = Director::getInstance();
        director->popScene();
        ASSERT_TRUE(pumpUntil([&] { return director->getShownVirtualScene() == page; }));
        // Forgotten after the pop, since the director may have released the page by then.
        coverPage = nullptr;
    }
    ZervaScene* coverPage = nullptr;
};

// The game server ends the battle while the page covers it, or just before:
// the offer to leave or fight again stands over the page, at once or when
// the wait for the result runs out under it, and only once, the page
// closed or not.
TEST_F(BattleUnderAPageTest, TheBattlesEndIsOfferedOverThePageOnce) {
    // In the waiting rows the two parts add up to the whole wait: the last one spends 3 s on the
    // screen and kExitWaitSeconds - 3 under the page.
    const struct {
        const char* name;
        int code;
        bool coveredFirst;
        double waitOnScreen;  // of the wait before the page opens
        double waitCovered;   // of the wait under the page
    } cases[] = {
        {"offered at once", 301013000, true, 0, 0},
        {"the wait for the result runs out under the page", 301011500, true, 0, GameBattleLayer::kExitWaitSeconds},
        {"the wait begun on the screen runs out under the page", 301012500, false, 3,
         GameBattleLayer::kExitWaitSeconds - 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addLayer();
        if (c.coveredFirst) {
            ASSERT_NO_FATAL_FAILURE(cover());
        }
        endNotice(1, c.code, "对战已结束");
        pump.advance(c.waitOnScreen);
        if (!c.coveredFirst) {
            ASSERT_NO_FATAL_FAILURE(cover());
        }
        if (c.waitCovered > 0) {
            // Stops 0.2 s short of the end of the wait, then goes 0.2 s beyond it.
            pump.advance(c.waitCovered - 0.2);
            EXPECT_TRUE(messages().empty()) << "the lobby has the whole wait to push the result";
            pump.advance(0.4);
        } else {
            pump.frames(1);
        }
        ASSERT_EQ(messages().size(), 1u) << "the player was told nothing";
        DialogMessage* offer = messages().front();
        EXPECT_EQ(webapi_test::messageOf(offer), "对战已结束");
        // The offer is a child of the director's running scene, not of the covered game page,
        // where it would be hidden.
        EXPECT_EQ(offer->getParent(), Director::getInstance()->getRunningScene()) << "not over the page";
        EXPECT_EQ(Director::getInstance()->getShownVirtualScene(), coverPage);
        // Another full wait and a second more, so that a timer left running or started anew would
        // show itself as a second offer.
        pump.advance(GameBattleLayer::kExitWaitSeconds + 1);
        EXPECT_EQ(messages().size(), 1u) << "offered twice under the page";

        ASSERT_NO_FATAL_FAILURE(uncover());
        pump.advance(GameBattleLayer::kExitWaitSeconds + 1);
        ASSERT_EQ(messages().size(), 1u) << "offered again as the game came back";
        // Comparing pointers tells the offer that stayed from one closed and raised again, which a
        // count of one would not.
        EXPECT_EQ(messages().front(), offer);
        closeDialogs();
        clearToasts();
        layer->removeFromParent();
        layer = nullptr;
    }
}

// The lobby's news of the battle while the page covers it: the panels
// follow its phases, the countdown counts its seconds, and its result
// stands over the page a second later, the wait for it cancelled.
TEST_F(BattleUnderAPageTest, TheLobbysNewsUnderThePageMovesThePanelsCountsAndShowsTheResultOverIt) {
    seatBothAndComplete();
    addLayer();
    GameBattleCountDown* countdown = countdownOf(layer);
    ASSERT_NE(countdown, nullptr);
    // Slightly over a second, enough for the countdown to tick once and notice that both seats are
    // taken.
    pump.advance(1.05);
    ASSERT_EQ(countdown->getSeconds(), GameBattleCountDown::kStopped) << "both seats taken";
    ASSERT_NO_FATAL_FAILURE(cover());

    // Sent directly in place of a role dialog being closed. The record has group flag 0, so the
    // panels go to phase 2.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(battle::kRoleChooseFinishClose);
    EXPECT_EQ(head(0)->getState(), 2);
    EXPECT_EQ(head(1)->getState(), 2);
    lobbyInt(28, 2);
    EXPECT_EQ(head(0)->getState(), 4);
    EXPECT_EQ(head(1)->getState(), 4);
    Tarnix::GlsIntPair seconds;
    seconds.first = 0;
    // The second number of the pair carries the seconds; after 3 s of 10 the count is 7, drawn
    // with two digits as 07.
    seconds.second = 10;
    lobby(22, &seconds);
    pump.advance(3.0);
    EXPECT_EQ(countdown->getSeconds(), 7) << "the count stood still under the page";
    EXPECT_EQ(countdown->getNumberLabel()->getString(), "07");

    endNotice(1, 301011500, "waiting for the result");
    pump.advance(2);
    pushResult(resultJson(1));
    EXPECT_EQ(head(0)->getState(), 5);
    EXPECT_TRUE(GameBattleLayer::s_resultShown);
    GameBattleResultDialog* result = nullptr;
    // The condition also keeps the dialog it found, so the end of the test can check that the very
    // same one is still up.
    ASSERT_TRUE(waitFor([&] { return (result = only<GameBattleResultDialog>()) != nullptr; }))
        << "no result over the page";
    EXPECT_EQ(result->getParent(), Director::getInstance()->getRunningScene());
    EXPECT_EQ(Director::getInstance()->getShownVirtualScene(), coverPage);
    pump.advance(GameBattleLayer::kExitWaitSeconds + 1);
    EXPECT_TRUE(messages().empty()) << "the result cancelled the wait";

    ASSERT_NO_FATAL_FAILURE(uncover());
    pump.advance(2);
    EXPECT_EQ(only<GameBattleResultDialog>(), result);
    EXPECT_TRUE(messages().empty());
}

// ---- the countdown -------------------------------------------------------

class BattleCountDownTest : public BattleTest {
protected:
    // Looked up on each call, because a test may replace the layer between its rows.
    GameBattleCountDown* countdown() { return countdownOf(layer); }
    std::string shown() {
        auto* label = countdown()->getNumberLabel();
        // An empty string means that no number is seen, whether the label is missing or hidden.
        return label && label->isVisible() ? label->getString() : "";
    }
    bool waiting() { return countdown()->getWaitImage()->isVisible(); }
    void seconds(int value) {
        Tarnix::GlsIntPair pair;
        pair.first = 0;
        pair.second = value;
        lobby(22, &pair);
    }
};

TEST_F(BattleCountDownTest, WaitsForBothPlayersThenCountsTheLobbysSeconds) {
    // -1 leaves the second seat empty.
    seat({ingame_test::kMe, -1});
    addLayer();
    EXPECT_TRUE(waiting()) << "waiting right after creation";
    pump.advance(1.05);
    EXPECT_EQ(countdown()->getSeconds(), GameBattleCountDown::kWaiting);
    EXPECT_TRUE(waiting());
    seat({ingame_test::kMe, kOpponent});
    pump.advance(1.0);
    EXPECT_EQ(countdown()->getSeconds(), GameBattleCountDown::kStopped);
    EXPECT_FALSE(waiting());

    seconds(10);
    EXPECT_EQ(shown(), "10");
    pump.advance(3.0);
    EXPECT_EQ(shown(), "07");
    // Sent with 7 s left: a restart would show 05, but the running count keeps its 07 and reaches
    // 00 after 7 s more.
    seconds(5);
    EXPECT_EQ(shown(), "07") << "a running count is not restarted";
    pump.advance(7.0);
    EXPECT_EQ(shown(), "00");
    pump.advance(2.0);
    EXPECT_EQ(shown(), "00") << "the last number stays";
    lobbyInt(23, 0);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(waiting());
}

// Each value gets one tick. -2 keeps the waiting image while a seat is empty and drops it once
// both are taken, -5 keeps it even then, 0 shows 00 at once, and 23 has become 22.
TEST_F(BattleCountDownTest, WaitingValuesAndZero) {
    struct Case {
        int value;
        bool seatedBoth;
        bool waitingAfterTick;
        std::string number;
    } cases[] = {
        {-2, false, true, ""}, {-2, true, false, ""}, {-5, true, true, ""}, {0, true, false, "00"},
        {23, true, false, "22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        battleGame(0);
        seat({ingame_test::kMe, c.seatedBoth ? kOpponent : -1});
        addLayer();
        seconds(c.value);
        pump.advance(1.05);
        EXPECT_EQ(waiting(), c.waitingAfterTick);
        EXPECT_EQ(shown(), c.number);
        layer->removeFromParent();
        layer = nullptr;
    }
}

TEST_F(BattleCountDownTest, AGameWithoutACountdownPlaceDrawsNothing) {
    // Without places in the record no number label is built, yet the count itself is still kept.
    battleGame(0, false);
    addLayer();
    EXPECT_EQ(countdown()->getNumberLabel(), nullptr);
    seconds(10);
    EXPECT_EQ(countdown()->getSeconds(), 10);
}

}  // namespace
