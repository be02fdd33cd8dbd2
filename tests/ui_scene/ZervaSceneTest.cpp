/*
 * Checks what the base class of the pages does on entry, on exit and on input: waiting requests,
 * back and chat shortcuts, the background, and the update, connection and mobile network prompts.
 * Much of this state is static and outlives a page, so the fixture resets it around each test. The
 * outside world is replaced by hooks, most of which just count or record their calls. Tests drive
 * the Director through run, push, pop and replace, and pump frames so that the switch and its
 * entry work have happened before they look.
 */
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "2d/CCSpriteFrameCache.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "core/Global.h"
#include "core/MD5.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/UIImageView.h"
#include "ui/ZervaScene.h"

using namespace cocos2d;

namespace {

// Name and id together identify the pad. Button events must carry the same pair as the connect
// event in SetUp.
const char* const kPad = "scene test pad";
constexpr int kPadId = 11;

// Pages named like the client's own, so class-dependent rules apply.
#define ZERVA_TEST_PAGE(Name)                                              \
    class Name : public ZervaScene {                                       \
    public:                                                                \
        static Name* create() {                                            \
            auto* scene = new Name();                                      \
            if (scene->init()) {                                           \
                scene->autorelease();                                      \
                return scene;                                              \
            }                                                              \
            delete scene;                                                  \
            return nullptr;                                                \
        }                                                                  \
    };
// The log of events and some rules go by the class name. The three plain pages can be told apart
// in the log, while the queue page cancels a download and the update page shows no prompt on
// entry.
ZERVA_TEST_PAGE(PageA)
ZERVA_TEST_PAGE(PageB)
ZERVA_TEST_PAGE(PageC)
ZERVA_TEST_PAGE(GameQueueScene)
ZERVA_TEST_PAGE(CheckUpdateScene)

class NoChatPage : public ZervaScene {
public:
    static NoChatPage* create() {
        auto* scene = new NoChatPage();
        scene->init();
        scene->autorelease();
        return scene;
    }
    // Refuses the chat shortcut even when the page's hint bar shows the RB button.
    bool isChatShortcutEnabled() override { return false; }
};

// Stands beside the UiTest fixture of the other tests: it has its own pump, pad and log of page
// events, because the pages themselves are under test here.
class ZervaSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths come first, since the sprite frames and the pages' pictures are looked
        // up through them.
        FileUtils::getInstance()->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
        FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
        InputInjector::getInstance()->reset();
        // Waiting requests and flags such as updatePromptShown are static, so one left by an
        // earlier test would be used up by the first page entered here.
        ZervaScene::resetProcessState();
        ZervaScene::hooks() = ZervaSceneHooks();
        MyUser::setBackgroundImage("");
        Utils::setChatDisabled(false);
        Global::setGameState(0);
        FocusManager::getInstance()->start();
        Controller::triggerConnectEvent(kPad, kPadId, "scene-test-pad");
        auto* d = Director::getInstance()->getEventDispatcher();
        enterListener = EventListenerCustom::create(ZervaScene::kEnterEvent, [this](EventCustom* e) {
            // The event carries the page itself as its user data, which gives entries such as
            // "enter PageA".
            events.push_back("enter " + static_cast<ZervaScene*>(e->getUserData())->getSceneClassName());
        });
        exitListener = EventListenerCustom::create(ZervaScene::kExitEvent, [this](EventCustom* e) {
            events.push_back("exit " + static_cast<ZervaScene*>(e->getUserData())->getSceneClassName());
        });
        // Listeners with a fixed priority belong to no node and are not removed with a scene, so
        // TearDown has to take them out. Both write into this fixture.
        d->addEventListenerWithFixedPriority(enterListener, 1);
        d->addEventListenerWithFixedPriority(exitListener, 1);
    }
    void TearDown() override {
        auto* d = Director::getInstance()->getEventDispatcher();
        d->removeEventListener(enterListener);
        d->removeEventListener(exitListener);
        FocusManager::destroyInstance();
        Controller::removeAllControllers();
        InputInjector::getInstance()->reset();
        // Hooks set by a test refer to locals of its body, which are gone by now. They are emptied
        // before the pump member is destroyed, so nothing that still happens then can call them.
        ZervaScene::hooks() = ZervaSceneHooks();
        ZervaScene::resetProcessState();
        MyUser::setBackgroundImage("");
        Utils::setChatDisabled(true);
    }

    // The Director changes scenes at the start of a frame and not within the call. The pumping
    // here and in push, pop and replace makes sure the new page has entered on return.
    void run(ZervaVirtualScene* scene) {
        Director::getInstance()->runWithScene(scene);
        pump.frames(2);
    }
    void push(ZervaVirtualScene* scene) {
        Director::getInstance()->pushScene(scene);
        pump.frames(2);
    }
    void pop() {
        Director::getInstance()->popScene();
        pump.frames(2);
    }
    void replace(ZervaVirtualScene* scene) {
        Director::getInstance()->replaceScene(scene);
        pump.frames(2);
    }
    // Press and release go in together, and one frame then runs for whatever the page does in
    // answer.
    void escape() {
        InputInjector::getInstance()->keyPressed(EventKeyboard::KeyCode::KEY_ESCAPE);
        InputInjector::getInstance()->keyReleased(EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(1);
    }
    // Sends one change of one button. A combination is built from several calls, and a test has to
    // release what it pressed, because the page compares the set of held buttons.
    void pad(int key, bool pressed) {
        Controller::triggerButtonEvent(kPad, kPadId, key, pressed, "scene-test-pad");
        pump.frames(1);
    }

    cocos2d::testing::FramePump pump;
    EventListenerCustom* enterListener = nullptr;
    EventListenerCustom* exitListener = nullptr;
    std::vector<std::string> events;
};

TEST_F(ZervaSceneTest, PushPopReplaceAnnounceEntryAndExitAndPauseTheCoveredPage) {
    int backA = 0, backB = 0;
    auto* a = PageA::create();
    a->setBackEnabled(true);
    a->setBackCallback([&] { ++backA; });
    run(a);
    auto* b = PageB::create();
    b->setBackEnabled(true);
    b->setBackCallback([&] { ++backB; });
    push(b);
    escape();
    // Both pages have a back callback and the switch on, so one Escape shows which of them
    // listens.
    EXPECT_EQ(backA, 0) << "the covered page's listeners are paused";
    EXPECT_EQ(backB, 1);

    // A request set before the pop is consumed by the page that enters next.
    std::vector<std::string> shown;
    // The hook receives the page that consumes the request, here PageA as it comes back.
    ZervaScene::hooks().showShareDialog = [&](Node* scene, const ZervaShareRequest& r) {
        shown.push_back("share " + r.title + " on " + static_cast<ZervaScene*>(scene)->getSceneClassName());
    };
    ZervaScene::hooks().showChatDialog = [&](Node*) { shown.push_back("chat"); };
    ZervaScene::pendingShareParams = {"t", "c", "p", "u"};
    ZervaScene::pendingShare = true;
    ZervaScene::pendingChatDialog = true;
    pop();
    // The share request is handled before the chat request, and both flags are cleared in the same
    // entry.
    EXPECT_EQ(shown, (std::vector<std::string>{"share t on PageA", "chat"}));
    EXPECT_FALSE(ZervaScene::pendingShare);
    EXPECT_FALSE(ZervaScene::pendingChatDialog);

    escape();
    EXPECT_EQ(backA, 1) << "uncovered again, the page reacts";
    replace(PageC::create());
    EXPECT_EQ(shown.size(), 2u) << "a consumed request does not come back";
    // A covered page gets a full exit and later a new entry, and the exit comes before the other
    // page's entry. The push adds two lines, and so do the pop and the replace; PageA, being
    // replaced, does not enter again.
    EXPECT_EQ(events, (std::vector<std::string>{"enter PageA", "exit PageA", "enter PageB", "exit PageB",
                                                "enter PageA", "exit PageA", "enter PageC"}));
}

TEST_F(ZervaSceneTest, VideoRequestsPlayOnlyKnownKindsAndVipRequestsClearTheirArgument) {
    std::vector<std::string> played;
    ZervaScene::hooks().playVideo = [&](const ZervaVideoRequest& r) { played.push_back(r.type); };
    std::vector<bool> vip;
    ZervaScene::hooks().showBuyVipDialog = [&](Node*, int from, bool svip) {
        EXPECT_EQ(from, 0);
        vip.push_back(svip);
    };
    run(PageA::create());
    for (const char* type : {"fight", "compete", "video", "Video", ""}) {
        // A fresh PageB enters for each kind and uses the request up. The flag must also fall for
        // an unknown kind, or the request would wait for the next page.
        ZervaScene::pendingVideo = true;
        ZervaScene::pendingVideoRequest.type = type;
        push(PageB::create());
        EXPECT_FALSE(ZervaScene::pendingVideo) << type;
        pop();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"fight", "compete", "video"})) << "exact, case-sensitive kinds";

    ZervaScene::pendingBuyVipDialog = true;
    ZervaScene::pendingBuyVipSvip = true;
    push(PageB::create());
    // The dialog gets the flag as it was set, and the flag is then cleared so that a later request
    // does not inherit it.
    EXPECT_EQ(vip, std::vector<bool>{true});
    EXPECT_FALSE(ZervaScene::pendingBuyVipSvip);
}

TEST_F(ZervaSceneTest, BackKeysTakeTheFirstArgumentAndStopAtTheFirstNonGamepadKey) {
    struct Case {
        std::vector<int> args;
        std::set<int> expected;
    };
    const Case cases[] = {
        {{1004, 1007, 0}, {1004, 1007}},
        {{1004, 999, 1007}, {1004}},
        {{5, 1007, 0}, {5, 1007}},
        {{1005, 0}, {1005}},
    };
    auto* page = PageA::create();
    for (const auto& c : cases) {
        // The first key is taken as it is, even 5, which is no gamepad key. The following ones are
        // taken until one is 0 or not a gamepad key: with 1004, 999, 1007 the 999 ends the list
        // and 1007 is never reached.
        page->setBackKeys(c.args[0], c.args[1], c.args.size() > 2 ? c.args[2] : 0, 0);
        EXPECT_EQ(page->getBackKeys(), c.expected) << "first " << c.args[0];
    }
}

TEST_F(ZervaSceneTest, BackReflexNeedsTheExactCombinationAndTheSwitch) {
    int backs = 0;
    auto* page = PageA::create();
    page->setBackCallback([&] { ++backs; });
    run(page);
    // With a callback but without the switch, neither Escape nor the pad may go back.
    escape();
    pad(1005, true);
    pad(1005, false);
    EXPECT_EQ(backs, 0) << "back reflex not enabled";

    page->setBackEnabled(true);
    pad(1005, true);
    pad(1005, false);
    EXPECT_EQ(backs, 1);
    // A is still down when B is pressed, so the held set is 1004 and 1005 and not the 1005 alone
    // that went back before.
    pad(1004, true);
    pad(1005, true);
    pad(1005, false);
    pad(1004, false);
    EXPECT_EQ(backs, 1) << "B together with A is not the back combination";
    escape();
    EXPECT_EQ(backs, 2) << "Escape ignores the back keys";

    // Back is still enabled here; a page without a callback just has nothing to call.
    page->setBackCallback(nullptr);
    escape();
    EXPECT_EQ(backs, 2);
}

TEST_F(ZervaSceneTest, AKeyLetGoUnderADialogOrOnAnotherPageLeavesBackWorking) {
    int backs = 0;
    auto* page = PageA::create();
    page->setBackCallback([&] { ++backs; });
    page->setBackEnabled(true);
    run(page);

    // The D-pad held on the page and let go under a waiting dialog, which
    // hears the release instead of the page.
    pad(Controller::BUTTON_DPAD_DOWN, true);
    // Atomic because the waiting task reads it while the test writes it.
    std::atomic<bool> answered{false};
    // The reference keeps the dialog alive after it leaves its parent, so getParent can still be
    // asked in the wait below.
    RefPtr<DialogWaiting> waiting(DialogWaiting::create(nullptr));
    ASSERT_TRUE(waiting);
    waiting->setTask([&] {
        // The deadline ends the task even if the answer never comes, so a failing test does not
        // spin forever.
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        while (!answered && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    });
    waiting->show();
    pump.frames(1);
    pad(Controller::BUTTON_DPAD_DOWN, false);
    answered = true;
    // Waits for the dialog to be gone and also for the task to have ended, since the task refers
    // to the local flag above.
    ASSERT_TRUE(pump.runUntil([&] { return !waiting->getParent() && DialogWaiting::workingCount() == 0; }));
    // Had the page kept the D-pad as held, B would count as a combination of two buttons and not
    // go back.
    pad(1005, true);
    pad(1005, false);
    EXPECT_EQ(backs, 1) << "B alone goes back again";

    // A held while another page covered this one, let go there.
    pad(Controller::BUTTON_A, true);
    // The same with a covering page: PageB hears the release of A, and PageA must not find A still
    // held when it returns.
    push(PageB::create());
    pad(Controller::BUTTON_A, false);
    pop();
    pad(1005, true);
    pad(1005, false);
    EXPECT_EQ(backs, 2);
}

TEST_F(ZervaSceneTest, RbOpensChatOnlyWhereTheHintBarShowsIt) {
    int chats = 0;
    ZervaScene::hooks().showChatDialog = [&](Node* parent) {
        EXPECT_EQ(parent, nullptr);
        ++chats;
    };
    auto* page = PageA::create();
    run(page);
    pad(1016, true);
    pad(1016, false);
    EXPECT_EQ(chats, 0) << "no hint bar";

    auto* holder = Node::create();
    // The bar sits one level down, inside a holder, so the page has to look through its
    // descendants and not just its direct children.
    auto* bar = JoystickTipsWidget::create();
    bar->addTip(1005);
    holder->addChild(bar);
    page->addChild(holder);
    pad(1016, true);
    pad(1016, false);
    EXPECT_EQ(chats, 0) << "the hint bar does not show RB";
    // Added to a bar that is already on the page: the hint is looked up at the time of the press.
    // The fixture has switched chat on, without which the bar would not take this hint.
    bar->addTip(1016);
    pad(1016, true);
    pad(1016, false);
    EXPECT_EQ(chats, 1);

    auto* game = NoChatPage::create();
    auto* gameBar = JoystickTipsWidget::create();
    gameBar->addTip(1016);
    game->addChild(gameBar);
    push(game);
    pad(1016, true);
    pad(1016, false);
    EXPECT_EQ(chats, 1) << "the page refuses the shortcut";
}

TEST_F(ZervaSceneTest, CustomBackgroundBringsTheLogoAndIsLoadedOncePerChange) {
    auto* a = PageA::create();
    run(a);
    EXPECT_EQ(a->getLogo(), nullptr);
    EXPECT_EQ(a->getBackgroundPath(), ZervaScene::kDefaultBackground);

    MyUser::setBackgroundImage("image/custom_background.png");
    pump.frames(1);
    ASSERT_NE(a->getLogo(), nullptr);
    EXPECT_TRUE(a->getLogo()->isVisible());
    EXPECT_EQ(a->getBackgroundPath(), "image/custom_background.png");
    // Taken after the custom picture is in place. The two returns that follow may not raise it, as
    // the path has not changed.
    const int loads = a->getBackgroundLoadCount();

    push(PageB::create());
    pop();
    push(PageB::create());
    pop();
    EXPECT_EQ(a->getBackgroundLoadCount(), loads) << "unchanged picture is not reloaded on entry";

    MyUser::setBackgroundImage("");
    pump.frames(1);
    EXPECT_EQ(a->getBackgroundPath(), ZervaScene::kDefaultBackground);
    // The logo is still there after the return to the default background; it is hidden and not
    // removed.
    EXPECT_FALSE(a->getLogo()->isVisible());

    auto* bare = PageB::create();
    // Hidden before the page enters. The change of picture below then reaches a running page that
    // must leave its path alone.
    bare->setBackgroundVisible(false);
    push(bare);
    MyUser::setBackgroundImage("image/other.png");
    pump.frames(1);
    EXPECT_FALSE(bare->getBackground()->isVisible());
    EXPECT_EQ(bare->getBackgroundPath(), ZervaScene::kDefaultBackground) << "a hidden background is not refreshed";
}

// Adds a real installer file on disk and hooks that report a newer, forced version. The installer
// check goes through the page class's own isInstallerVerified, while showing the prompt and
// running the installer are only counted.
class ZervaSceneUpdateTest : public ZervaSceneTest {
protected:
    void SetUp() override {
        ZervaSceneTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("zerva-scene-update-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        installer = (folder / "setup.exe").string();
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before anything reads the file.
        std::ofstream(installer, std::ios::binary) << "complete installer bytes";
        digest = MD5::hexDigest("complete installer bytes");
        // The base SetUp has just replaced the hooks, so these can be filled in only after it.
        auto& h = ZervaScene::hooks();
        h.updateChecked = [] { return true; };
        h.hasNewerVersion = [] { return true; };
        h.updateForced = [this] { return forced; };
        h.updateStoreValue = [] { return 0; };
        h.installerPath = [this] { return installer; };
        // Reads the announced digest at the time of the call, so a test can change it between two
        // steps.
        h.installerVerified = [this] { return ZervaScene::isInstallerVerified(installer, announced); };
        h.fetchUpdateInfo = [](std::string& text) {
            text = "new version";
            return true;
        };
        h.showUpdateDialog = [this](Node*, const std::string&) { ++prompts; };
        h.runInstaller = [this](const std::string&) { ++installs; };
    }
    void TearDown() override {
        ZervaSceneTest::TearDown();
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Sends the event that stands for a yes in the update dialog, so the tests need no real
    // dialog.
    void accept() {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("zervaupdatetips_event_yes");
    }

    std::filesystem::path folder;
    std::string installer, digest, announced;
    bool forced = true;
    int prompts = 0, installs = 0;
};

TEST_F(ZervaSceneUpdateTest, PromptOnEntryShowsOncePerProcessButAForcedCheckResultShowsItAgain) {
    run(PageA::create());
    EXPECT_EQ(prompts, 1);
    push(PageB::create());
    pop();
    EXPECT_EQ(prompts, 1);
    // A finished check asks again although the prompt was already shown in this process; the
    // forced version is what this fixture sets by default.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("updater_event_checkfinish");
    EXPECT_EQ(prompts, 2) << "only the running page listens";
}

TEST_F(ZervaSceneUpdateTest, CheckFinishOnTheUpdateScreenCountsAsShown) {
    forced = false;
    run(CheckUpdateScene::create());
    EXPECT_EQ(prompts, 0);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("updater_event_checkfinish");
    // The update screen shows no prompt itself but marks it as shown, so PageA, entered next,
    // stays quiet too.
    EXPECT_TRUE(ZervaScene::updatePromptShown);
    replace(PageA::create());
    EXPECT_EQ(prompts, 0);
}

TEST_F(ZervaSceneUpdateTest, InstallerRunsOnlyWhenCompleteAndItsDigestMatches) {
    forced = false;
    // Keeps the prompt out of the page's entry, so that the yes sent below is the only step that
    // can start the installer.
    ZervaScene::updatePromptShown = true;
    run(PageA::create());
    announced = "00000000000000000000000000000000";
    accept();
    EXPECT_EQ(installs, 0) << "a file with another digest never runs";
    // The yes is remembered even though the file was refused. The finished download then starts
    // the installer without asking again.
    EXPECT_TRUE(ZervaScene::installWhenDownloaded);

    forced = true;
    announced = digest;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("updater_event_downloadfinish");
    EXPECT_EQ(installs, 1) << "accepted earlier, runs once the verified file is there";

    // Upper-case digests from the server still match; a truncated file does not.
    EXPECT_TRUE(ZervaScene::isInstallerVerified(installer, [&] {
        std::string upper = digest;
        // The cast matters because toupper is undefined for a negative char.
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }()));
    // Truncating leaves the first word of the installer. The file still exists, so it is the
    // digest that must tell it from a complete one.
    std::ofstream(installer, std::ios::binary | std::ios::trunc) << "complete";
    EXPECT_FALSE(ZervaScene::isInstallerVerified(installer, digest));
    EXPECT_FALSE(ZervaScene::isInstallerVerified(installer, ""));
    EXPECT_FALSE(ZervaScene::isInstallerVerified((folder / "missing").string(), digest));
}

TEST_F(ZervaSceneUpdateTest, GamePagesCancelTheDownloadInsteadOfPrompting) {
    bool downloading = true;
    int cancels = 0;
    ZervaScene::hooks().updateDownloading = [&] { return downloading; };
    ZervaScene::hooks().cancelUpdateDownload = [&] { ++cancels; };
    run(GameQueueScene::create());
    // The queue page sees a download under way and cancels it once on entry. No prompt follows,
    // even though the version is a forced one.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(prompts, 0);
}

TEST_F(ZervaSceneTest, ConnectPromptIsKeptWhileAGameRunsAndDroppedWithoutAnAssignment) {
    int prompts = 0;
    bool assigned = true;
    ZervaScene::hooks().showConnectPrompt = [&](Node*) {
        ++prompts;
        // The hook's result tells the page whether there is still an assignment; false makes it
        // drop the request.
        return assigned;
    };
    ZervaScene::connectPromptOpen = true;
    // A nonzero game state holds the prompt back but leaves the request standing for a later
    // entry.
    Global::setGameState(2);
    run(PageA::create());
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(ZervaScene::connectPromptOpen);
    Global::setGameState(0);
    push(PageB::create());
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(ZervaScene::connectPromptOpen);
    // The next entry, PageA coming back, asks once more, is told that there is no assignment and
    // clears the request.
    assigned = false;
    pop();
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(ZervaScene::connectPromptOpen);
}

TEST_F(ZervaSceneTest, AMobileTipWhosePageGoesUnansweredIsForgottenAndShowsAgain) {
    auto* below = PageA::create();
    run(below);
    // State 1 is the Wi-Fi connection and 3 the mobile one. Starting from 1 makes the later 3 a
    // real change.
    Global::setNetworkState(1);
    push(PageB::create());
    Global::setShow4GTips(true);
    Global::setNetworkState(3);
    pump.frames(2);
    ASSERT_TRUE(ZervaScene::mobileTipShowing);
    ASSERT_NE(ZervaScene::mobileTipDialog, nullptr);
    EXPECT_NE(ZervaScene::mobileTipDialog->getParent(), static_cast<Node*>(below)) << "over the page on top";

    // The page goes with its tip still up, unanswered.
    pop();
    pump.frames(2);
    // The pointer is static while the dialog belonged to the page that went, so it has to be
    // cleared with that page; otherwise the next network change would use a freed dialog.
    EXPECT_EQ(ZervaScene::mobileTipDialog, nullptr);
    EXPECT_FALSE(ZervaScene::mobileTipShowing);
    // The next changes reach no freed tip, and the page now shown warns again.
    Global::setNetworkState(1);
    pump.frames(2);
    Global::setNetworkState(3);
    pump.frames(2);
    ASSERT_TRUE(ZervaScene::mobileTipShowing);
    ASSERT_NE(ZervaScene::mobileTipDialog, nullptr);
    EXPECT_EQ(ZervaScene::mobileTipDialog->getParent(), static_cast<Node*>(below));
    Global::setNetworkState(1);
    // Closing takes some frames, and the pointer is null once the dialog is gone.
    pump.frames(10);
    EXPECT_EQ(ZervaScene::mobileTipDialog, nullptr) << "a Wi-Fi connection closes it";
}

TEST_F(ZervaSceneTest, MobileNetworkTipShowsOnceAndNotAgainAfterItWasDismissed) {
    auto* page = PageA::create();
    run(page);
    Global::setShow4GTips(true);
    Global::setNetworkState(3);
    pump.frames(2);
    ASSERT_TRUE(ZervaScene::mobileTipShowing);
    ASSERT_NE(ZervaScene::mobileTipDialog, nullptr);
    // Here the tip is closed by the connection and not lost with its page. That counts as
    // dismissed and turns the switch off, so the next 3 shows nothing.
    Global::setNetworkState(1);
    pump.frames(10);
    EXPECT_EQ(ZervaScene::mobileTipDialog, nullptr);
    EXPECT_FALSE(ZervaScene::mobileTipShowing);
    Global::setNetworkState(3);
    pump.frames(2);
    EXPECT_FALSE(ZervaScene::mobileTipShowing) << "dismissed once, the switch is off";
    // Puts the switch back on and the network back to Wi-Fi, so the test does not end with the tip
    // switched off and a mobile connection set.
    Global::setShow4GTips(true);
    Global::setNetworkState(1);
    pump.frames(10);
}

} // namespace
