// The arena halls as a user meets them: opened by the action router, their
// arena information and what it arms, the presence in the lobby's arena
// hall while on screen, the lobby's reload push, the tabs, the focus given
// back on return, and the card hall's reload on every entry.
#include "ArenaTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "arena/ArenaListScene.h"
#include "arena/ArenaUserInfo.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "detail/GameDetailMaskBtn.h"
#include "core/UserProfile.h"
#include "lobby/LobbyState.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace arena_test {
namespace {

using webapi_test::touchCentre;

// Most of these tests go through openHall and read the title or the cards straight after it, so
// they lean on the fixture's open() coming back with the answer already applied. A test that has
// to watch the loading itself pushes the scene on its own, as the presence test does.
class ArenaHallTest : public ArenaFixture {
protected:
    GameArenaScene* openHall() {
        auto* hall = GameArenaScene::create(kGameId, kFightGameId);
        open(hall);
        return hall;
    }
    // Reads what the user sees on a card, not the number behind it, so the dash shown for a
    // negative count can be told from a 0. The tag must belong to an existing card, because the
    // result of getCard is used unchecked.
    static std::string valueOf(ArenaUserSelftInfoLayout* page, int tag) {
        return page->getCard(tag)->valueLabel->getString();
    }
};

TEST_F(ArenaHallTest, ActionFortyFourOpensTheHallOfItsRoomTypeAndThirtyNineTheList) {
    // The room type picks the scene: 0 gives the plain hall and 1 the card hall. A missing type
    // must not be read as 0, so the third case expects no page, just like the unknown type 2.
    const struct {
        const char* params;
        const char* kind;
    } cases[] = {
        {R"({"game_id":12,"fight_game_id":3,"room_type":0})", "hall"},
        {R"({"game_id":12,"fight_game_id":3,"room_type":1})", "card"},
        {R"({"game_id":12,"fight_game_id":3})", "none"},
        {R"({"game_id":12,"fight_game_id":3,"room_type":2})", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        cocos2d::ZervaVirtualScene* page = makePage(44, PageParams::fromJson(c.params));
        // A dynamic_cast of a null page gives null, so a refused action falls through to "none",
        // while "other" keeps a page of some unexpected class from passing as no page.
        const std::string kind = dynamic_cast<GameArenaScene*>(page)       ? "hall"
                                 : dynamic_cast<GameCardArenaScene*>(page) ? "card"
                                 : page                                   ? "other"
                                                                          : "none";
        EXPECT_EQ(c.kind, kind);
        // The plain hall alone is also opened, to see that the ids of the action's parameters
        // reach the request. The title has to be read before open(), since the answer fills it in.
        if (auto* hall = dynamic_cast<GameArenaScene*>(page)) {
            EXPECT_EQ("", hall->getTitleText()->getString()) << "no name before the answer";
            open(hall);
            const auto asked = callsOf("fight_game_record");
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ("3", asked.back().param("fight_game_id"));
            EXPECT_EQ("12", asked.back().param("game_id"));
            EXPECT_EQ(webapi_test::kToken, asked.back().param("logintoken"));
            // popScene takes effect with the next frame, so the frames are needed to get the hall
            // off the stack before the next case.
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
    }
    EXPECT_NE(nullptr, dynamic_cast<ArenaListScene*>(makePage(39, PageParams())));
}

TEST_F(ArenaHallTest, TheAnswerFillsTheHallAndArmsThePictureOnlyForARealAction) {
    GameArenaScene* hall = openHall();
    EXPECT_EQ("拳皇97", hall->getTitleText()->getString());
    EXPECT_EQ(3, hall->getGame().fight_game_id()) << "the arena id survives the answer's game record";
    EXPECT_EQ(0, hall->getGame().room_type());
    // The four tags cover the kinds of value a card can get: two ordinary counts, a zero and a
    // negative one.
    ArenaUserSelftInfoLayout* me = hall->getMyInfoPage();
    EXPECT_EQ("1200", valueOf(me, 0));
    EXPECT_EQ("8", valueOf(me, 1));
    EXPECT_EQ("0", valueOf(me, 3)) << "a count of 0 is shown";
    EXPECT_EQ("-", valueOf(me, 5)) << "a negative count is not";
    touchCentre(pump, hall->getPictureButton());
    EXPECT_TRUE(routed.empty()) << "action type 0 leads nowhere";

    // The lobby asks for a reload: the next answer replaces the record and
    // the action, and the pages are asked for page 1 again (they decide).
    serveArenaInfo(arenaInfo(18, R"({"game_id":"12"})", "拳皇98"));
    // The new record is served before the push goes out, otherwise the reload could still fetch
    // the old one. Opening the hall made call 1, so the reload is call 2.
    pushServerEvent(10);
    ASSERT_TRUE(waitForCalls("fight_game_record", 2));
    // A counted call only proves that the request went out. The title and the action change when
    // its answer has been handled, which is what this waits for.
    ASSERT_TRUE(settled());
    EXPECT_EQ("拳皇98", hall->getTitleText()->getString());
    touchCentre(pump, hall->getPictureButton());
    // The list was still empty after the touch under action type 0, so this single entry comes
    // from the second touch and carries the type and parameters of the new answer.
    ASSERT_EQ(1u, routed.size());
    EXPECT_EQ(18, routed[0].first);
    EXPECT_EQ(R"({"game_id":"12"})", routed[0].second);

    // Another push type is not the hall's.
    pushServerEvent(9);
    // Nothing can be waited for when no request is expected, so a few frames give a wrong one the
    // time to show up. The count stays at the two calls made so far.
    pump.frames(5);
    EXPECT_EQ(2u, callsOf("fight_game_record").size());
}

TEST_F(ArenaHallTest, AFailedAnswerLeavesTheHallAsItWasWithOneToastUnlessItIsSilent) {
    // Codes -1024 and 100000005 are silent, while an ordinary code such as 5 and a dropped
    // connection each give one toast.
    const struct {
        int ret;
        size_t toasts;
    } cases[] = {{5, 1}, {-1024, 0}, {100000005, 0}, {kDropped, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        // The failed answer still carries a full record with a title and action 18. If the hall
        // read the record in spite of the code, the title would be filled and the touch on the
        // picture would be routed.
        serveArenaInfo(arenaInfo(18, "{}", "拳皇97"), c.ret);
        // Toasts of the case before would be counted with this one's, so the screen is cleared
        // before the hall opens.
        clearScreen();
        GameArenaScene* hall = openHall();
        EXPECT_EQ(c.toasts, toasts().size());
        EXPECT_EQ("", hall->getTitleText()->getString());
        // -1 is the action type of a hall that has had no good answer yet, as distinct from the 0
        // of an answer without an action.
        EXPECT_EQ(-1, hall->getActionType());
        touchCentre(pump, hall->getPictureButton());
        EXPECT_TRUE(routed.empty());
        EXPECT_TRUE(callsOf("fight_game_rank").empty()) << "no page is asked for before an answer";
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ArenaHallTest, PresenceIsToldEveryTenSecondsOnScreenOnlyAndTheExitWithMinusOne) {
    // The clock stands still while the hall loads and the lobby hears of it:
    // on a slow machine waiting frames would eat into the ten seconds.
    cocos2d::Director::getInstance()->pushScene(GameArenaScene::create(kGameId, kFightGameId));
    // The first call is made on entry, not after ten seconds. Waiting for the dialog to go as well
    // makes sure that the loading is over before the clock is moved by hand.
    ASSERT_TRUE(pump.settleUntil([&] {
        return server.requests("EnterArenaHall").size() >= 1 && DialogWaiting::workingCount() == 0;
    }));
    // 9.5 s is short of the period and the further 0.6 s makes 10.1 s, just past it, so the second
    // call must fall between the two checks.
    pump.advance(9.5);
    pump.frames(3);
    EXPECT_EQ(1u, server.requests("EnterArenaHall").size());
    pump.advance(0.6);
    ASSERT_TRUE(waitForHall("EnterArenaHall", 2));
    EXPECT_EQ((std::pair<int, int>(kGameId, -1)), hallRequests("EnterArenaHall").back());

    // Covered for 30 s: nothing; back, the next call comes 10 s later.
    auto* cover = ZervaScene::create();
    cocos2d::Director::getInstance()->pushScene(cover);
    // The hall has to be off the stage before the clock jumps. Had its timer run on under the
    // cover, the 30 s would have been worth three more calls.
    pump.frames(2);
    pump.advance(30);
    pump.frames(3);
    EXPECT_EQ(2u, server.requests("EnterArenaHall").size());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    pump.advance(9.5);
    // Still two calls, so neither the return itself nor the time spent covered counts towards the
    // next one. The full ten seconds start again.
    EXPECT_EQ(2u, server.requests("EnterArenaHall").size());
    pump.advance(0.6);
    ASSERT_TRUE(waitForHall("EnterArenaHall", 3));

    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    ASSERT_TRUE(waitForHall("QuitArenaHall", 1));
    EXPECT_EQ((std::pair<int, int>(kGameId, -1)), hallRequests("QuitArenaHall").back());
}

TEST_F(ArenaHallTest, WhileAnArenaQueueRunsEveryEntryAndExitAsksForTheRunningGames) {
    openHall();
    pump.frames(3);
    // Opening the hall may already have sent some of these requests, so the test counts on from
    // here: covering the hall is its exit and adds one, uncovering it is an entry and adds the
    // second.
    const size_t before = server.requests("RequestRunningGame").size();
    // A game id in this record is what makes the hall take an arena queue to be running. It is set
    // after the hall has opened, so just the exit and entry below are measured with it.
    arenaGameRecord.set_game_id(kGameId);
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    ASSERT_TRUE(waitForHall("RequestRunningGame", before + 1));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_TRUE(waitForHall("RequestRunningGame", before + 2));
    // A default record stands for no queue, so nothing of this one is left for later code to find.
    arenaGameRecord = ptc::game_entity();
}

TEST_F(ArenaHallTest, MovingTheFocusOntoATabShowsItsPageAndMakesItLookCurrent) {
    serveRanking(3);
    GameArenaScene* hall = openHall();
    EXPECT_EQ(0, hall->getPageView()->getCurrentPageIndex());
    // Focus alone turns the page, without a press. The second of clock time lets the page view
    // finish its move before the index is read; the pages are numbered 0 for the own record, 1 for
    // the ranking and 2 for the videos.
    FocusManager::setFocus(hall->getRankTab());
    pump.advance(1);
    EXPECT_EQ(1, hall->getPageView()->getCurrentPageIndex());
    EXPECT_EQ(cocos2d::Color3B::WHITE, hall->getRankTab()->getTitleColor());
    EXPECT_EQ(cocos2d::Color3B(188, 188, 188), hall->getMyInfoTab()->getTitleColor());
    EXPECT_EQ(cocos2d::Color3B(188, 188, 188), hall->getVideoTab()->getTitleColor());
    touchCentre(pump, hall->getVideoTab());
    pump.advance(1);
    EXPECT_EQ(2, hall->getPageView()->getCurrentPageIndex());
    EXPECT_EQ(cocos2d::Color3B::WHITE, hall->getVideoTab()->getTitleColor());
}

TEST_F(ArenaHallTest, TheVideoRowThatOpenedAScreenIsFocusedOnReturnButARemovedWidgetIsNot) {
    serveVideos(5);
    GameArenaScene* hall = openHall();
    AreanVideoLayout* videos = hall->getVideoPage();
    ASSERT_EQ(5, videos->numberOfCellsInTableView(videos->getTable()));
    auto* third = static_cast<cocos2d::ui::Widget*>(
        videos->getTable()->cellAtIndex(2)->getChildByTag(AreanVideoLayout::kRowTag));
    // The focused row reports itself, as it does before it opens the
    // player; then a screen covers the hall.
    touchCentre(pump, hall->getVideoTab());
    pump.advance(1);
    FocusManager::setFocus(third);
    // The event is sent by hand in place of the row's own report, so no player has to open. The
    // hall remembers the widget passed as its data.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ArenaHall::kLastFocusEvent, third);
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    // With the focus cleared while the hall is covered, finding it on the third row afterwards
    // shows that the return put it there, not that it was never lost.
    FocusManager::setFocus(nullptr);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(third, FocusManager::getFocusedWidget());

    // A remembered widget that has left the hall meanwhile is left alone.
    auto* stray = cocos2d::ui::Button::create();
    hall->addChild(stray);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ArenaHall::kLastFocusEvent, stray);
    // The focus is moved off to the start button, so the stray widget is known to the hall through
    // the event alone.
    FocusManager::setFocus(hall->getStartButton());
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    // The widget may be destroyed here, since its parent held it. From now on the pointer is
    // compared but must not be dereferenced.
    stray->removeFromParent();
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_NE(stray, FocusManager::getFocusedWidget());
}

TEST_F(ArenaHallTest, TheCardHallReloadsOnEveryEntryLoadsItsPagesOnceAndMarksItsButtons) {
    Json::Value record = arenaInfo(0, "", "忍者");
    record["reddot_ninja"] = 1;
    // Without the arena id in the answer, the hall has to keep the one it was created with, which
    // is checked after loading.
    record["myrecord"]["game_info"].removeMember("fight_game_id");
    record["setting"]["a_team"]["lead"]["id"] = 4;
    serveArenaInfo(record);
    serveRanking(25);
    serveVideos(3);
    // The flag starts as false so that finding it true after the load, with a team lead of id 4 in
    // the record, is the hall's doing.
    UserProfile::getInstance()->setCustomIsSelectedNinaj(false);
    auto* hall = GameCardArenaScene::create(kGameId, kFightGameId);
    ASSERT_NE(nullptr, hall);
    EXPECT_EQ(nullptr, hall->getPlayground());
    open(hall);
    ASSERT_TRUE(waitForHall("EnterArenaHall", 1));
    // The card hall gives 1 as the second number on entry, where the plain hall's calls give -1.
    // Its exit, checked at the end, uses -1 all the same.
    EXPECT_EQ((std::pair<int, int>(kGameId, 1)), hallRequests("EnterArenaHall").front());
    EXPECT_EQ(1u, callsOf("fight_game_record").size());
    EXPECT_EQ("忍者卡牌擂台", hall->getTitleText()->getString()) << "a fixed title";
    EXPECT_EQ(kFightGameId, hall->getGame().fight_game_id());
    EXPECT_EQ(1, hall->getGame().room_type());
    EXPECT_NE(nullptr, hall->getPlayground());
    EXPECT_TRUE(UserProfile::getInstance()->getCustomIsSelectedNinaj());
    EXPECT_TRUE(hall->getMyNinjaButton()->getRedPoint()->isVisible());
    EXPECT_FALSE(hall->getNinjaStoreButton()->getRedPoint()->isVisible());
    ASSERT_TRUE(waitForCalls("fight_game_rank", 1));
    ASSERT_TRUE(waitForCalls("fight_video_by_game", 1));

    // Back from the store: loaded again, the red dot follows, the pages are
    // not asked again.
    record["reddot_ninja"] = 0;
    // Served before leaving for the store, because the pop below re-enters the hall and loads at
    // once.
    serveArenaInfo(record);
    touchCentre(pump, hall->getNinjaStoreButton());
    pump.frames(2);
    ASSERT_NE(hall, cocos2d::Director::getInstance()->getRunningVirtualScene());
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(settled());
    EXPECT_EQ(2u, callsOf("fight_game_record").size());
    EXPECT_FALSE(hall->getMyNinjaButton()->getRedPoint()->isVisible());
    // These frames leave room for a wrong second request by the pages, so the two counts after
    // them mean something.
    pump.frames(3);
    EXPECT_EQ(1u, callsOf("fight_game_rank").size());
    EXPECT_EQ(1u, callsOf("fight_video_by_game").size());
    pushServerEvent(10);
    ASSERT_TRUE(waitForCalls("fight_game_record", 3));
    ASSERT_TRUE(settled());

    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    ASSERT_TRUE(waitForHall("QuitArenaHall", 1));
    EXPECT_EQ((std::pair<int, int>(kGameId, -1)), hallRequests("QuitArenaHall").back());
}

// The card hall's six buttons stand in two even rows: one plate size, one
// bottom per row, and each title on its plate.
TEST_F(ArenaHallTest, TheCardHallsButtonsStandInEvenRows) {
    serveArenaInfo(arenaInfo(0, "", "忍者"));
    serveRanking(1);
    serveVideos(1);
    auto* hall = GameCardArenaScene::create(kGameId, kFightGameId);
    ASSERT_NE(nullptr, hall);
    open(hall);
    ASSERT_TRUE(waitForHall("EnterArenaHall", 1));
    const std::vector<std::vector<cocos2d::Node*>> rows = {
        {hall->getStartButton(), hall->getMyNinjaButton(), hall->getNinjaStoreButton()},
        {hall->getTeamButton(), hall->getRuleButton(), hall->getReselectButton()}};
    // The first button is the yardstick: the other five must have its size, whichever row they
    // stand in.
    const cocos2d::Size plate = webapi_test::screenRect(rows[0][0]).size;
    for (const auto& row : rows) {
        const float bottom = webapi_test::screenRect(row[0]).getMinY();
        for (size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(i);
            const cocos2d::Rect rect = webapi_test::screenRect(row[i]);
            EXPECT_EQ(rect.size, plate);
            EXPECT_FLOAT_EQ(rect.getMinY(), bottom);
            // Each button is compared with its left neighbour, which the first of a row does not
            // have.
            if (i > 0) {
                EXPECT_TRUE(webapi_test::standApart(row[i - 1], row[i]));
            }
        }
    }
    for (GameDetailMaskBtn* masked : {hall->getMyNinjaButton(), hall->getNinjaStoreButton()}) {
        EXPECT_TRUE(webapi_test::standsInside(masked->getTitleText(), masked->getBackground()));
        EXPECT_EQ(webapi_test::screenRect(masked->getBackground()), webapi_test::screenRect(masked));
    }
    // One pair is enough here, as the buttons of a row have already been checked for the same
    // bottom and height.
    EXPECT_TRUE(webapi_test::standApart(rows[0][0], rows[1][0])) << "the rows stand apart";
}

}  // namespace
}  // namespace arena_test

