// The save page as a user meets it: which serial it shows, its row of
// cards, where the focus stands, the red dot of new serials, the guide and
// the reload on the lobby's word that the saves changed.
#include "SavesTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "core/Utils.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "saves/FirestEnterSaveDialog.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveScene.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/TempSaveScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

using SaveSceneTest = SavesFixture;

// Two serials: 1 made default last (time 200) with 2 saves, 2 with 8 saves.
Json::Value twoSerials() {
    // The older serial comes first on purpose: index 0 is serial 2 and index 1 is serial 1, so a
    // page that merely took the first entry would show the wrong one.
    Json::Value serials(Json::arrayValue);
    serials.append(serialJson(2, 100, 8));
    serials.append(serialJson(1, 200, 2));
    return serials;
}

// Short rows are filled up to six cards, and longer rows keep their real length. Serial 1 has 2
// saves, so 4 blanks are added and the list holds 6 + 2 spacers = 8 items; serial 2 has 8 saves,
// so none are added and the list holds 8 + 2 = 10.
TEST_F(SaveSceneTest, TheRowHoldsTheSavesPaddedToSixBetweenTwoSpacers) {
    serveSerials(twoSerials());
    SaveScene* page = openSavePage();
    ASSERT_EQ(1, page->getSerialId());
    EXPECT_EQ(8u, page->getSaveList()->getItems().size());  // 6 cards and two spacers
    const auto cards = cardsOf(page->getSaveList());
    // This has to stop the test on a wrong count, because the lines below index the cards
    // directly.
    ASSERT_EQ(6u, cards.size());
    EXPECT_EQ(100, cards[0]->getSave().id());
    EXPECT_TRUE(cards[0]->isNewSave());
    // Cards 0 and 1 are the real saves; a padding card is recognised by the save id -1.
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(-1, cards[i]->getSave().id()) << i;
    EXPECT_EQ(cards[0], FocusManager::getFocusedWidget());

    director()->popScene();
    page = openSavePage(2);
    // The same 8 now counts cards, not list items as it did for serial 1.
    EXPECT_EQ(8u, cardsOf(page->getSaveList()).size());
    EXPECT_EQ(10u, page->getSaveList()->getItems().size());
}

// An account without a serial of the game meets words in the row, not an
// empty frame; one with serials does not.
TEST_F(SaveSceneTest, AnAccountWithoutSerialsIsToldSoInTheRow) {
    serveSerials(Json::Value(Json::arrayValue));
    SaveScene* page = openSavePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getSerials().empty());
    ASSERT_NE(page->getEmptyText(), nullptr);
    EXPECT_TRUE(page->getEmptyText()->isVisible());
    EXPECT_EQ(page->getEmptyText()->getString(), "你还没有这款游戏的存档，可以在存档市场购买存档序列号");
    director()->popScene();

    // The new answer only matters to a page opened after it, hence the pop and the second opening.
    serveSerials(twoSerials());
    page = openSavePage();
    EXPECT_FALSE(page->getEmptyText()->isVisible());
}

// Without a serial the page shows its note alone, no empty serial card above
// it; a serial, once there, shows its card again.
TEST_F(SaveSceneTest, AnAccountWithoutSerialsSeesNoEmptySerialCard) {
    serveSerials(Json::Value(Json::arrayValue));
    SaveScene* page = openSavePage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getSerialItem(), nullptr);
    EXPECT_FALSE(page->getSerialItem()->isVisible());
    // Here the page stays open and only the answer changes, so the explicit request must bring the
    // hidden card back and take the note away.
    serveSerials(twoSerials());
    page->requestSerialList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(page->getSerialItem()->isVisible());
    EXPECT_FALSE(page->getEmptyText()->isVisible());
    director()->popScene();
}

// An id in the list is shown as asked; -1 and the unknown 77 both fall back to serial 1, whose
// default time 200 beats 100. The default mark needs more than the right serial: it shows for 1
// and 77, but stays hidden for -1 although serial 1 is shown there too, and for 2, which is not
// the default.
TEST_F(SaveSceneTest, TheSerialShownFollowsTheIdThePageWasOpenedFor) {
    struct Case {
        int openedFor;
        int shown;
        bool defaultMark;
    };
    Json::Value serials = twoSerials();
    // Both serials get the same game, so the expected 9 holds whichever of them a case shows.
    serials[0]["game_id"] = 9;  // the second serial's game
    serials[1]["game_id"] = 9;
    serveSerials(serials);
    for (const Case& c : std::vector<Case>{{-1, 1, false}, {2, 2, false}, {1, 1, true}, {77, 1, true}}) {
        SCOPED_TRACE(c.openedFor);
        SaveScene* page = openSavePage(c.openedFor);
        EXPECT_EQ(c.shown, page->getSerialId());
        EXPECT_EQ(c.defaultMark, page->getSerialItem()->getDefaultIcon()->isVisible());
        EXPECT_EQ(9, page->getGameId());
        director()->popScene();
        pump.frames(1);
    }
    // The next request asks for the game of the answer.
    SaveScene* page = openSavePage();
    page->requestSerialList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Only the last call counts, since each opening above has already asked for the list.
    // Parameters are compared as text.
    EXPECT_EQ("9", callsOf("my_serial_list").back().param("gameid"));
}

// The order is by default time, latest first, and ties keep their served order: 300 puts 5 in
// front, then 4, 6 and 7, all at 50, follow as they came. A sort that is not stable could shuffle
// those three.
TEST_F(SaveSceneTest, EqualDefaultTimesKeepTheServersOrder) {
    Json::Value serials(Json::arrayValue);
    serials.append(serialJson(4, 50, 1));
    serials.append(serialJson(5, 300, 1));
    serials.append(serialJson(6, 50, 1));
    serials.append(serialJson(7, 50, 1));
    serveSerials(serials);
    SaveScene* page = openSavePage();
    std::vector<int> order;
    for (const auto& serial : page->getSerials()) order.push_back(serial.id());
    EXPECT_EQ((std::vector<int>{5, 4, 6, 7}), order);
}

TEST_F(SaveSceneTest, ComingBackFromTheTemporarySavesFocusesTheirButton) {
    serveSerials(twoSerials());
    // The answer must be in place before the button is pressed, because the scene it opens
    // requests this list.
    api.answer(kModule, "tmp_serial_list", webapitest::WebApiTestServer::success());
    SaveScene* page = openSavePage();
    pressWidget(page->getTempSaveButton());
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<TempSaveScene*>(director()->getRunningVirtualScene()); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ("1", callsOf("tmp_serial_list").back().param("serialid"));
    // Counted before going back, so that the reload on return can be told from the earlier loads.
    const size_t loads = callsOf("my_serial_list").size();
    padStroke(1005);
    ASSERT_TRUE(pumpUntilRunning(page));
    // Wait for the reload to be sent before waiting for it to end; otherwise the next wait could
    // pass before the request exists, and the focus would be checked too early.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("my_serial_list").size() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Checked after the reload, so the focus must also survive the row being filled again, rather
    // than land on the first card as on a fresh opening.
    EXPECT_EQ(page->getTempSaveButton(), FocusManager::getFocusedWidget());
}

// Status 0 becomes 1 on entry and 1 stays 1, while a game with nothing stored still reads 2
// afterwards, so entering must not create an entry for it.
TEST_F(SaveSceneTest, EnteringMarksNewSerialsSeenButLeavesAnUnsetGameAlone) {
    serveSerials(twoSerials());
    ReddotManager* dots = ReddotManager::getInstance();
    struct Case {
        int before;  // 2: nothing stored
        int after;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 1}, {2, 2}}) {
        // The stored value outlives the page, so each case clears what the one before left. For
        // the unset case this is the whole setup, as the setter takes a bool and can only store 0
        // or 1.
        cocos2d::UserDefault::getInstance()->deleteValueForKey(Utils::format(ReddotManager::NewSerialStatusKey, kGameId).c_str());
        if (c.before != 2) dots->setNewSerialStatus(kGameId, c.before == 1);
        openSavePage();
        EXPECT_EQ(c.after, dots->getNewSerialStatus(kGameId)) << c.before;
        director()->popScene();
        pump.frames(1);
    }
}

TEST_F(SaveSceneTest, TheGuideComesOnEveryEntryUntilClosedOnce) {
    serveSerials(twoSerials());
    UserProfile::getInstance()->setCustomIsFirestEnterSaveDialog(true);
    openSavePage();
    FirestEnterSaveDialog* guide = standing<FirestEnterSaveDialog>();
    ASSERT_NE(nullptr, guide);
    // Leaving the page with the guide still standing does not count as closing it.
    director()->popScene();
    pump.frames(2);
    // Not closed: it comes again, and A turns the page, then closes it.
    SaveScene* page = openSavePage();
    guide = standing<FirestEnterSaveDialog>();
    ASSERT_NE(nullptr, guide);
    EXPECT_TRUE(UserProfile::getInstance()->getCustomIsFirestEnterSaveDialog());
    padStroke(1004);
    EXPECT_TRUE(guide->getSecondPage()->isVisible());
    EXPECT_FALSE(guide->getFirstPage()->isVisible());
    // The first press only turned to the second page; this one closes the guide and clears the
    // flag.
    padStroke(1004);
    pump.frames(1);
    EXPECT_EQ(nullptr, standing<FirestEnterSaveDialog>());
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSaveDialog());
    director()->popScene();
    pump.frames(1);
    (void)page;
    // The third entry finds the flag cleared, so no guide appears.
    openSavePage();
    EXPECT_EQ(nullptr, standing<FirestEnterSaveDialog>());
}

// B needs no visit to the second page: one press closes the guide and clears the same flag as
// reading it through.
TEST_F(SaveSceneTest, BOnTheGuidesFirstPageClosesItForGood) {
    serveSerials(twoSerials());
    UserProfile::getInstance()->setCustomIsFirestEnterSaveDialog(true);
    openSavePage();
    ASSERT_NE(nullptr, standing<FirestEnterSaveDialog>());
    padStroke(1005);
    pump.frames(1);
    EXPECT_EQ(nullptr, standing<FirestEnterSaveDialog>());
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterSaveDialog());
}

// Code and type must both match: 6 with type 2 reloads, while the right code with type 3, or the
// right type with code 8, does nothing.
TEST_F(SaveSceneTest, OnlyTheSavesChangedPushReloadsTheSerials) {
    serveSerials(twoSerials());
    openSavePage();
    struct Case {
        int code, type;
        bool reloads;
    };
    for (const Case& c : std::vector<Case>{{6, 2, true}, {6, 3, false}, {8, 2, false}}) {
        // Calls pile up over the cases, so each one compares with its own starting count.
        const size_t loads = callsOf("my_serial_list").size();
        Tarnix::GlsPush push;
        push.type = c.type;
        GLSEventData* data = GLSEventData::create(c.code, &push);
        // Listeners run inside this call, while the local push that the event data was made from
        // is still alive.
        director()->getEventDispatcher()->dispatchCustomEvent(GLS::EventCuscomName, data);
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Where no reload is expected the wait above has nothing to wait for, so these frames give
        // an unwanted request time to show up.
        pump.frames(2);
        EXPECT_EQ(c.reloads ? loads + 1 : loads, callsOf("my_serial_list").size()) << c.code << "/" << c.type;
    }
}

TEST_F(SaveSceneTest, TheTipsBubbleFollowsTheQuestionButtonsFocusAndClicks) {
    serveSerials(twoSerials());
    SaveScene* page = openSavePage();
    EXPECT_FALSE(page->getTipsBubble()->isVisible());
    FocusManager::setFocus(page->getQuestionButton());
    pump.frames(1);
    EXPECT_TRUE(page->getTipsBubble()->isVisible());
    // Moving the focus to another button is enough to hide the bubble; no click is involved.
    FocusManager::setFocus(page->getFormatButton());
    pump.frames(1);
    EXPECT_FALSE(page->getTipsBubble()->isVisible());
    // A tap on the button opens it; a tap elsewhere closes it.
    const cocos2d::Vec2 button = page->getQuestionButton()->getParent()->convertToWorldSpace(
        page->getQuestionButton()->getPosition() + cocos2d::Vec2(10, 0));
    // The point was converted through the parent, since a node's position is in its parent's space
    // while a tap is given in world space. The bubble is hidden at this moment, so the tap itself
    // must open it.
    cocos2d::InputInjector::getInstance()->tap(button);
    pump.frames(2);
    EXPECT_TRUE(page->getTipsBubble()->isVisible());
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(1700, 500));
    pump.frames(2);
    EXPECT_FALSE(page->getTipsBubble()->isVisible());
}

}  // namespace
}  // namespace saves_test
