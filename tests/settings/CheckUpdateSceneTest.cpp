// The update page as the user meets it: waiting, up to date, a new version,
// a forced one, the update button on each kind of network, its own check and
// the repeats of failed checks on the fake clock.
#include "UpdateTestSupport.h"

#include <iterator>

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "settings/CheckUpdateInfoDialog.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/CheckUpdateScene.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/ProcessWidget.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace update_test;
using cocos2d::Controller;
using cocos2d::Director;

// Opens the update page in the states a version check can lead to and reads back its texts,
// buttons, focus and dialogs. The server's answer is set first, then a page runs and the check
// goes out; most waits hang on the updater's checkfinish event. The updater is one shared
// instance, so a page pushed after a finished check shows the known result at once and, for an
// ordinary update, then sends a check of its own. Counts of checks, file requests and hand-overs
// tell what happened behind the widgets.
const char* const kPad = "update page pad";
// Connecting, pressing and releasing all carry this id and the name above, so that the events
// belong to one pad.
constexpr int kPadId = 17;

// Both corners go through the node's full transform, so its anchor point and its parents' scale
// and position are counted in. The result is the drawn box only while the node is not rotated,
// since two corners say nothing of the other two.
cocos2d::Rect worldRect(cocos2d::Node* node) {
    const cocos2d::Vec2 low = node->convertToWorldSpace(cocos2d::Vec2::ZERO);
    const cocos2d::Vec2 high = node->convertToWorldSpace(cocos2d::Vec2(node->getContentSize()));
    return cocos2d::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

class CheckUpdateSceneTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        Controller::triggerConnectEvent(kPad, kPadId, "update-page-pad");
    }
    // The pad goes before the base teardown, the reverse of SetUp, so it does not stay connected
    // into the next test.
    void TearDown() override {
        Controller::removeAllControllers();
        UpdateFixture::TearDown();
    }
    // One whole stroke: a frame runs between press and release so that the press is handled by
    // itself, and two more let a closed dialog or a popped page be gone before the caller looks.
    void padB() {
        Controller::triggerButtonEvent(kPad, kPadId, 1005, true, "update-page-pad");
        pump.frames(1);
        Controller::triggerButtonEvent(kPad, kPadId, 1005, false, "update-page-pad");
        pump.frames(2);
    }
    // A plain first page that checked, and the update page pushed over it.
    CheckUpdateScene* openAfterCheck(const Release& release) {
        // Nothing here calls check(): running the first page sets it off, so the answer has to be
        // in place before that.
        announce(release);
        run(ZervaScene::create());
        // The argument is the number of checks finished so far; the call waits for one more.
        EXPECT_TRUE(checkAnswered(0));
        pump.frames(2);
        auto* page = CheckUpdateScene::create();
        // Pushed, not run in place of the first page, so that going back has a page to return to.
        Director::getInstance()->pushScene(page);
        pump.frames(2);
        return page;
    }
    // Counts the widgets that tell a check's result. The running version's text is left out
    // because it shows while waiting too, and isVisible() reads a node's own flag, not its
    // parents'.
    size_t visibleOf(CheckUpdateScene* page) {
        size_t shownWidgets = 0;
        for (auto* widget : std::initializer_list<cocos2d::Node*>{page->getNewVersionText(), page->getNoNewVersionText(),
                                                                  page->getUpdateButton(), page->getVersionInfoButton()}) {
            shownWidgets += widget->isVisible() ? 1 : 0;
        }
        return shownWidgets;
    }
};

TEST_F(CheckUpdateSceneTest, TheFirstEntryWaitsForTheCheckThenShowsTheResult) {
    // State 0 is "not connected" to the update button, as its own test shows, yet the check is
    // still sent and answered. No file transfer mixes into the test this way.
    Global::setNetworkState(0);
    Release same;
    // The server offers the very version that runs, so the check ends with nothing new; a plain
    // Release{} stands for 1.0.1 instead.
    same.ver = kRunningVersion;
    // The delay keeps the check open while the waiting page is looked at; an immediate answer
    // could put the result there first.
    api.answer("Anony", "client_ver",
               webapitest::WebApiReply::json(answerFor(same, updateUrl(), digestOf(4096))).delayed(300));
    auto* page = CheckUpdateScene::create();
    run(page);
    EXPECT_EQ(page->getRunningVersionText()->getString(), "当前版本：1.0.0(100)");
    EXPECT_EQ(visibleOf(page), 0u) << "waiting: the running version only";
    ASSERT_TRUE(checkAnswered(0));
    pump.frames(2);
    EXPECT_TRUE(page->getNoNewVersionText()->isVisible());
    EXPECT_FALSE(page->getUpdateButton()->isVisible());
    // With the update button hidden the focus falls to the release notes, so the keys and the pad
    // still have something to act on.
    EXPECT_TRUE(page->getVersionInfoButton()->isFocused());
    EXPECT_EQ(page->getInfoDialog()->getNotesText()->getString(), "The running client");
    EXPECT_EQ(shown<ZervaUpdateTipsDialog>().size(), 0u);

    click(page->getVersionInfoButton());
    ASSERT_EQ(shown<CheckUpdateInfoDialog>().size(), 1u);
    padB();
    EXPECT_EQ(shown<CheckUpdateInfoDialog>().size(), 0u) << "B closes the notes";
}

TEST_F(CheckUpdateSceneTest, ANewVersionPutsTheFocusOnUpdateAndTheOwnCheckNamingItChangesNothing) {
    Global::setNetworkState(0);
    CheckUpdateScene* page = openAfterCheck(Release{});
    EXPECT_EQ(page->getNewVersionText()->getString(), "发现新版本：1.0.1");
    EXPECT_TRUE(page->getUpdateButton()->isVisible());
    EXPECT_TRUE(page->getUpdateButton()->isFocused());
    EXPECT_EQ(page->getInfoDialog()->getNotesText()->getString(), "Faster start");
    // The first check belongs to the page underneath, the second to the update page itself.
    ASSERT_TRUE(pumpUntil([&] { return checksSent() == 2; })) << "the page's own check";
    // Ten frames more give an unwanted third check time to show up in the count below.
    pump.frames(10);
    EXPECT_TRUE(Updater::getInstance()->hasNewVersion()) << "the same version keeps what the updater knows";
    EXPECT_EQ(checksSent(), 2u);

    padB();
    EXPECT_NE(runningPage(), page) << "an ordinary update lets the user go back";
}

// The middle of the page as its layout has it, centred across the window:
// the verdict at 465, 立即更新 at 370 and the release-notes button at 260,
// each standing clear of the next, so that neither is drawn over the other
// and a touch on the one's edge is not the other's.
TEST_F(CheckUpdateSceneTest, TheVerdictTheUpdateButtonAndTheReleaseNotesButtonStandApart) {
    Global::setNetworkState(0);
    CheckUpdateScene* page = openAfterCheck(Release{});
    ASSERT_TRUE(page->getUpdateButton()->isVisible());
    ASSERT_TRUE(page->getVersionInfoButton()->isVisible());
    // Taken from the visible size rather than written as a number, so the test holds for whatever
    // width the window shows.
    const float centreX = Director::getInstance()->getVisibleSize().width / 2;
    const struct {
        const char* name;
        cocos2d::Node* widget;
        float y;
    } column[] = {
        {"the verdict", page->getNewVersionText(), 465},
        {"立即更新", page->getUpdateButton(), 370},
        {"版本说明", page->getVersionInfoButton(), 260},
    };
    for (size_t i = 0; i < std::size(column); ++i) {
        SCOPED_TRACE(column[i].name);
        const cocos2d::Rect box = worldRect(column[i].widget);
        EXPECT_FLOAT_EQ(box.getMidX(), centreX);
        EXPECT_FLOAT_EQ(box.getMidY(), column[i].y);
        if (i == 0) continue;
        const cocos2d::Rect above = worldRect(column[i - 1].widget);
        // The column runs downwards while y grows upwards, so each box's top must lie under the
        // bottom of the one before. The verdict and the update button have 465 - 370 = 95 between
        // their centres, so half of both heights together must stay below 95; for the next pair
        // the room is 370 - 260 = 110.
        EXPECT_LT(box.getMaxY(), above.getMinY()) << "it touches " << column[i - 1].name;
    }
    // The button's title stands inside its face.
    auto* pill = page->getVersionInfoButton();
    EXPECT_LE(pill->getTitleRenderer()->getContentSize().height, pill->getContentSize().height);
}

TEST_F(CheckUpdateSceneTest, AnOwnCheckNamingAnotherVersionResetsTheUpdaterAndChecksAgain) {
    Global::setNetworkState(0);
    announce(Release{});
    run(ZervaScene::create());
    ASSERT_TRUE(checkAnswered(0));
    Release newer;
    newer.ver = 102;
    newer.name = "1.0.2";
    // Changed only after the first check is answered: the updater already holds 1.0.1 when the
    // page's own check hears of 1.0.2. Announced earlier, both would name the same version and
    // nothing would be reset.
    announce(newer);
    auto* page = CheckUpdateScene::create();
    Director::getInstance()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return checksSent() == 3; })) << "the page's check, then the updater's again";
    // The text follows the updater, which learns of 1.0.2 from the third check, so it is waited
    // for separately from the count.
    ASSERT_TRUE(pumpUntil([&] { return page->getNewVersionText()->getString() == "发现新版本：1.0.2"; }));
}

TEST_F(CheckUpdateSceneTest, AForcedUpdateShowsThePromptAndTheProgressAndTheBackKeyIsInert) {
    Global::setNetworkState(0);
    Release forced;
    // This value alone makes the page put up the prompt and the progress by itself, without a
    // click on the button.
    forced.forceUpdate = 2;
    CheckUpdateScene* page = openAfterCheck(forced);
    EXPECT_EQ(shown<ZervaUpdateTipsDialog>().size(), 1u);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    pump.frames(5);
    EXPECT_EQ(checksSent(), 1u) << "no own check with a forced update";
    // Pressed twice because two dialogs stand over the page: a first B that closed one would let
    // the second reach what lies beneath.
    padB();
    padB();
    EXPECT_EQ(runningPage(), page);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u) << "nor does B close the progress";

    // The prompt's accept (the progress stands over the prompt, so it comes
    // from elsewhere here) shows no second progress and waits for the file.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("zervaupdatetips_event_yes");
    pump.frames(2);
    EXPECT_EQ(runningPage(), page);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    // No file can be in at state 0, so the acceptance is kept in this static flag instead of
    // handing anything over now.
    EXPECT_TRUE(ZervaScene::installWhenDownloaded);
}

TEST_F(CheckUpdateSceneTest, TheUpdateButtonActsByNetwork) {
    Global::setNetworkState(0);
    CheckUpdateScene* page = openAfterCheck(Release{});

    click(page->getUpdateButton());
    EXPECT_EQ(toasts(), std::vector<std::string>{"网络未连接，请检查网络后重试"});
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 0);

    Global::setShow4GTips(false);  // the base scene's own warning is another page's business
    // State 3 counts as a mobile network: the same button now asks before it spends data.
    Global::setNetworkState(3);
    click(page->getUpdateButton());
    auto asks = shown<DialogMessage>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(asks[0]), "当前为移动网络，下载更新会消耗流量，是否继续？");
    // Here button 1 is cancel and button 0 goes on. The order belongs to each question; the reset
    // question of the advanced settings has cancel at 0.
    EXPECT_TRUE(asks[0]->getButton(1)->isFocused()) << "cancel has the focus";
    click(asks[0]->getButton(1));
    EXPECT_EQ(shown<DialogMessage>().size(), 0u);
    // A transfer started in spite of the cancel would need some frames to reach the server, so
    // they run before the hits are read.
    pump.frames(5);
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 0) << "cancel starts nothing";

    // A cancel is not remembered, so the second click asks again.
    click(page->getUpdateButton());
    asks = shown<DialogMessage>();
    ASSERT_EQ(asks.size(), 1u);
    click(asks[0]->getButton(0));
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->isEnded(); }))
        << "the progress hands an ordinary update over when it is in";
    // One entry means the installer was started once, although the download began from a dialog
    // and ended in the progress.
    ASSERT_EQ(spawned.size(), 1u);
}

TEST_F(CheckUpdateSceneTest, AFinishedFileOnAFixedNetworkIsHandedOverAtOnce) {
    CheckUpdateScene* page = openAfterCheck(Release{});
    // Nothing has been clicked yet: on the network state the fixture leaves in place, the updater
    // fetches the file by itself once the check names a new version.
    ASSERT_TRUE(pumpUntil([&] { return Updater::getInstance()->isDownloadFinished(); }));
    click(page->getUpdateButton());
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 0u);
    EXPECT_EQ(spawned.size(), 1u);
    // The hand-over is recorded during the click, while the director's end is looked for a frame
    // later.
    pump.frames(1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(CheckUpdateSceneTest, AStoreUpdatesButtonDoesNothingAndAnUnverifiableUpdateHasNone) {
    // A connected state, so that the button's silence comes from the store release and not from a
    // missing network.
    Global::setNetworkState(1);
    Release store;
    store.store = 1;
    CheckUpdateScene* page = openAfterCheck(store);
    click(page->getUpdateButton());
    pump.frames(5);
    EXPECT_EQ(shown<CheckUpdateProgressDialog>().size(), 0u);
    EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 0);

    // Releases the updater would refuse: without a digest, or with one but
    // at an address in the clear. The page offers no button and says why.
    Release unverifiable;
    unverifiable.emptyDigest = true;
    Release inTheClear;
    inTheClear.url = "http://127.0.0.1:" + std::to_string(files.port()) + "/updates/setup_1.0.1.exe";
    // The releases are held by reference, so both have to be declared before this table and
    // outlive it.
    const struct {
        const char* what;
        const Release& release;
        const char* says;
    } refused[] = {
        {"no digest", unverifiable, "该更新缺少校验信息，无法安全下载，请稍后再试"},
        {"an address in the clear", inTheClear, "该更新的下载地址不安全，无法下载，请稍后再试"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        Director::getInstance()->popToRootScene();
        pump.frames(2);
        watchEvents();  // the page took every listener of the updater's events with it
        // The updater still knows the release of the round before. Destroyed, it starts from
        // nothing at the next getInstance(), and the new answer decides alone.
        Updater::destroyInstance();
        announce(c.release);
        // Earlier rounds have already counted events, so the wait is measured from the present
        // count instead of from 0.
        const int before = count("updater_event_checkfinish");
        // The root page has been running since the start, so the check is asked for by hand here.
        Updater::getInstance()->check();
        ASSERT_TRUE(checkAnswered(before));
        auto* again = CheckUpdateScene::create();
        Director::getInstance()->pushScene(again);
        pump.frames(3);
        EXPECT_TRUE(again->getNewVersionText()->isVisible());
        EXPECT_FALSE(again->getUpdateButton()->isVisible()) << "an update the updater refuses is not offered";
        EXPECT_TRUE(again->getUnverifiableText()->isVisible());
        EXPECT_EQ(again->getUnverifiableText()->getString(), c.says);
        EXPECT_TRUE(again->getVersionInfoButton()->isFocused());
        EXPECT_EQ(files.hits("/updates/setup_1.0.1.exe"), 0);
    }
}

TEST_F(CheckUpdateSceneTest, FailedChecksAreRepeatedLaterAndLaterOneAtATime) {
    api.answer("Anony", "client_ver", webapitest::WebApiReply::failure(5, "busy"));
    auto* page = CheckUpdateScene::create();
    run(page);
    // A failed check sends the finish event too, so this count covers failures as well as answers.
    ASSERT_TRUE(pump.settleUntil([&] { return count("updater_event_checkfinish") == 1; }));
    pump.frames(2);
    EXPECT_EQ(checksSent(), 1u);
    // Repeats after 2, 4, 8, ... seconds on the fake clock, up to a minute.
    const float waits[] = {2, 4, 8, 16, 32, 60, 60};
    size_t sent = 1;
    for (float wait : waits) {
        SCOPED_TRACE(wait);
        // Each wait is closed in from both sides. For the first, 2 - 0.2 = 1.8 seconds must send
        // nothing, and 0.3 more makes 2.1, just past its time. After 32 the doubling would give
        // 64, which the limit holds at 60.
        pump.advance(wait - 0.2);
        EXPECT_EQ(checksSent(), sent) << "not before its time";
        pump.advance(0.3);
        ++sent;
        // The failure has to be in before the clock moves on, because the next wait starts from
        // it.
        ASSERT_TRUE(pump.settleUntil([&] { return count("updater_event_checkfinish") == static_cast<int>(sent); }));
        pump.frames(1);
        EXPECT_EQ(checksSent(), sent);
    }
    announce(Release{});
    // The wait in force is still the full 60 seconds, so half a second more brings on the one
    // repeat that meets the good answer.
    pump.advance(60.5);
    ASSERT_TRUE(pump.settleUntil([&] { return page->getNewVersionText()->isVisible(); }));
    EXPECT_FLOAT_EQ(page->getRetryDelay(), CheckUpdateScene::kFirstRetrySeconds) << "a success starts the wait afresh";
}

}  // namespace
