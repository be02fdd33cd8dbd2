// The account-status overlay on a pumped director: the one tooltip each
// account state and page gets, where tooltips sit, what a click may open,
// and the regular new ask of the lobby.
#include "JoinTestSupport.h"
#include "testing/Patience.h"
#include "RunningGamesRecords.h"

#include "core/Utils.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "game/GameScene.h"
#include "start/AccountStatusLayer.h"
#include "start/ResumeRunningGame.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "start/DialogConnectGS.h"
#include "start/DialogMoveGame.h"
#include "start/GameQueueScene.h"
#include "lobby/TooltipManage.h"
#include "lobby/TooltipWidget.h"
#include "tarnix/lobby/GlsEvents.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

// Three base records that the tests copy and then alter field by field. Game 1001 in the watching
// record is the one the fixture's game_info answer names.
Tarnix::GlsRunningGames valid() { return nothingRuns(); }
Tarnix::GlsRunningGames playing() { return playingOn(kRegion); }
Tarnix::GlsRunningGames watching() { return watchingOn(kRegion, 1001); }

// Puts the overlay on the running scene and feeds it lobby records. Tests mostly call answer() to
// push a record, then wait on names() and text() for what the overlay made of it. What the test
// server tells when the overlay asks by itself is set apart from that, with setRunningGames, so a
// test whose overlay may ask needs both to agree.
class AccountStatus : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        // Set before the layer exists, so a name asked for early finds its answer. The short name
        // is the text the tooltips are expected to show.
        api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空大战",
            "short_game_name":"太空"})"));
        // Taken before the layer is made: if 2 records have been announced by then, SetUp waits
        // for the third. Without that wait the layer's own answer could arrive after a test's
        // record and replace it.
        const size_t answered = eventCount(Tarnix::GlsEvent_RunningGames);
        layer = AccountStatusLayer::create();
        cocos2d::Director::getInstance()->getRunningScene()->addChild(layer);
        // The layer asks as it arrives; its answer comes before the test's.
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RunningGames, answered + 1));
    }
    // Dialogs go first, because an open one keeps the resume chain alive, and the chain must end
    // before the base fixture takes the lobby down. A fixed-priority listener belongs to no node,
    // so it has to be removed by hand; its callback holds this fixture and must not outlive it.
    void TearDown() override {
        for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
        EXPECT_TRUE(pumpUntil([] { return !resumeUnderWay(); })) << "the resume chain ended";
        if (keyListener) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        if (layer) layer->removeFromParent();
        pump.frames(2);
        JoinFixture::TearDown();
    }
    // Pushes the record as a lobby event and leaves the server's own record alone. Being an
    // assertion in a helper, a failure here returns from the helper, not from the calling test.
    void answer(const Tarnix::GlsRunningGames& games) { ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, games)); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (cocos2d::ui::Widget* tooltip : layer->getTooltips()->all()) found.push_back(tooltip->getName());
        return found;
    }
    // Reads the first tooltip alone, which is enough where names() has shown that there is one. An
    // empty result can also mean that the label is not a Text.
    std::string text() const {
        auto tips = layer->getTooltips()->all();
        if (tips.empty()) return "";
        cocos2d::Node* back = tips.front()->getChildByTag(TooltipWidget::kBackgroundTag);
        auto* label = dynamic_cast<cocos2d::ui::Text*>(back->getChildByTag(TooltipWidget::kTextTag));
        return label ? label->getString() : "";
    }

    // A running game's tooltip shown by touch, its hint not yet used: the hint.
    cocos2d::Node* showTouchHint() {
        // The input mode and the profile flag have to be in place before the tooltip is made, as
        // the hint depends on both. The mode is global: a caller saves it beforehand and restores
        // it at its end.
        FocusManager::setInputMode(0);
        UserProfile::getInstance()->setCustomAccountStatusTouchLook(false);
        answer(playing());
        if (!pumpUntil([&] { return tooltip() != nullptr; })) return nullptr;
        return tooltip()->getChildByTag(TooltipWidget::kHintTag);
    }

    // The tooltip on screen; null when none.
    TooltipWidget* tooltip() const {
        // Looked up on each call and not kept, because a new record may replace the tooltip
        // object.
        auto tips = layer->getTooltips()->all();
        return tips.empty() ? nullptr : dynamic_cast<TooltipWidget*>(tips.front());
    }
    // A page's own listener behind the tooltips' (fixed priority -100):
    // counts the releases of S that reach it.
    void listenAsThePage() {
        // Lower fixed priorities are served first and positive ones come after the scene's own
        // listeners, so with 1 this listener hears a key just when nobody before it has stopped
        // the event.
        keyListener = cocos2d::EventListenerKeyboard::create();
        keyListener->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
            if (static_cast<int>(key) == TooltipWidget::kSKey) ++pageHeardS;
        };
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keyListener, 1);
    }
    void strokeS() {
        // Press and release lie a frame apart. The release is what the page's listener counts, and
        // the two frames after it let a dialog or page that it opens come up.
        auto* input = cocos2d::InputInjector::getInstance();
        input->keyPressed(cocos2d::EventKeyboard::KeyCode(TooltipWidget::kSKey));
        pump.frames(1);
        input->keyReleased(cocos2d::EventKeyboard::KeyCode(TooltipWidget::kSKey));
        pump.frames(2);
    }
    // A game scene with nothing to reach: its start fails at once.
    GameScene* openGameScene() {
        GameScene* scene = GameScene::create(GameSceneParam());
        cocos2d::Director::getInstance()->pushScene(scene);
        pump.frames(2);
        return scene;
    }
    void closeGameScene(GameScene* scene) {
        cocos2d::Director::getInstance()->removeScene(scene);
        pump.frames(3);
        // Both states are global, and later steps read them through the overlay, so the scene
        // counts as closed once each is back at 0.
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
        clearScreen();
        pump.frames(2);
    }

    // The running scene owns the layer after addChild; this pointer is valid until TearDown
    // removes it.
    AccountStatusLayer* layer = nullptr;
    // Stays null unless a test calls listenAsThePage.
    cocos2d::EventListenerKeyboard* keyListener = nullptr;
    int pageHeardS = 0;
};

// Walks a table of records, each shown on the home page or on the queue scene. The expected result
// is exactly one tooltip of the named kind with the given text, or none. Each case ends with an
// empty record, so the next one starts from a clear screen.
TEST_F(AccountStatus, EachStateAndPageGetsItsOneTooltip) {
    enum Page { Home, Queue };
    Tarnix::GlsRunningGames starting = playing();
    // The game is still in the record; the flag alone has to turn the text from the game's name
    // into the state's wording.
    starting.starting = 1;
    Tarnix::GlsRunningGames stopping = playing();
    stopping.stopping = 1;
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    Tarnix::GlsRunningGames otherQueued = valid();
    // The account's place may come in either queue list, and both have to lead to the same kind of
    // tooltip.
    otherQueued.queue.otherQueues = {queueEntry("华南二区", 3)};
    Tarnix::GlsRunningGames matchOne = valid();
    matchOne.queue.matches = {match("A区")};
    Tarnix::GlsRunningGames matchTwo = valid();
    matchTwo.queue.matches = {match("A区"), match("B区")};
    Tarnix::GlsRunningGames watchQueue = watching();
    // On the home page the watch and the queue share one tooltip. On the queue scene the queue
    // part drops out and the plain watch tooltip with the game's name is left.
    watchQueue.queue.otherQueues = {queueEntry("华南二区", 3)};
    Tarnix::GlsRunningGames watchMatch = watching();
    watchMatch.queue.matches = {match("A区")};
    Tarnix::GlsRunningGames invalid = playing();
    // A game is left in the record on purpose: with a negative result nothing may show, even
    // though the content alone would give a tooltip.
    invalid.result = -1;
    // With two matches the text is the first region followed by this wording, so "B区" does not
    // appear in it.
    const std::string more = Utils::getString("gls_move_game_match_region_more");
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        Page page;
        const char* tooltip;  // null: none
        std::string text;
    };
    // The order of the fields is: label, record, page, kind of tooltip, text. Where no tooltip is
    // expected the text is not looked at.
    const Case cases[] = {
        {"nothing valid yet", invalid, Home, nullptr, ""},
        {"playing", playing(), Home, GameTooltip::kName, "太空"},
        {"starting", starting, Home, GameTooltip::kName, Utils::getString("gls_game_starting")},
        {"stopping", stopping, Home, GameTooltip::kName, Utils::getString("gls_game_stoping")},
        {"watching", watching(), Home, GameObverseTooltip::kName, "太空"},
        {"queueing", queued, Home, GameQueueTooltip::kName, "华东一区"},
        {"queueing in the second list", otherQueued, Home, GameQueueTooltip::kName, "华南二区"},
        {"queueing, on the queue scene", queued, Queue, nullptr, ""},
        {"one match", matchOne, Home, BattleMatchTooltip::kName, "A区"},
        {"two matches", matchTwo, Home, BattleMatchTooltip::kName, "A区" + more},
        {"watching and queueing", watchQueue, Home, ObverseGameAndQueueTooltip::kName, "华南二区"},
        {"watching and queueing, on the queue scene", watchQueue, Queue, GameObverseTooltip::kName, "太空"},
        {"watching and a match", watchMatch, Home, ObverseGameAndMatchTooltip::kName, "A区"},
        {"nothing", valid(), Home, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.page == Queue) {
            // The queue scene asks the lobby itself as it enters: the lobby
            // answers it with the case's record too, before the case's own word.
            server.setRunningGames(kAccount, c.games);
            // Counted before the push, so that the scene's own question is the one waited for. The
            // frames after it let the answer in before the case's record is pushed, which then has
            // the last word.
            const size_t asked = server.requests("RequestRunningGame").size();
            cocos2d::Director::getInstance()->pushScene(GameQueueScene::create());
            ASSERT_TRUE(pumpUntil([&] { return server.requests("RequestRunningGame").size() > asked; }));
            pump.frames(3);
        }
        pump.frames(2);
        answer(c.games);
        if (c.tooltip) {
            // Kind and text are awaited together, because a game's name comes from the web API and
            // may be later than the lobby's record.
            ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{c.tooltip} && text() == c.text; }))
                << (names().empty() ? "none" : names().front()) << " " << text();
        } else {
            // That nothing appears cannot be waited for, so a few frames are given in which a
            // wrong tooltip would show. The message after the check is built on failure alone,
            // when the list is not empty and front() is valid.
            pump.frames(3);
            EXPECT_TRUE(names().empty()) << names().front();
        }
        // The queue scene is left before the reset, so that the empty record is handled on the
        // home page like the others.
        if (c.page != Home) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        answer(valid());
        ASSERT_TRUE(pumpUntil([&] { return names().empty(); }));
    }
}

// Checks the grid that tooltips are laid out on, then that dragging moves a tooltip and that a new
// record for the same queue neither replaces it nor moves it back.
TEST_F(AccountStatus, TheFirstTooltipSitsTopRightAndADraggedOneStaysPut) {
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
    cocos2d::ui::Widget* tooltip = layer->getTooltips()->all().front();
    EXPECT_EQ(tooltip->getAnchorPoint(), cocos2d::Vec2(1, 1));
    // The anchor is the top right corner, so this is 50 in from the right and the top of a 1920 by
    // 1080 screen.
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1870, 1030));

    // A second tooltip takes the next free cell below the first.
    GameObverseTooltip* second = GameObverseTooltip::create();
    // The text comes before add(), since it decides the size from which the cell below is worked
    // out.
    second->setText("太空");
    layer->getTooltips()->add(second);
    ASSERT_EQ(layer->getTooltips()->all().size(), 2u);
    const cocos2d::Size size = second->getContentSize();
    // A cell is the tooltip plus 50 on each side. Across, this gives 1920 - (width + 100) + 50 +
    // width = 1870, the column of the first tooltip. Down, it is two cells from the top: a height
    // of 90 makes h 190 and the top edge 1080 - 380 + 50 + 90 = 840.
    const float w = size.width + 100;
    const float h = size.height + 100;
    EXPECT_EQ(second->getPosition(), cocos2d::Vec2(1920 - w + 50 + size.width, 1080 - 2 * h + 50 + size.height));
    second->removeFromParent();
    layer->getTooltips()->removeAll();

    // Both tooltips are gone, so the same record has to bring up a new one, and the pointer must
    // be fetched again.
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
    tooltip = layer->getTooltips()->all().front();
    // A point 20 in from the lower left corner, to be sure the touch starts on the tooltip. The
    // drag is relative to it: 1870 - 300 = 1570 and 1030 - 200 = 830.
    const cocos2d::Vec2 start = tooltip->convertToWorldSpace(cocos2d::Vec2(20, 20));
    auto* input = cocos2d::InputInjector::getInstance();
    input->touchBegan(0, start);
    pump.frames(1);
    input->touchMoved(0, start + cocos2d::Vec2(-300, -200));
    pump.frames(1);
    input->touchEnded(0, start + cocos2d::Vec2(-300, -200));
    pump.frames(1);
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1570, 830));
    // The place in the queue changes so that the record really differs. Comparing pointers tells
    // an update of the same widget from a new one that happens to stand there.
    queued.queue.queues.front().position = 6;
    answer(queued);
    pump.frames(2);
    ASSERT_EQ(layer->getTooltips()->all().front(), tooltip) << "refreshed in place";
    EXPECT_EQ(tooltip->getPosition(), cocos2d::Vec2(1570, 830));
}

TEST_F(AccountStatus, WithNoAnswerTheLobbyIsAskedAgainAfterThirtySeconds) {
    // Counted after SetUp, so the question the layer asks on arrival is not included.
    const size_t before = server.requests("RequestRunningGame").size();
    pump.advance(25.0);
    pump.frames(2);
    EXPECT_EQ(server.requests("RequestRunningGame").size(), before);
    // The clock now stands at about 35 seconds, past the 30 of the interval, whereas the 25 before
    // were short of it. The request has to reach the server, so it is waited for there.
    pump.advance(10.0);
    EXPECT_TRUE(server.waitForRequests("RequestRunningGame", before + 1, cocos2d::testing::kPatience));
}

TEST_F(AccountStatus, AClickOpensTheMoveGameDialogOnlyWhenNothingIsUnderWay) {
    // The server tells of the same game, so that a question asked along the way does not take the
    // tooltip or the dialog's subject away.
    server.setRunningGames(kAccount, playing());
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        bool opens;
    };
    Tarnix::GlsRunningGames starting = playing();
    starting.starting = 1;
    Tarnix::GlsRunningGames stopping = playing();
    stopping.stopping = 1;
    // The case that opens the dialog has to be last: its dialog stays up until TearDown dismisses
    // it and would be counted in any case after it.
    const Case cases[] = {
        {"starting", starting, false},
        {"stopping", stopping, false},
        {"running", playing(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.games);
        // Starting and stopping have a tooltip as well, so the tap lands on something and the
        // missing dialog is due to the state.
        ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
        tap(layer->getTooltips()->all().front());
        if (c.opens) {
            ASSERT_TRUE(pumpUntil([&] { return shown<DialogMoveGame>().size() == 1; }));
            // A second click while it is up (START, say: a touch would close
            // the dialog) opens nothing more.
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TooltipWidget::kMoveGameEvent);
            pump.frames(5);
            EXPECT_EQ(shown<DialogMoveGame>().size(), 1u);
        } else {
            pump.frames(5);
            EXPECT_TRUE(shown<DialogMoveGame>().empty());
        }
    }
}

// On a game scene the overlay takes in records without showing them. The queue tooltip is replaced
// by the played game's one afterwards, which proves that the page shows the newest record and not
// the one from before the game.
TEST_F(AccountStatus, TheGameSceneShowsNoTooltipAndThePageAfterItShowsTheRecordAgain) {
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameQueueTooltip::kName}; }));

    GameScene* scene = openGameScene();
    // No record is pushed for this: entering the scene alone has to clear the tooltip.
    EXPECT_TRUE(pumpUntil([&] { return names().empty(); })) << "entering the game scene removes it";
    // The lobby's own record too: the end of the game scene asks again.
    server.setRunningGames(kAccount, playing());
    answer(playing());
    pump.frames(3);
    EXPECT_TRUE(names().empty()) << "whatever the record holds";

    closeGameScene(scene);
    EXPECT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameTooltip::kName} && text() == "太空"; }))
        << "the page under it shows the kept record";
}

TEST_F(AccountStatus, TheLobbysStatusNoticeAsksAgainAndAGameStartClearsTheTooltips) {
    // Taken just before the notice, so one more request can be put down to it. The periodic
    // question is not due yet, as the test does not move the clock on.
    const size_t before = server.requests("RequestRunningGame").size();
    ASSERT_TRUE(push(Tarnix::GlsEvent_AccountStatusText, std::string("status changed")));
    EXPECT_TRUE(server.waitForRequests("RequestRunningGame", before + 1, cocos2d::testing::kPatience));

    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return names().size() == 1; }));
    // Custom events are delivered within the dispatch call, so the tooltips must be gone at once
    // and no frame is pumped before the check.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AccountStatusLayer::kDismissTooltipsEvent);
    EXPECT_TRUE(names().empty());
}

// A game played or watched on this client ends: the overlay asks the lobby
// at once, and the lobby's answer without it takes the tooltip away.
TEST_F(AccountStatus, AGameThatEndsHereTakesItsTooltipAlongWithTheLobbysNextAnswer) {
    const struct {
        const char* what;
        Tarnix::GlsRunningGames games;
        std::string tooltip;
        bool watched;
    } cases[] = {
        {"played", playing(), GameTooltip::kName, false},
        {"watched", watching(), GameObverseTooltip::kName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Server and event tell the same at first, so the tooltip cannot vanish through a question
        // that was asked early.
        server.setRunningGames(kAccount, c.games);
        answer(c.games);
        ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{c.tooltip}; }));

        // Changed before the state is set, because setting it makes the overlay ask at once. The
        // other way round, the first answer could still contain the game.
        server.setRunningGames(kAccount, valid());
        const size_t before = server.requests("RequestRunningGame").size();
        if (c.watched) {
            Global::setOvserveState(0);
        } else {
            Global::setGameState(0);
        }
        EXPECT_TRUE(pumpUntil([&] { return server.requests("RequestRunningGame").size() > before; }));
        EXPECT_TRUE(pumpUntil([&] { return names().empty(); }));
    }
    // Another flag, or a state that is not the end, asks nothing.
    const size_t before = server.requests("RequestRunningGame").size();
    // State 1 is a game beginning, not ending. The second event is the same global notice naming
    // another flag, which the overlay has to tell apart by the data that comes with it.
    Global::setGameState(1);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        Global::GLOBAL_EVENTCUSCOMNAME, const_cast<char*>(Global::GLOBAL_NETWORKSTATE));
    pump.frames(5);
    EXPECT_EQ(server.requests("RequestRunningGame").size(), before);
    // The state is global and would otherwise be carried into the next test.
    Global::setGameState(0);
}

// A server given up in the server-ready dialog, or left to lapse, is no game
// any more: the lobby says the account's state changed, the overlay asks
// again, and the game's tooltip goes with that answer rather than with the
// periodic question half a minute later.
TEST_F(AccountStatus, AServerGivenUpOrLapsedTakesItsGameTooltipAlongAtOnce) {
    const struct {
        const char* what;
        bool givenUp;
        int confirmSeconds;
    } cases[] = {{"given up", true, 30}, {"lapsed", false, 5}};
    // Each round goes the whole way: join the queue, be assigned a server, see the dialog, lose
    // the server, and leave the queue again. The next round relies on that queue being empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lobbytest::LobbyTestServer::Options assignments;
        // With no margin added, an offer of 5 seconds has lapsed at 5. The 30 seconds of the other
        // case leave ample time for the player's choice.
        assignments.confirmSeconds = c.confirmSeconds;
        assignments.lapseMarginSeconds = 0;
        server.setAssignment(assignments);
        // Joins add up over both cases, so the wait is for one more than before, not for the
        // first.
        const size_t joined = joins();
        ASSERT_EQ(gls->startGame(tileStart()), 0);
        ASSERT_TRUE(waitForJoins(joined + 1));
        // assignFront needs somebody at the front, so the server must have the account in its
        // queue first.
        ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }));
        ASSERT_TRUE(server.assignFront(kRegion));
        DialogConnectGS* dialog = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            const auto offers = shown<DialogConnectGS>();
            dialog = offers.empty() ? nullptr : offers.front();
            return dialog != nullptr;
        }));
        ASSERT_TRUE(waitForNoWaiting());
        // While the server waits for the player, the lobby lists it as his game.
        gls->requestRunningGame();
        ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameTooltip::kName}; }));
        EXPECT_EQ(text(), "太空");

        // Counted after the assignment, since notices that came with it would otherwise satisfy
        // the wait below.
        const size_t told = eventCount(Tarnix::GlsEvent_AccountStatusText);
        if (c.givenUp) {
            // Giving up takes two presses: the choice itself, then the confirmation in the dialog
            // that the first one opens, which the two frames let appear.
            press(dialog, Utils::getString("gls_giveup_game"));
            pump.frames(2);
            press(dialog, Utils::getString("common_sure"));
            ASSERT_TRUE(server.waitForRequests("TellResult", 1, 3s));
        } else {
            // The time runs out: the offer turns into the rejoin page, which
            // the player closes; the client tells the lobby nothing.
            pump.advance(c.confirmSeconds + 1.5);
            press(dialog, Utils::getString("common_cancel"));
        }
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_AccountStatusText, told + 1))
            << "the lobby did not tell that the account's state changed";
        EXPECT_TRUE(pumpUntil([&] { return names().empty(); }));
        ASSERT_TRUE(pumpUntil([] { return !DialogConnectGS::isShowing(); }));
        // Needed whichever way the server was lost: a leftover entry would make the next round's
        // queue one too long, and the wait for a size of 1 would fail.
        gls->leaveQueue(kRegion);
        ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).empty(); }));
    }
}

// Covers a lobby that is slow to notice the end: its first answer still has the game, so the
// tooltip stays, and a second question shortly after has to clear it.
TEST_F(AccountStatus, AGameThatEndsBeforeTheLobbyKnowsGoesWithTheQuestionAskedAgainSoonAfter) {
    server.setRunningGames(kAccount, playing());
    answer(playing());
    ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameTooltip::kName}; }));
    // The lobby still lists the game when the first question after the end arrives.
    const size_t before = server.requests("RequestRunningGame").size();
    Global::setGameState(0);
    ASSERT_TRUE(pumpUntil([&] { return server.requests("RequestRunningGame").size() > before; }));
    // Time for the first answer to come in. The tooltip is still expected, as the server has not
    // been changed yet.
    pump.frames(5);
    EXPECT_EQ(names(), std::vector<std::string>{GameTooltip::kName});
    server.setRunningGames(kAccount, valid());
    // Asked again within seconds (five of frames), not at the periodic question half a minute on:
    // the clock stands at ten seconds while the question travels.
    pump.frames(300);
    EXPECT_TRUE(pump.settleUntil([&] { return server.requests("RequestRunningGame").size() > before + 1; }));
    EXPECT_TRUE(pumpUntil([&] { return names().empty(); }));
}

TEST_F(AccountStatus, SigningOutTakesTheTooltipAndTheKeptRecordAlong) {
    answer(playing());
    ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameTooltip::kName}; }));
    // An account id of -1 stands for nobody signed in. The overlay reacts when a page is entered,
    // so that event is sent by hand in place of a real login page.
    MyUser::setAccountId(-1);
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(ZervaScene::kEnterEvent);
    EXPECT_TRUE(names().empty()) << "the login page shows no game of the last account";
    // The record itself must be back to its empty state with result -1; clearing the screen alone
    // would let the next page show the game again.
    EXPECT_EQ(layer->getRunningGames().result, -1);
    // A late answer for the signed-out account shows nothing either.
    answer(playing());
    pump.frames(3);
    EXPECT_TRUE(names().empty());

    // The same account signs in again, yet neither the old record nor the late one may come up: a
    // new answer from the lobby is needed first.
    MyUser::setAccountId(kAccount);
    dispatcher->dispatchCustomEvent(ZervaScene::kEnterEvent);
    pump.frames(3);
    EXPECT_TRUE(names().empty()) << "the next account starts from nothing";
}

// The "点击查看" hint hangs under the tooltip, over whatever the page has
// there: a touch on it is the tooltip's.
TEST_F(AccountStatus, TheHintUnderATooltipTakesTheTouchesItCovers) {
    // Saved before showTouchHint changes it, and restored at the end, since the mode is global.
    const int mode = FocusManager::getInputMode();
    cocos2d::Node* hint = showTouchHint();
    ASSERT_NE(hint, nullptr);

    // A button of the page right under the hint.
    auto* below = cocos2d::ui::Button::create();
    // Without this a button without a picture takes its size from its empty content, and the 400
    // by 200 set next would not hold.
    below->ignoreContentAdaptWithSize(false);
    below->setContentSize(cocos2d::Size(400, 200));
    // Centred on the middle of the hint, so a tap there would hit the button if the hint let it
    // through.
    below->setPosition(hint->convertToWorldSpace(cocos2d::Vec2(hint->getContentSize() / 2)));
    int pageClicks = 0;
    below->addClickEventListener([&](cocos2d::Ref*) { ++pageClicks; });
    // The button goes on the page while the overlay stands on the real scene above it, as with a
    // real page's widgets.
    cocos2d::Director::getInstance()->getRunningVirtualScene()->addChild(below);
    int tooltipClicks = 0;
    // The callback refers to a local counter, so this listener has to be removed before the test
    // returns.
    auto* heard = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        TooltipWidget::kClickedEvent, [&](cocos2d::EventCustom*) { ++tooltipClicks; });

    tap(hint);
    pump.frames(3);
    EXPECT_EQ(pageClicks, 0) << "nothing reaches the page through the hint";
    EXPECT_EQ(tooltipClicks, 1);
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(heard);
    // The tap counts as a click on the tooltip and may have opened the dialog for the running
    // game, so whatever is up is closed here.
    for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
    below->removeFromParent();
    FocusManager::setInputMode(mode);
}

// When the game's record cannot be had, the tooltip must still appear, with a general wording in
// place of the name. Played and watched games are each tried with a refusal and with a reply that
// does not parse.
TEST_F(AccountStatus, AGameRecordThatCannotBeHadNamesTheGamePlainly) {
    struct Case {
        const char* what;
        bool watch;
        WebApiReply reply;
        const char* tooltip;
    };
    const Case cases[] = {
        {"a game, refused", false, WebApiReply::failure(5, "later"), GameTooltip::kName},
        {"a game, not JSON", false, WebApiReply::malformed(), GameTooltip::kName},
        {"a watch, refused", true, WebApiReply::failure(5, "later"), GameObverseTooltip::kName},
        {"a watch, not JSON", true, WebApiReply::malformed(), GameObverseTooltip::kName},
    };
    const std::string gaming = Utils::getString("gls_move_game_gaming");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A game of its own each time: the response cache keeps good answers.
        const int gameId = 3000 + static_cast<int>(&c - cases);
        // The conditional below yields the field itself, so the id is written into the watched or
        // the played game of the copied record, whichever the case uses.
        Tarnix::GlsRunningGames games = c.watch ? watching() : playing();
        (c.watch ? games.watching.game.gameId : games.playing.gameId) = gameId;
        // Good for a single request, so it has to be set before the record is pushed and the name
        // is asked for. Later questions get the fixture's standing answer again.
        api.answerOnce("GameList", "game_info", c.reply);
        answer(games);
        EXPECT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{c.tooltip} && text() == gaming; }))
            << (names().empty() ? "none" : names().front()) << " " << text();
        answer(valid());
        ASSERT_TRUE(pumpUntil([&] { return names().empty(); }));
    }
}

// Two records come in quick succession and the name for the first arrives last. The watch tooltip
// shows in between, and then the delayed answer puts the first game's tooltip up with its own
// name.
TEST_F(AccountStatus, ANameThatAnswersLateStillShowsItsTooltip) {
    auto asked = [&](int gameId) {
        const auto queries = api.queries();
        const std::string id = "gameid=" + std::to_string(gameId);
        return std::any_of(queries.begin(), queries.end(),
                           [&](const std::string& q) { return q.find(id) != std::string::npos; });
    };
    api.answerOnce("GameList", "game_info",
                   WebApiReply::ok(R"("game":{"game_id":4001,"short_game_name":"慢车"})").delayed(300));
    Tarnix::GlsRunningGames slow = playing();
    slow.playing.gameId = 4001;
    answer(slow);
    // The delayed answer serves one request only. Pushing the second record before game 4001 has
    // been asked for could let game 4002 use it up.
    ASSERT_TRUE(pumpUntil([&] { return asked(4001); }));
    Tarnix::GlsRunningGames fast = watching();
    fast.watching.game.gameId = 4002;
    answer(fast);
    // Game 4002 gets the standing answer without delay, so its tooltip is seen before the slow
    // name arrives. Without this step the test would not show that the order was reversed.
    ASSERT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameObverseTooltip::kName}; }));
    EXPECT_TRUE(pumpUntil([&] { return names() == std::vector<std::string>{GameTooltip::kName} && text() == "慢车"; }))
        << "the last answer wins";
}

// The two keys share one rule: on an ordinary page they open the dialog, and under a message box
// or on the queue scene they do not. Besides the dialog, the test follows who received the key and
// whether the profile notes that the hint has been used.
TEST_F(AccountStatus, StartAndSOpenTheMoveGameDialogOnlyWhereTheyMayAndElseReachThePage) {
    server.setRunningGames(kAccount, playing());
    connectPad();
    listenAsThePage();
    enum Where { Page, UnderADialog, OnTheQueueScene };
    struct Case {
        const char* what;
        bool pad;
        Where where;
    };
    const Case cases[] = {
        {"S on a page", false, Page},
        {"START on a page", true, Page},
        {"S under a message box", false, UnderADialog},
        {"START under a message box", true, UnderADialog},
        {"S on the queue scene", false, OnTheQueueScene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases on a page set this flag, so it is cleared each time; otherwise the check for
        // the blocked cases would see an earlier case's value.
        UserProfile::getInstance()->setCustomAccountStatusStartLook(false);
        if (c.where == OnTheQueueScene) {
            // Watching there keeps a tooltip up on the queue scene.
            cocos2d::Director::getInstance()->pushScene(GameQueueScene::create());
            pump.frames(2);
            answer(watching());
        } else {
            answer(playing());
        }
        ASSERT_TRUE(pumpUntil([&] { return names().size() == 1 && !text().empty(); }));
        DialogMessage* box = nullptr;
        if (c.where == UnderADialog) {
            box = DialogMessage::create(nullptr);
            box->setMessage("a message of the page");
            box->show();
            pump.frames(2);
        }
        // The count runs on over all cases, so each compares with its own start.
        const int heardBefore = pageHeardS;
        if (c.pad) {
            padStroke(TooltipWidget::kStartKey);
        } else {
            strokeS();
        }
        if (c.where == Page) {
            // The dialog is awaited because the key starts a chain that first asks the lobby, and
            // the server was told of the same game for this reason.
            ASSERT_TRUE(pumpUntil([&] { return shown<DialogMoveGame>().size() == 1; }));
            EXPECT_EQ(pageHeardS, heardBefore) << "the tooltip kept the key";
            EXPECT_TRUE(UserProfile::getInstance()->getCustomAccountStatusStartLook()) << "the start hint is done";
            shown<DialogMoveGame>().front()->dismiss();
            // The chain goes on a little after the dialog is dismissed. Its end is awaited, or it
            // could run into the next case, which expects none under way.
            ASSERT_TRUE(pumpUntil([] { return !resumeUnderWay(); }));
        } else {
            pump.frames(5);
            EXPECT_TRUE(shown<DialogMoveGame>().empty());
            EXPECT_FALSE(resumeUnderWay());
            // (A message box keeps the keys to itself.)
            if (c.where == OnTheQueueScene) {
                // Exactly one more: the stroke reaches the page once, neither swallowed by the
                // tooltip nor delivered twice.
                EXPECT_EQ(pageHeardS, heardBefore + 1) << "the key went on to the page";
            }
            EXPECT_FALSE(UserProfile::getInstance()->getCustomAccountStatusStartLook());
        }
        // The box is closed and the scene popped before the empty record is sent, so the wait for
        // the tooltip to go starts from the home page.
        if (box) box->dismiss();
        if (c.where == OnTheQueueScene) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        clearScreen();
        answer(valid());
        ASSERT_TRUE(pumpUntil([&] { return names().empty(); }));
    }
}

TEST_F(AccountStatus, AHintThatWouldCoverAPagesButtonStandsAtTheTooltipsLeft) {
    const int mode = FocusManager::getInputMode();
    cocos2d::Node* hint = showTouchHint();
    ASSERT_NE(hint, nullptr);
    auto worldRect = [](cocos2d::Node* node) {
        // The lower left corner in world coordinates plus the node's own size, which is right for
        // nodes that are neither scaled nor turned.
        const cocos2d::Vec2 low = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
        return cocos2d::Rect(low.x, low.y, node->getContentSize().width, node->getContentSize().height);
    };
    // The usual place under the tooltip, kept to put the tab there and to compare with at the end.
    const cocos2d::Rect under = worldRect(hint);

    // A tab of the page where the hint hangs, as the arena hall's are.
    auto* tab = cocos2d::ui::Button::create();
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(cocos2d::Size(222, 65));
    tab->setAnchorPoint(cocos2d::Vec2::ZERO);
    // Half of the tab's 222 is 111, so the tab is centred on the hint with both lower edges level,
    // and the two are certain to overlap.
    tab->setPosition(cocos2d::Vec2(under.getMidX() - 111, under.getMinY()));
    cocos2d::Director::getInstance()->getRunningVirtualScene()->addChild(tab);
    // The overlay is not told about the new button; it has to notice it by itself within these
    // frames.
    pump.frames(2);
    const cocos2d::Rect beside = worldRect(hint);
    EXPECT_FALSE(beside.intersectsRect(worldRect(tab))) << "the hint covers the tab";
    EXPECT_FALSE(beside.intersectsRect(worldRect(tooltip()))) << "the hint covers its tooltip";
    // Ending left of the tooltip's left edge, together with the same middle height below, fixes
    // the side the hint moved to. Not overlapping alone would also allow a place above or to the
    // right.
    EXPECT_LT(beside.getMaxX(), worldRect(tooltip()).getMinX());
    EXPECT_FLOAT_EQ(beside.getMidY(), worldRect(tooltip()).getMidY()) << "level with the tooltip";

    // The page goes: the hint hangs under the tooltip again.
    tab->removeFromParent();
    pump.frames(2);
    EXPECT_EQ(worldRect(hint).origin, under.origin);
    FocusManager::setInputMode(mode);
}

// Which flag counts depends on the input mode: the START flag with keys, the touch flag with
// touch. The table tries each flag set and unset in its own mode, and then a real tap has to set
// the touch flag.
TEST_F(AccountStatus, EachHintShowsUntilItsWayOfClickingHasBeenUsed) {
    constexpr int kKeyboard = 1;
    constexpr int kTouch = 0;
    struct Case {
        const char* what;
        int inputMode;
        bool startLooked;
        bool touchLooked;
        const char* hint;  // null: none
    };
    const Case cases[] = {
        {"keys, START not used yet", kKeyboard, false, false, "tooltip_start_look.png"},
        {"keys, START used", kKeyboard, true, false, nullptr},
        {"touch, not touched yet", kTouch, false, false, "tooltip_touch_look.png"},
        {"touch, touched", kTouch, false, true, nullptr},
    };
    const int mode = FocusManager::getInputMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusManager::setInputMode(c.inputMode);
        UserProfile::getInstance()->setCustomAccountStatusStartLook(c.startLooked);
        UserProfile::getInstance()->setCustomAccountStatusTouchLook(c.touchLooked);
        // The hint is chosen while the tooltip is being made, so mode and flags must be set before
        // this line. The tooltip is examined without being added to a scene.
        GameTooltip* made = GameTooltip::create();
        auto* hint = dynamic_cast<cocos2d::Sprite*>(made->getChildByTag(TooltipWidget::kHintTag));
        // Checks that the hint is there exactly when the case names a picture. Cases without one
        // end here, since the checks below need a hint.
        ASSERT_EQ(hint != nullptr, c.hint != nullptr);
        if (!hint) continue;
        EXPECT_TRUE(hint->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.hint)));
        // The painted hint carries its own words; nothing is drawn over it.
        EXPECT_TRUE(hint->getChildren().empty()) << hint->getChildrenCount() << " nodes drawn over the painted words";
        // The text sets the tooltip's width, and the hint must follow its middle. With the anchor
        // at its top edge and a height of -10, it begins 10 below the tooltip.
        made->setText("太空大战");
        EXPECT_EQ(hint->getPosition(), cocos2d::Vec2(made->getContentSize().width * 0.5f, -10)) << "under the middle";
        EXPECT_EQ(hint->getAnchorPoint(), cocos2d::Vec2(0.5f, 1));
    }

    // A touch of a tooltip ends the touch hint for good.
    FocusManager::setInputMode(kTouch);
    UserProfile::getInstance()->setCustomAccountStatusTouchLook(false);
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    // This tooltip is made after the flag was cleared in touch mode, so it carries the hint. The
    // tap goes to its background, which shows that the hint need not be hit itself.
    answer(queued);
    ASSERT_TRUE(pumpUntil([&] { return tooltip() != nullptr; }));
    ASSERT_NE(tooltip()->getChildByTag(TooltipWidget::kHintTag), nullptr);
    tap(tooltip()->getChildByTag(TooltipWidget::kBackgroundTag));
    EXPECT_TRUE(UserProfile::getInstance()->getCustomAccountStatusTouchLook());
    // The tap on a queue tooltip may have opened the queue scene as well; it is popped so that the
    // test ends on the page it began with.
    if (dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene())) {
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
    // A newly made tooltip is asked, because the flag in the profile is what has to keep the hint
    // from coming back.
    EXPECT_EQ(GameQueueTooltip::create()->getChildByTag(TooltipWidget::kHintTag), nullptr);
    FocusManager::setInputMode(mode);
}

// The background's width and the places of number and picture all follow from the measured name,
// with fixed distances for each of the two kinds.
TEST_F(AccountStatus, TheQueueKindsPlaceNameNumberAndPictureByTheNamesWidth) {
    struct Case {
        const char* what;
        // Not added to a scene, so nothing but the autorelease pool holds these tooltips. They
        // last because the test pumps no frame; one would empty the pool and leave the pointers
        // dangling.
        TooltipWidget* tooltip;
        // Wraps each kind's own setText, so that the loop can treat both alike through the base
        // class pointer.
        std::function<void(const std::string&, int)> setText;
        float numberAt, width, pictureAt;
    };
    GameQueueTooltip* queue = GameQueueTooltip::create();
    ObverseGameAndQueueTooltip* watchAndQueue = ObverseGameAndQueueTooltip::create();
    const Case cases[] = {
        {"queue", queue, [queue](const std::string& n, int p) { queue->setText(n, p); }, 150, 200, 120},
        {"watch and queue", watchAndQueue, [watchAndQueue](const std::string& n, int p) { watchAndQueue->setText(n, p); },
         195, 250, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setText("华东一区", 7);
        cocos2d::Node* back = c.tooltip->getChildByTag(TooltipWidget::kBackgroundTag);
        auto* name = dynamic_cast<cocos2d::ui::Text*>(back->getChildByTag(TooltipWidget::kTextTag));
        auto* number = dynamic_cast<cocos2d::ui::Text*>(back->getChildByTag(TooltipWidget::kPositionTag));
        cocos2d::Node* picture = back->getChildByTag(TooltipWidget::kPositionPictureTag);
        ASSERT_TRUE(name && number && picture);
        EXPECT_EQ(number->getString(), "7");
        const float tw = name->getContentSize().width;
        const float pw = number->getContentSize().width;
        // A label without any width would let the sums below come out right with nothing to see,
        // so both must have been measured.
        EXPECT_GT(tw, 0);
        EXPECT_GT(pw, 0);
        // With a name 160 wide and a number 20 wide, the queue kind is 160 + 200 + 20 = 380 wide,
        // with its number at 310 and its picture at 280. The kind with the watch has 430, 355 and
        // 330. The height is 90, so 45 is the middle.
        EXPECT_EQ(c.tooltip->getContentSize(), cocos2d::Size(tw + c.width + pw, 90));
        EXPECT_EQ(back->getContentSize(), c.tooltip->getContentSize());
        EXPECT_EQ(number->getPosition(), cocos2d::Vec2(tw + c.numberAt, 45));
        EXPECT_EQ(picture->getPosition(), cocos2d::Vec2(tw + c.pictureAt, 45));
    }
}

// The same tooltip is tapped in three watch states; with a watch starting or running, the tap must
// not leave the page.
TEST_F(AccountStatus, TheQueueTooltipOpensTheQueueSceneUnlessAWatchIsUnderWay) {
    Tarnix::GlsRunningGames queued = valid();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    // The queue scene asks the lobby as it enters: the lobby tells the same.
    server.setRunningGames(kAccount, queued);
    struct Case {
        const char* what;
        int observeState;
        bool opens;
    };
    const Case cases[] = {
        {"nothing watched", 0, true},
        {"a watch starting", 1, false},
        {"a watch running", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(queued);
        ASSERT_TRUE(pumpUntil([&] { return tooltip() != nullptr; }));
        // Set once the tooltip is up, so the click has to look at the state at that moment and not
        // at the one in which the tooltip was made.
        Global::setOvserveState(c.observeState);
        tap(tooltip()->getChildByTag(TooltipWidget::kBackgroundTag));
        pump.frames(2);
        auto* queue = dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        EXPECT_EQ(queue != nullptr, c.opens);
        // Back to 0 before the next case, whatever came of the tap. Setting it to 0 also makes the
        // overlay ask the lobby, and the server answers with the same queue, so the tooltip for
        // the next case is not lost.
        Global::setOvserveState(0);
        if (queue) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
    }
}

}  // namespace
