// The update across the client on a pumped director: when the base scene
// shows the prompt, what the prompt's buttons do, and the forced update
// that takes the user to the update page and hands the file over when it is
// in place.
#include "UpdateTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "battle/ObverseListScene.h"
#include "battle/RoomScene.h"
#include "core/Global.h"
#include "settings/CheckUpdateScene.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Director;

// Helpers for driving the client frame by frame: an action is followed by pumped frames before its
// effect is checked.
class UpdateFlowTest : public UpdateFixture {
protected:
    // The first page: its entry starts the check; waits for the answer.
    void startWith(const Release& release, cocos2d::ZervaVirtualScene* first) {
        // The release has to be announced before the page runs, since entering the page sends the
        // check that reads it.
        announce(release);
        run(first);
        // A failed assertion here leaves only this helper, not the calling test, so the tests
        // check prompt() for null themselves.
        ASSERT_TRUE(checkAnswered(0));
        pump.frames(2);
    }
    // pushScene only queues the page; the frames after it let the page enter and show what its
    // entry brings.
    void push(cocos2d::ZervaVirtualScene* page) {
        Director::getInstance()->pushScene(page);
        pump.frames(2);
    }
    // Counts for the running page alone: the forced row expects 1, then 0 after a push, though the
    // first page is still on the stack.
    size_t prompts() { return shown<ZervaUpdateTipsDialog>().size(); }
};

TEST_F(UpdateFlowTest, ThePromptFollowsTheEntryRulesAndNeverStandsOnAGamePage) {
    // Rows three and four differ only in flagSet, which takes the prompt away. Row five waits for
    // no file and expects 0, then 1: an ordinary store prompt comes with the next page's entry.
    // Row six adds force 2, which brings it on the first page.
    struct Case {
        const char* what;
        int network;
        int force;
        int store;
        bool flagSet;
        bool waitForFile;
        size_t onFirst;   // prompts on the first page after the check (and the download)
        size_t onSecond;  // prompts on an ordinary page pushed after it (once per run, by entry)
    } cases[] = {
        {"forced", 0, 2, 0, false, false, 1, 0},
        {"ordinary, no file yet", 0, 0, 0, false, false, 0, 0},
        {"ordinary, file in place", 1, 0, 0, false, true, 1, 0},
        {"ordinary, already shown", 1, 0, 0, true, true, 0, 0},
        {"through the store", 1, 0, 1, false, false, 0, 1},
        {"forced through the store", 1, 2, 1, false, false, 1, 0},
    };
    serveUpdate(8 * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Updater::destroyInstance();
        ZervaScene::resetProcessState();
        // Set after the reset, so that the row's own value is the one the page meets.
        ZervaScene::updatePromptShown = c.flagSet;
        Global::setNetworkState(c.network);
        Release release;
        release.forceUpdate = c.force;
        release.store = c.store;
        // Both counts are taken before the page runs, so events from earlier rows cannot satisfy
        // this row's waits. With finished at 1, the wait below needs a count of 2.
        const int finished = count("updater_event_downloadfinish");
        const int before = count("updater_event_checkfinish");
        announce(release);
        run(ZervaScene::create());
        ASSERT_TRUE(checkAnswered(before));
        if (c.waitForFile) {
            ASSERT_TRUE(pumpUntil([&] { return count("updater_event_downloadfinish") > finished; }));
        }
        // Rows that expect no prompt need these frames too, to give a wrong one time to appear.
        pump.frames(2);
        EXPECT_EQ(prompts(), c.onFirst) << "on the first page";
        push(ZervaScene::create());
        EXPECT_EQ(prompts(), c.onSecond) << "on the next page";
        push(RoomScene::create());
        EXPECT_EQ(prompts(), 0u) << "never on a game page";
        push(ObverseListScene::create());
        EXPECT_EQ(prompts(), 0u) << "never on a game page";
        // Three pages were pushed above the first; they are unwound before leavePage so the next
        // row starts without them.
        Director::getInstance()->popToRootScene();
        pump.frames(2);
        leavePage();
    }
}

TEST_F(UpdateFlowTest, ThePromptOnlyGoesThroughItsButtons) {
    Global::setNetworkState(0);
    Release release;
    release.forceUpdate = 2;
    release.desc = "<p>Line one</p><p>Line&nbsp;two</p>";
    startWith(release, ZervaScene::create());
    ZervaUpdateTipsDialog* dialog = prompt();
    ASSERT_NE(dialog, nullptr);
    // The paragraph tags go without leaving a break and the &nbsp; is dropped, while the plain
    // space in "Line one" stays.
    EXPECT_EQ(dialog->getNotesText()->getString(), "Line oneLinetwo");
    EXPECT_EQ(dialog->getLaterButton()->getTitleText(), "退出程序");
    EXPECT_TRUE(dialog->getUpdateButton()->isFocused()) << "the update button has the focus";

    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    const cocos2d::Vec2 corner(20, 20);
    cocos2d::InputInjector::getInstance()->touchBegan(0, corner);
    pump.frames(1);
    // The release comes a frame after the press, so the two are handled as separate steps of one
    // touch.
    cocos2d::InputInjector::getInstance()->touchEnded(0, corner);
    pump.frames(2);
    // Comparing the pointer also rules out a prompt that closed and was replaced by a new one.
    EXPECT_EQ(prompt(), dialog) << "neither the back key nor a touch outside closes it";

    click(dialog->getLaterButton());
    pump.frames(1);
    EXPECT_TRUE(Director::getInstance()->isEnded()) << "exit ends the client";
    // The same button on an ordinary prompt does send this event; on a forced one it ends the
    // client instead.
    EXPECT_EQ(count("zervaupdatetips_event_no"), 0);
}

TEST_F(UpdateFlowTest, LaterClosesAnOrdinaryPromptForTheRestOfTheRun) {
    serveUpdate(4096);
    startWith(Release{}, ZervaScene::create());
    ASSERT_TRUE(pumpUntil([&] { return prompt() != nullptr; })) << "the finished file brings the prompt";
    EXPECT_EQ(prompt()->getLaterButton()->getTitleText(), "稍后再说");
    click(prompt()->getLaterButton());
    pump.frames(2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(count("zervaupdatetips_event_no"), 1);
    // A fresh page runs the entry rules again, which is where a prompt could return.
    push(ZervaScene::create());
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

TEST_F(UpdateFlowTest, AStoreUpdatesButtonOnlyClosesThePrompt) {
    Release release;
    release.store = 1;
    release.forceUpdate = 2;
    startWith(release, ZervaScene::create());
    ASSERT_NE(prompt(), nullptr);
    click(prompt()->getUpdateButton());
    pump.frames(2);
    EXPECT_EQ(prompt(), nullptr);
    // An accepted update from the file server counts 1 here; for a store release neither this
    // event nor a request for the file may follow.
    EXPECT_EQ(count("zervaupdatetips_event_yes"), 0);
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 0);
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

TEST_F(UpdateFlowTest, AForcedUpdateAcceptedElsewhereOpensTheUpdatePageAndHandsTheFileOverWhenItIsIn) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::generatedBody(256 * 1024);
    // 256 KiB in 16 KiB pieces makes 16 pieces, so the pauses add only about 160 ms; the delay
    // before the reply is what holds the file back.
    slow.pieceSize = 16 * 1024;
    slow.pauseMs = 10;
    slow.delayMs = 2000;  // the accept and the page change come well before the file
    serveUpdate(256 * 1024);
    // Set after serveUpdate, so the slow reply is the one in force for this path.
    files.setReply("/updates/setup_1.0.1.exe", slow);
    Global::setNetworkState(0);
    Release release;
    release.forceUpdate = 2;
    startWith(release, ZervaScene::create());
    ASSERT_NE(prompt(), nullptr);
    Global::setNetworkState(1);
    click(prompt()->getUpdateButton());
    pump.frames(2);
    EXPECT_EQ(count("zervaupdatetips_event_yes"), 1);
    EXPECT_NE(dynamic_cast<CheckUpdateScene*>(runningPage()), nullptr) << "the update page takes the old page's place";
    // A pushed update page would make this 2; 1 shows that the old page was replaced.
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1);
    // The accept is kept in a static flag because the page and prompt that took the click are gone
    // when the file arrives.
    EXPECT_TRUE(ZervaScene::installWhenDownloaded);
    EXPECT_TRUE(spawned.empty());

    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); }));
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].at(0), "xdg-open");
    // The folder is passed to the opener without its trailing slash, which updateFolder carries.
    EXPECT_EQ(spawned[0].at(1) + "/", updateFolder);
}

}  // namespace
