// The arena server choice and the arena wait dialog as a user meets them:
// rows in bandwidth order with their colours, the check boxes the stored
// choice sets, the finish and test-all buttons, the lobby's hot marks, and
// the wait dialog's texts, its one-at-a-time rule, its buttons and the lobby
// events that close it.
#include "ArenaStartSupport.h"

#include <algorithm>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "api_support/PictureWords.h"
#include "testing/Patience.h"
#include "arena/ArenaHall.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaWaitDialog.h"
#include "arena/DialogArenaServerItem.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "base/CCInputInjector.h"
#include "lobby/LobbyState.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/CheckBoxItem.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace arena_test {
namespace {

using webapi_test::touchCentre;

// `chosen` gets one entry for each run of the dialog's callback, so an empty `chosen` proves that
// the callback never ran, and the inner list holds the ids it was given.
class ArenaServerDialogTest : public ArenaStartFixture {
protected:
    // Carries the same game ids the fixture's hall uses, so the dialog and the hall speak of one
    // game.
    ptc::game_entity hallGame() const {
        ptc::game_entity game;
        game.set_game_id(kGameId);
        game.set_fight_game_id(kFightGameId);
        game.set_short_game_name("KOF");
        return game;
    }
    // The dialog on a hall, shown, with a callback that records its ids.
    ArenaServerDialog* showChoice(const std::map<int, bool>& offered) {
        // Every call opens another hall, so a test that calls this in a loop has to pop the scene
        // after each round.
        openHall();
        ArenaServerDialog* dialog = ArenaServerDialog::create(offered, hallGame());
        // ASSERT macros work only in functions returning void, so a failed creation is recorded
        // here and returned as null; callers assert on the result before using it.
        EXPECT_NE(nullptr, dialog);
        if (!dialog) return nullptr;
        dialog->setCallback([this](std::vector<int> ids) { chosen.push_back(ids); });
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Ids come in the order the dialog holds its rows, which is what the ordering test compares.
    static std::vector<int> rowIds(ArenaServerDialog* dialog) {
        std::vector<int> ids;
        for (DialogArenaServerItem* row : dialog->getRows()) ids.push_back(row->getRegionId());
        return ids;
    }
    static std::vector<bool> ticks(ArenaServerDialog* dialog) {
        std::vector<bool> ticked;
        for (DialogArenaServerItem* row : dialog->getRows()) ticked.push_back(row->isTicked());
        return ticked;
    }
    std::vector<std::vector<int>> chosen;
};

// Regions 4 and 7 tie at 5000 and fall back to the lower id first, while region 9 with -1 comes
// last. The texts are the stored figures divided by 1024: 12000 gives 11.72 and 5000 gives 4.88,
// and -1 is shown as a dash. Each of the three levels has its own colour.
TEST_F(ArenaServerDialogTest, RowsRunByBandwidthWithTheirLevelColoursAndTiesByAscendingId) {
    setRegions({{4, 5000}, {9, -1}, {2, 12000}, {7, 5000}});
    ArenaServerDialog* dialog = showChoice({{4, true}, {9, true}, {2, true}, {7, true}});
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ((std::vector<int>{2, 4, 7, 9}), rowIds(dialog));
    const struct {
        int row;
        const char* text;
        cocos2d::Color4B colour;
    } shown[] = {
        {0, "11.72", cocos2d::Color4B(39, 188, 58, 255)},
        {1, "4.88", cocos2d::Color4B(232, 170, 23, 255)},
        {3, "-", cocos2d::Color4B(222, 93, 9, 255)},
    };
    const auto rows = dialog->getRows();
    for (const auto& s : shown) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(s.text, rows[s.row]->getBandwidthText()->getString());
        EXPECT_EQ(s.colour, rows[s.row]->getBandwidthText()->getTextColor());
    }
    EXPECT_TRUE(dialog->getFinishButton()->isVisible());
}

// Ids that match no row, such as 5 and 6, change nothing. A piece that is no number is passed over
// without spoiling the rest: "x,4" still unticks row 4.
TEST_F(ArenaServerDialogTest, TheUnselectedTextUnticksItsRowsAndEveryOtherRowStartsTicked) {
    const struct {
        const char* unselected;
        std::vector<bool> ticked;  // rows 2, 4, 9
    } cases[] = {
        {"4,9", {true, false, false}},
        {"", {true, true, true}},
        {"5,6", {true, true, true}},
        {"x,4", {true, false, true}},
    };
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unselected);
        // Stored before the dialog is created, since the rows take their first ticks from the
        // stored text. The first argument is the selected list, the second the unselected one.
        storeChoice("", c.unselected);
        ArenaServerDialog* dialog = showChoice({{2, true}, {4, true}, {9, true}});
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(c.ticked, ticks(dialog));
        dialog->dismiss();
        // Removes the hall that showChoice opened for this row; otherwise the halls would pile up.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// Under the choice's head a ticked row shows a tick in its box, an
// unticked one the empty box, and a touch turns one into the other.
TEST_F(ArenaServerDialogTest, AChosenRowsBoxHoldsATickAndAnUnchosenOneIsEmpty) {
    setRegions({{2, 12000}, {4, 5000}});
    storeChoice("", "4");
    ArenaServerDialog* dialog = showChoice({{2, true}, {4, true}});
    ASSERT_NE(nullptr, dialog);
    const std::vector<std::string> words = webapi_test::wordsWrittenOn(dialog);
    EXPECT_NE(std::find(words.begin(), words.end(), Utils::getString("arena_server_select_lab")), words.end());
    // The sign each row's box shows: the icon its frame's description paints.
    const auto signs = [&] {
        std::vector<std::string> shown;
        for (DialogArenaServerItem* row : dialog->getRows()) {
            // Yields null when the tagged child is missing or is no sprite; the row then reports
            // "<no frame>" instead of crashing.
            auto* box = dynamic_cast<cocos2d::Sprite*>(row->getCheckBox()->getChildByTag(CheckBoxItem::kTagBox));
            std::string sign = "<no frame>";
            for (const char* frame : {"game_hackmagic_noconfim_normal.png", "game_hackmagic_noconfim_focus.png",
                                      "game_hackmagic_noconfim_select.png"}) {
                // Compares the sprite with each of the check box's three frames and takes the icon
                // of the one on display. A frame without an icon becomes "empty", which stays
                // distinct from "<no frame>", where nothing matched.
                if (box && box->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))) {
                    sign = webapi_test::describedPicture(frame).icon;
                }
            }
            shown.push_back(sign.empty() ? "empty" : sign);
        }
        return shown;
    };
    EXPECT_EQ(signs(), (std::vector<std::string>{"tick", "empty"}));
    // Row 1 is region 4, stored as unselected, and row 0 is region 2. Touching both flips each
    // one, so the pair of signs swaps.
    touchCentre(pump, dialog->getRows()[1]->getCheckBox());
    touchCentre(pump, dialog->getRows()[0]->getCheckBox());
    EXPECT_EQ(signs(), (std::vector<std::string>{"empty", "tick"}));
}

// The stored selection names region 7, which the dialog doesn't offer, so finding "7" after the
// first finish shows that the selected list wasn't rewritten. The unselected list is written even
// then. The second finish replaces both lists: 7 disappears, 2 and 9 are selected and 4 is
// unselected.
TEST_F(ArenaServerDialogTest, FinishStoresBothListsAndHandsTheTickedIdsOnOrKeepsTheDialogWithNothingTicked) {
    setRegions({{2, 12000}, {4, 5000}, {9, 4000}});
    storeChoice("7", "");
    ArenaServerDialog* dialog = showChoice({{2, true}, {4, true}, {9, true}});
    ASSERT_NE(nullptr, dialog);
    const auto rows = dialog->getRows();
    // A touch on the row toggles its box, as does one on the box itself.
    for (DialogArenaServerItem* row : rows) touchCentre(pump, row);
    EXPECT_EQ((std::vector<bool>{false, false, false}), ticks(dialog));
    touchCentre(pump, dialog->getFinishButton());
    EXPECT_EQ("7", selectedText()) << "nothing ticked keeps the stored selection";
    EXPECT_EQ("2,4,9", unselectedText());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(1u, onScreen<ArenaServerDialog>().size()) << "the dialog stays";
    EXPECT_NE(toasts().end(),
              std::find(toasts().begin(), toasts().end(), Utils::getString("arena_noselect_server_toast_tips")));

    // One row is ticked through its body and the other through its box, so both ways of touching
    // count towards the result. The row pointers from before are still good because the dialog
    // stayed open.
    touchCentre(pump, rows[0]);
    touchCentre(pump, rows[2]->getCheckBox());
    touchCentre(pump, dialog->getFinishButton());
    EXPECT_EQ("2,9", selectedText());
    EXPECT_EQ("4", unselectedText());
    ASSERT_EQ(1u, chosen.size());
    EXPECT_EQ((std::vector<int>{2, 9}), chosen[0]);
    // The stores and the callback are checked straight after the touch, but the dialog gets two
    // more frames to leave the screen.
    pump.frames(2);
    EXPECT_TRUE(onScreen<ArenaServerDialog>().empty());
}

// With no server on offer, the list and the finish button are hidden, and a picture with a tip
// takes their place. Escape must close the dialog without handing on any ids.
TEST_F(ArenaServerDialogTest, AnEmptyMapShowsOnlyTheTestButtonAndEscapeClosesWithoutACallback) {
    ArenaServerDialog* dialog = showChoice({});
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(dialog->getList()->isVisible());
    EXPECT_FALSE(dialog->getFinishButton()->isVisible());
    EXPECT_TRUE(dialog->getTestAllButton()->isVisible());
    // Takes the button's position as its left edge, so half the width is added to reach the
    // centre, expected at 550 within one unit.
    const float centre = dialog->getTestAllButton()->getPositionX() + dialog->getTestAllButton()->getContentSize().width / 2;
    EXPECT_NEAR(550, centre, 1);
    cocos2d::Node* content = dialog->getContent();
    ASSERT_NE(nullptr, content->getChildByName("empty"));
    EXPECT_EQ(Utils::getString("arena_server_status_bad_tips"),
              static_cast<cocos2d::ui::Text*>(content->getChildByName("tip"))->getString());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_TRUE(onScreen<ArenaServerDialog>().empty());
    EXPECT_TRUE(chosen.empty());
}

// Stores "8" as unselected first, so that the emptied text is a change made by the button. The
// dialog must also be gone, and the speed test must have reported its opening.
TEST_F(ArenaServerDialogTest, TestAllEmptiesTheUnselectedTextAndMeasuresEveryRegionHostingTheGame) {
    setRegions({{5, -1}, {2, 12000}, {3, 100, false}, {8, 1000}});
    storeChoice("2", "8");
    ArenaServerDialog* dialog = showChoice({{2, true}});
    ASSERT_NE(nullptr, dialog);
    touchCentre(pump, dialog->getTestAllButton());
    pump.frames(2);
    EXPECT_EQ("", unselectedText());
    EXPECT_TRUE(onScreen<ArenaServerDialog>().empty());
    // The speed test took the choice's place. No region here answers, so it
    // may have run through them all and gone already: its opening is what
    // it reports, not what stays on screen.
    ASSERT_TRUE(pumpUntil([&] { return reported("61"); })) << "the speed test replaced the choice";
    // Either none or one is right, for the reason above; what must not happen is two at once.
    EXPECT_LE(onScreen<SpeedAllTestDialog>().size(), 1u);
    for (SpeedAllTestDialog* test : onScreen<SpeedAllTestDialog>()) test->dismiss();
    pump.frames(2);
}

// When a region appears twice in a status, its first entry decides and later ones are ignored.
// Status 5 marks a row as hot; 1 and 2 do not.
TEST_F(ArenaServerDialogTest, TheLobbysRegionStatusMarksAHotRowByItsFirstEntry) {
    setRegions({{2, 12000}, {4, 5000}});
    ArenaServerDialog* dialog = showChoice({{2, true}, {4, true}});
    ASSERT_NE(nullptr, dialog);
    auto entry = [](int region, int status) {
        Tarnix::GlsArenaHallEntry e;
        e.regionId = region;
        e.status = status;
        return e;
    };
    // One dialog lives through all the steps, so marks carry over. In the last step region 2 has 1
    // before 5 and loses its mark, while region 4 isn't named and keeps the one it got in step
    // two.
    const struct {
        std::vector<Tarnix::GlsArenaHallEntry> entries;
        bool hot2;
        bool hot4;
    } steps[] = {
        {{entry(2, 5), entry(2, 1)}, true, false},
        {{entry(4, 5)}, true, true},  // a status without row 2 keeps its mark
        {{entry(2, 1), entry(2, 5)}, false, true},
    };
    for (const auto& s : steps) {
        Tarnix::GlsArenaHallStatus status;
        status.gameId = kGameId;
        status.entries = s.entries;
        ASSERT_TRUE(push(Tarnix::GlsEvent_ArenaHallStatus, status));
        // Region 2 has the higher bandwidth, so it is row 0 and region 4 is row 1.
        const auto rows = dialog->getRows();
        EXPECT_EQ(s.hot2, rows[0]->getHotMark()->isVisible());
        EXPECT_EQ(s.hot4, rows[1]->getHotMark()->isVisible());
    }
    // The lobby's answer to the hall's presence carries the same entries.
    server.setArenaHallEntries({entry(4, 2), entry(2, 5)});
    // The pushes above have already raised this event, so the wait needs the count from before the
    // clock moves.
    const size_t answers = eventCount(Tarnix::GlsEvent_ArenaHallStatus);
    // Half a second past the hall's presence interval, so that the hall reports its presence and
    // the lobby answers with the entries set above.
    pump.advance(ArenaHall::kPresenceSeconds + 0.5);
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_ArenaHallStatus, answers + 1));
    EXPECT_TRUE(dialog->getRows()[0]->getHotMark()->isVisible());
    EXPECT_FALSE(dialog->getRows()[1]->getHotMark()->isVisible());
}

// ---------------------------------------------------------------- wait

class ArenaWaitDialogTest : public ArenaStartFixture {
protected:
    // Returns the pointer even if show() was refused. A refused dialog is gone after these frames,
    // so its result must not be used; callers that expect a refusal ignore it.
    ArenaWaitDialog* showWait(int first, int count) {
        ArenaWaitDialog* wait = ArenaWaitDialog::create(first, count, "KOF");
        EXPECT_NE(nullptr, wait);
        if (wait) wait->show();
        pump.frames(2);
        return wait;
    }
    bool waitShown() { return !onScreen<ArenaWaitDialog>().empty(); }
};

// Depth-first search through all descendants, needed because getChildByName looks only at direct
// children. A child's own name is tested before its subtree is entered, the starting node itself
// is never tested, and null means that nothing has the name. `node` must not be null.
cocos2d::Node* findNamed(cocos2d::Node* node, const std::string& name) {
    for (cocos2d::Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (cocos2d::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

TEST_F(ArenaWaitDialogTest, TheSpinnerTurnsAtItsPlaceUnderTheTitle) {
    setRegions({{2, 12000}});
    openHall();
    ArenaWaitDialog* wait = showWait(2, 1);
    ASSERT_NE(wait, nullptr);
    cocos2d::Node* spinner = findNamed(wait, "spinner");
    ASSERT_NE(spinner, nullptr);
    // The spinner sits in a holder and the holder in the panel, hence two steps up.
    cocos2d::Node* panel = spinner->getParent()->getParent();
    // A position is given in the parent's space, so the parent converts it. With both points in
    // world space they can be compared although they belong to different nodes.
    const cocos2d::Vec2 turning = spinner->getParent()->convertToWorldSpace(spinner->getPosition());
    const cocos2d::Vec2 place = panel->convertToWorldSpace(cocos2d::Vec2(550, 530));
    EXPECT_NEAR(turning.x, place.x, 0.5f) << "the spinner turns off its place, into the title";
    EXPECT_NEAR(turning.y, place.y, 0.5f) << "the spinner turns off its place, into the title";
    wait->dismiss();
}

// With one server the text is its name alone; with three, the count text is added to the name and
// says 3, the whole number and not the two others. Region 77 isn't among the regions set here, so
// it has no name and only the count text remains.
TEST_F(ArenaWaitDialogTest, TheGameLineNamesTheFirstServerAndCountsTheOthers) {
    setRegions({{2, 12000}, {9, 4000}});
    openHall();
    const struct {
        int first;
        int count;
        std::string server;
    } cases[] = {
        {2, 1, "region 2"},
        {2, 3, "region 2" + Utils::formatLocalized("arena_countserver_lab", 3)},
        {77, 2, Utils::formatLocalized("arena_countserver_lab", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        ArenaWaitDialog* wait = showWait(c.first, c.count);
        ASSERT_NE(nullptr, wait);
        EXPECT_EQ(c.server, wait->getServerText());
        bool found = false;
        const std::string line =
            Utils::formatLocalized("arean_start_game_gameshortname", "KOF", c.server.c_str());
        // The line must match one text exactly, wherever in the dialog it stands, so the test
        // doesn't depend on the dialog's layout.
        for (auto* text : webapi_test::descendantsOf<cocos2d::ui::Text>(wait)) found = found || text->getString() == line;
        EXPECT_TRUE(found) << line;
        // Only one wait dialog may show at a time, so the next row's would be refused if this one
        // stayed.
        wait->dismiss();
        pump.frames(1);
    }
}

// The flag belongs to the dialog that is showing. A refused one must not clear it when it goes, or
// a third could open over the first; minimising the first one does clear it.
TEST_F(ArenaWaitDialogTest, OnlyOneShowsAndARefusedOneLeavesTheFlagToTheFirst) {
    openHall();
    ArenaWaitDialog* first = showWait(2, 1);
    ASSERT_TRUE(ArenaWaitDialog::isShowingAny());
    {
        // The refused second one goes away at the end of the frame.
        ArenaWaitDialog* second = ArenaWaitDialog::create(2, 1, "KOF");
        ASSERT_NE(nullptr, second);
        second->show();
        EXPECT_FALSE(second->isShowing());
    }
    pump.frames(2);
    EXPECT_EQ(1u, onScreen<ArenaWaitDialog>().size());
    EXPECT_TRUE(ArenaWaitDialog::isShowingAny()) << "the refused one's end left the flag alone";
    showWait(2, 1);
    EXPECT_EQ(1u, onScreen<ArenaWaitDialog>().size()) << "a third cannot stack";

    touchCentre(pump, first->getContent()->getChildByName("minimize"));
    pump.frames(2);
    EXPECT_FALSE(waitShown());
    EXPECT_FALSE(ArenaWaitDialog::isShowingAny());
    showWait(2, 1);
    EXPECT_TRUE(waitShown()) << "after the minimise a new one shows";
    onScreen<ArenaWaitDialog>().front()->dismiss();
    pump.frames(1);
}

// The running-games event leaves the dialog open only if its result is 0 and its queue holds a
// match: result 3 closes it even with a match. The game server event closes it in any case.
TEST_F(ArenaWaitDialogTest, LobbyEventsCloseItUnlessAMatchRuns) {
    openHall();
    auto running = [](int result, bool matching) {
        Tarnix::GlsRunningGames games;
        games.result = result;
        if (matching) games.queue.matches.push_back(Tarnix::GlsMatchEntry{});
        return games;
    };
    const struct {
        const char* name;
        int code;
        Tarnix::GlsRunningGames games;
        bool stays;
    } cases[] = {
        {"17 with a match", Tarnix::GlsEvent_RunningGames, running(0, true), true},
        {"17 without", Tarnix::GlsEvent_RunningGames, running(0, false), false},
        {"17 failed", Tarnix::GlsEvent_RunningGames, running(3, true), false},
        {"5", Tarnix::GlsEvent_GameServerAssigned, running(0, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showWait(2, 1);
        ASSERT_TRUE(waitShown());
        // Each event code comes with its own payload type, so the server assignment is pushed with
        // connection info instead of the row's games.
        if (c.code == Tarnix::GlsEvent_GameServerAssigned) {
            ASSERT_TRUE(push(c.code, Tarnix::GlsConnectGSInfo{}));
        } else {
            ASSERT_TRUE(push(c.code, c.games));
        }
        pump.frames(1);
        EXPECT_EQ(c.stays, waitShown());
        // The flag has to follow the screen; if it stayed set after a close, no later wait dialog
        // could show.
        EXPECT_EQ(c.stays, ArenaWaitDialog::isShowingAny());
        // Dismisses the dialog of the row in which it stays, which would otherwise block the next
        // row's.
        for (ArenaWaitDialog* left : onScreen<ArenaWaitDialog>()) left->dismiss();
        clearScreen();
    }
}

// The dialog is given only the first region and a count, so the ids 2 and 9 in the leave request
// have to come from the stored selection. The queued game's id is set beforehand, so that its
// change to -1 shows that quitting reset it.
TEST_F(ArenaWaitDialogTest, QuitLeavesTheStoredServersAndForgetsTheQueuedGameWhileKeysAndTouchesDoNothing) {
    setRegions({{2, 12000}, {9, 4000}});
    openHall();
    storeChoice("2,9", "");
    arenaGameRecord.set_game_id(kGameId);
    ArenaWaitDialog* wait = showWait(2, 2);
    ASSERT_NE(nullptr, wait);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    padKey(ZervaScene::kKeyB);
    // Presses near the corner, outside the dialog, and lets a frame pass before the release, so
    // that the touch is handled as two separate events.
    cocos2d::InputInjector::getInstance()->touchBegan(0, cocos2d::Vec2(10, 10));
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, cocos2d::Vec2(10, 10));
    pump.frames(2);
    // Fatal on purpose: had the dialog closed, `wait` would no longer be good to use below.
    ASSERT_TRUE(waitShown()) << "neither keys nor a touch outside close it";

    touchCentre(pump, wait->getContent()->getChildByName("quit"));
    lobbytest::RequestLogEntry left;
    // Waits for the lobby server to log the request and copies it into `left`, whose arguments are
    // read next.
    ASSERT_TRUE(server.waitForRequests("LeaveQueue", 1, cocos2d::testing::kPatience, &left));
    std::vector<int> ids;
    for (const Json::Value& id : left.args["regionIds"]) ids.push_back(id.asInt());
    EXPECT_EQ((std::vector<int>{2, 9}), ids);
    EXPECT_EQ(-1, arenaGameRecord.game_id());
    pump.frames(2);
    EXPECT_FALSE(waitShown());
}

}  // namespace
}  // namespace arena_test
