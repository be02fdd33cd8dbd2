/*
 * Exercises the desktop side of System through replaceable parts: a spawner that records command
 * lines, a network probe, and makers for the stream outputs. Later tests run a headless view,
 * where a pumped frame stands in for the main loop and key events are dispatched by hand. Much of
 * the state is static and outlives a test, so hooks are set back at the end and the fixtures clear
 * the stored profile.
 */
#include "TempHome.h"

#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "platform/System.h"
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "ui/DialogMessage.h"

#include "2d/CCScene.h"
#include "base/CCScheduler.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "platform/CCGLView.h"
#include "testing/FramePump.h"
#include "ui/UIButton.h"

#include <gtest/gtest.h>

#include <fstream>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(OpenUrl, OnlyHttpAndHttpsAddressesReachTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> started;
    // The recorder holds a reference to a local vector, so it has to be unset before the test
    // returns. Returning true plays a successful start.
    System::setSpawner([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://zerva.example/page?a=1&b=2", true},
        {"HTTP://zerva.example/", true},
        {"http://x.example/$(touch${IFS}/tmp/owned);`id`", true}, // harmless: never reaches a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https://a.example/ two", false},
        {"https://a.example/\nsecond", false},
        {"", false},
        {"ftp://a.example/", false},
    };
    for (const auto& c : cases) {
        started.clear();
        // The return value and the recorded start are checked together: a refused address must
        // give false and also start nothing. The upper-case scheme is accepted, and the address is
        // passed on unchanged.
        EXPECT_EQ(System::openUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(started.size(), 1u) << c.url;
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(started.empty()) << c.url;
        }
    }
    System::setSpawner(nullptr);
}

TEST(RevealFile, OnlyAnExistingFileShowsItsFolderAndTheFileItselfIsNeverOpened) {
    std::vector<std::vector<std::string>> started;
    System::setSpawner([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    const auto folder = TempHome::makeFolder("reveal");
    const std::string file = (folder / "zervaclient2-setup.exe").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is looked up.
    std::ofstream(file) << "update";
    const struct {
        std::string path;
        bool shown;
    } cases[] = {
        {file, true},
        {(folder / "missing.exe").string(), false},
        {folder.string(), false},  // a folder is no file to show
        {"zervaclient2-setup.exe", false},  // relative: could read as an option
        {"", false},
    };
    for (const auto& c : cases) {
        started.clear();
        EXPECT_EQ(System::revealFile(c.path), c.shown) << c.path;
        if (c.shown) {
            ASSERT_EQ(started.size(), 1u);
            // The argument is the parent folder, so the desktop opens a file manager and does not
            // run the setup program.
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", folder.string()}));
        } else {
            EXPECT_TRUE(started.empty()) << c.path;
        }
    }
    System::setSpawner(nullptr);
}

TEST(OpenUrl, RealSpawnStartsTheProgramWithoutAShell) {
    // A shell would split this name at the semicolon and create a file called made. The marker
    // appears under its full name only if the text arrives as a single argument.
    const auto marker = TempHome::makeFolder("spawn") / "made; echo not-a-command";
    ASSERT_TRUE(System::spawnDetached({"touch", marker.string()}));
    // The program runs detached, so a successful start says nothing about its end and the file has
    // to be polled for.
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the whole text is one file name";
    // A program that cannot be found is reported to the caller as false, and so is an empty
    // command line, which has no program to name.
    EXPECT_FALSE(System::spawnDetached({"zerva-no-such-program-anywhere"}));
    EXPECT_FALSE(System::spawnDetached({}));
    WorkThread::destroyInstance();
}

TEST(Connectivity, DefaultRouteMustLeaveThroughAnInterfaceWithAnAddress) {
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // The rows follow the layout of Linux's /proc/net/route. A default route has zero for
    // destination and mask, and flag bit 1 says the route is up: 0003 has it, 0002 below does not.
    const std::string defaultVia = "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    // This route is up but leads only to its own subnet, so it does not count as a connection.
    const std::string subnetOnly = "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const std::string defaultDown = "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
    const struct {
        std::string table;
        std::vector<std::string> interfaces;
        int state;
    } cases[] = {
        {header + defaultVia, {"eth0"}, 1},
        {header + defaultVia, {"wlan0"}, 0},
        {header + defaultVia, {}, 0},
        {header + subnetOnly, {"eth0"}, 0},
        {header + defaultDown, {"eth0"}, 0},
        {header, {"eth0"}, 0},
        {"", {"eth0"}, 0},
        {header + "garbage line\n" + defaultVia, {"eth0"}, 1},
    };
    for (const auto& c : cases) {
        // State 1 needs an active default route and its interface in the list of those with an
        // address. The garbage row is passed over without hiding the good row after it.
        EXPECT_EQ(System::networkStateFromRoutes(c.table, c.interfaces), c.state) << c.table;
    }
}

TEST(Connectivity, InjectedProbeChangesReachGlobalOnTheUiThread) {
    cocos2d::testing::FramePump pump;
    // Atomic because the test thread writes it while the worker reads it through the probe.
    std::atomic<int> probed{1};
    System::setNetworkProbe([&] { return probed.load(); });
    // Frames must be pumped while waiting, since the worker's result is stored in Global on the UI
    // thread, which is this one. The final comparison makes a timeout return false.
    const auto waitFor = [&](int state) {
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        while (Global::getNetworkState() != state && std::chrono::steady_clock::now() < deadline) {
            pump.frames(1);
            std::this_thread::sleep_for(2ms);
        }
        return Global::getNetworkState() == state;
    };
    // One call starts repeated checks; the change to 0 below is noticed without a second call.
    System::checkNetworkState();
    EXPECT_TRUE(waitFor(1));
    probed = 0; // the next check, 2 s later on the worker, sees the change
    EXPECT_TRUE(waitFor(0));
    // The worker stops before the probe is removed, and both happen before the local that the
    // probe reads goes away.
    WorkThread::destroyInstance();
    System::setNetworkProbe(nullptr);
}

TEST(ImageFileDialog, NoDialogProgramDispatchesTheEventWithAnEmptyPath) {
    cocos2d::testing::FramePump pump;
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may not survive the setenv that follows.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", TempHome::makeFolder("empty-bin").c_str(), 1);
    EXPECT_TRUE(System::imageFileDialogCommand().empty());
    // Starts as a text no dialog would send, so an empty value at the end proves that the event
    // arrived.
    std::string received = "unset";
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "feedback_pick_picture",
        [&](cocos2d::EventCustom* event) { received = *static_cast<std::string*>(event->getUserData()); });
    EXPECT_FALSE(System::openImageFileDialog("feedback_pick_picture")) << "the caller tells the user";
    pump.frames(2);
    EXPECT_EQ(received, "");
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    ::setenv("PATH", saved.c_str(), 1);
}

// A machine set up by scripts/setup-deps (as the README's commands do)
// has a picture chooser that the client finds on its PATH.
TEST(ImageFileDialog, AMachineSetUpByTheDependencyListsHasAChooser) {
    // Reads the real PATH, so this test depends on the machine and fails where neither program is
    // installed.
    const std::vector<std::string> command = System::imageFileDialogCommand();
    ASSERT_FALSE(command.empty()) << "neither zenity nor kdialog on PATH: scripts/setup-deps installs zenity";
    EXPECT_TRUE(command[0] == "zenity" || command[0] == "kdialog") << command[0];
}

// Counts its living instances in the test's own counter, which shows when the output pair lets its
// player go. The counter must outlive the players.
struct FakePlayer : Tarnix::I_VideoRender {
    explicit FakePlayer(int* alive) : alive(alive) { ++*alive; }
    ~FakePlayer() override { --*alive; }
    void render(const Tarnix::Video_DATA_OUT*) override {}
    int* alive;
};

TEST(StreamOutputs, CodecChoosesTheDecoderAndTheSinkMakerOwnsThePlayer) {
    int made = 0;
    int alive = 0;
    System::setStreamSinkMakers(
        [&](int width, int height) -> std::shared_ptr<Tarnix::I_VideoRender> {
            // Counted before the size check, so refused requests are included: four cases and one
            // failure make 5.
            ++made;
            if (width <= 0 || height <= 0) return nullptr;
            return std::make_shared<FakePlayer>(&alive);
        },
        nullptr);
    const struct {
        int codec;
        bool hevc;
    } cases[] = {{300, true}, {3, false}, {0, false}, {265, false}};
    for (const auto& c : cases) {
        int error = 0;
        // The pair lives for one round of the loop, so the count is back at 0 before the next
        // player is made.
        auto output = System::createVideoOutput(c.codec, 1280, 720, 0, error);
        ASSERT_TRUE(output.first) << c.codec;
        EXPECT_EQ(dynamic_cast<Tarnix::FFMpegH265Decoder*>(output.first.get()) != nullptr, c.hevc) << c.codec;
        EXPECT_EQ(dynamic_cast<Tarnix::FFMpegH264Decoder*>(output.first.get()) != nullptr, !c.hevc) << c.codec;
        EXPECT_TRUE(dynamic_cast<FakePlayer*>(output.second.get()));
        EXPECT_EQ(alive, 1) << "the pair holds its player";
    }
    EXPECT_EQ(alive, 0) << "and lets it go with the pair";
    int error = 0;
    // A zero size makes the maker return null. The decoder half is still delivered, so callers
    // must test both halves of the pair.
    auto failed = System::createVideoOutput(3, 0, 0, -4, error);
    EXPECT_TRUE(failed.first) << "the decoder stays when the player cannot be made";
    EXPECT_FALSE(failed.second);
    EXPECT_EQ(made, 5);

    auto audio = System::createAudioOutput(error);
    EXPECT_TRUE(dynamic_cast<Tarnix::FFMpegAACDecoder*>(audio.first.get()));
    EXPECT_FALSE(audio.second) << "no sound output registered";
    // The video maker refers to the local counters, so it must not stay registered after the test.
    System::setStreamSinkMakers(nullptr, nullptr);
}

// A headless 1280 x 720 view and a scene running on it, one frame in.
cocos2d::Scene* runOnHeadlessView(cocos2d::testing::FramePump& pump, cocos2d::GLView*& view) {
    view = cocos2d::GLViewHeadless::createWithRect("Zerva", cocos2d::Rect(0, 0, 1280, 720));
    cocos2d::Director::getInstance()->setOpenGLView(view);
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    // A scene handed to the director becomes the running one when a frame is processed, hence this
    // frame before anything relies on it.
    pump.frames(1);
    return scene;
}

class GameWindow : public ::testing::Test {
protected:
    void TearDown() override {
        // Also runs after tests that have left the game already, so a second exit must be
        // harmless. It covers tests that stop early on a failed assertion too.
        System::onGameSceneExit();
        // The profile goes before the UserDefault behind it, and the file is removed after both,
        // so the next test starts from default choices. The error code keeps a missing file from
        // throwing.
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
        cocos2d::UserDefault::destroyInstance();
    }
    static void key(int code, bool down) {
        cocos2d::EventKeyboard event(static_cast<cocos2d::EventKeyboard::KeyCode>(code), down);
        // Listeners run inside this call, so a test can check the effect right after a key without
        // pumping a frame.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    cocos2d::testing::FramePump pump;
};

TEST_F(GameWindow, TitleInputMethodAndAltEnterFollowTheGame) {
    auto* view = cocos2d::GLViewHeadless::createWithRect("Zerva", cocos2d::Rect(0, 0, 1280, 720));
    cocos2d::Director::getInstance()->setOpenGLView(view);
    // Opened first, so that entering the game has something to close and leaving it something to
    // restore.
    view->setIMEKeyboardState(true);
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    pump.frames(1);

    std::vector<bool> backWidget;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "BACKWIDGHT_VISIBLE",
        [&](cocos2d::EventCustom* event) { backWidget.push_back(*static_cast<bool*>(event->getUserData())); });

    System::onGameSceneEnter(scene, {"Game Name", 1280, 720});
    EXPECT_EQ(view->getViewName(), "Game Name");
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    auto* profile = UserProfile::getInstance();
    // Remembered rather than assumed, because the checks below are about flips and not about a
    // fixed default.
    const bool before = profile->getUserProfileFullScreen();

    // Alt down, Enter down, Enter up: one flip; Alt up afterwards: none.
    key(16, true);
    key(164, true);
    key(164, false);
    EXPECT_NE(profile->getUserProfileFullScreen(), before);
    key(16, false);
    EXPECT_NE(profile->getUserProfileFullScreen(), before);
    // Enter alone: nothing.
    key(164, true);
    key(164, false);
    EXPECT_NE(profile->getUserProfileFullScreen(), before);
    // Return down, right Alt down, Alt up: flips back.
    key(10, true);
    key(17, true);
    key(17, false);
    EXPECT_EQ(profile->getUserProfileFullScreen(), before);
    key(10, false);

    System::onGameSceneExit();
    EXPECT_EQ(view->getViewName(), "Zerva");
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    EXPECT_FALSE(view->isCursorGrabbed());
    EXPECT_EQ(view->getFrameSize().width, 1280);
    EXPECT_EQ(view->getFrameSize().height, 720);
    // One event hides the back widget on entry and one shows it again on exit; the key presses
    // between them add none.
    EXPECT_EQ(backWidget, (std::vector<bool>{false, true}));
    // After the game the shortcut is gone.
    key(16, true);
    key(164, true);
    key(164, false);
    key(16, false);
    EXPECT_EQ(profile->getUserProfileFullScreen(), before);
    // The listener writes to a local vector, and the teardown leaves the game once more, so it
    // must be gone by then.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The stored choice takes the view to full screen itself, not to a window
// of the screen's size: at each game's entry, and at each Alt+Enter, which
// flips the view as well as the choice. Leaving the game makes a 1280 x 720
// window whatever the choice, and the next game is full screen again.
TEST_F(GameWindow, FullScreenIsTheViewsOwnAtEveryGameAndAltEnter) {
    cocos2d::GLView* view = nullptr;
    cocos2d::Scene* scene = runOnHeadlessView(pump, view);
    auto* profile = UserProfile::getInstance();
    // Stored before the game is entered, because entry is what applies the choice to the view.
    profile->setUserProfileFullScreen(true);
    const auto altEnter = [] {
        key(16, true);
        key(164, true);
        key(164, false);
        key(16, false);
    };
    // Returns a result with a message, so a failure names the wrong frame size or the full screen
    // state instead of just false.
    const auto windowed = [&]() -> ::testing::AssertionResult {
        if (view->isFullscreen()) return ::testing::AssertionFailure() << "full screen";
        const cocos2d::Size frame = view->getFrameSize();
        if (frame.width != 1280 || frame.height != 720) {
            return ::testing::AssertionFailure() << "a frame of " << frame.width << " x " << frame.height;
        }
        return ::testing::AssertionSuccess();
    };

    // The second round shows that leaving the first game changed the view but not the stored
    // choice. In each round the choice goes from true to false and back to true.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        System::onGameSceneEnter(scene, {"Game Name", 1280, 720});
        EXPECT_TRUE(view->isFullscreen()) << "the stored choice";
        altEnter();
        EXPECT_FALSE(profile->getUserProfileFullScreen());
        EXPECT_TRUE(windowed()) << "Alt+Enter";
        altEnter();
        EXPECT_TRUE(profile->getUserProfileFullScreen());
        EXPECT_TRUE(view->isFullscreen()) << "Alt+Enter again";
        System::onGameSceneExit();
        EXPECT_TRUE(windowed()) << "after the game";
        EXPECT_TRUE(profile->getUserProfileFullScreen()) << "the choice stays for the next game";
    }

    // The opposite start: entry must leave the window alone, and the first chord goes to full
    // screen.
    profile->setUserProfileFullScreen(false);
    System::onGameSceneEnter(scene, {"Game Name", 1280, 720});
    EXPECT_TRUE(windowed()) << "a game with the window chosen";
    altEnter();
    EXPECT_TRUE(view->isFullscreen()) << "Alt+Enter in a windowed game";
}

// The game window's watch of the focus rests while the focus stays; a loss
// wakes it and lets the cursor go on the next frame.
TEST_F(GameWindow, TheFocusWatchRestsUntilTheWindowLosesTheFocus) {
    cocos2d::GLView* view = nullptr;
    cocos2d::Scene* scene = runOnHeadlessView(pump, view);
    System::onGameSceneEnter(scene, {"Game Name", 1280, 720});
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // A positive time until the next due callback means that nothing needs a frame now and the
    // loop may sleep.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pump.runUntil(rests)) << "the focus stays";
    // Grabbed only after the watch has settled, so the release seen below comes from the loss of
    // focus and not from entering the game.
    view->setCursorGrab(true);
    view->setInputFocus(false);
    // Checked before a frame is pumped: losing the focus must itself make work due, otherwise a
    // sleeping loop would not wake to free the cursor.
    EXPECT_FALSE(rests()) << "the loss is to be handled";
    pump.frames(1);
    EXPECT_FALSE(view->isCursorGrabbed()) << "the cursor is let go";
    EXPECT_TRUE(rests());
}

} // namespace

namespace {

class QuitVRButton : public ::testing::Test {
protected:
    void TearDown() override {
        // Whether the button is shown is kept in System and not in the scene, so it would carry
        // over into the next test.
        System::showQuitVRButton(false);
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
        cocos2d::UserDefault::destroyInstance();
    }
    cocos2d::testing::FramePump pump;
};

// The button follows the running scene: shown before any scene runs it
// lands on the first one, and otherwise lets the loop rest.
TEST_F(QuitVRButton, RestsOverItsSceneAndLandsOnTheFirstSceneToRun) {
    auto* view = cocos2d::GLViewHeadless::createWithRect("Zerva", cocos2d::Rect(0, 0, 1280, 720));
    cocos2d::Director::getInstance()->setOpenGLView(view);
    System::showQuitVRButton(true);
    // Shown is the requested state: it is true here although there is no scene to hold the button.
    ASSERT_TRUE(System::isQuitVRButtonShown());
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    EXPECT_TRUE(rests()) << "no scene to stand on yet";
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    // Has to be asked before the next frame, which would do the move and let the loop rest again.
    EXPECT_FALSE(rests()) << "a scene to move to";
    ASSERT_TRUE(pump.runUntil([&] { return NodeUtils::findChildByName(scene, "ZERVA_CLIENT_QUIT_VR_BUTTON") != nullptr; }));
    EXPECT_TRUE(pump.runUntil(rests)) << "over its scene";
}

TEST_F(QuitVRButton, SitsOverTheRunningSceneAndLeavesVRAfterConfirmation) {
    auto* view = cocos2d::GLViewHeadless::createWithRect("Zerva", cocos2d::Rect(0, 0, 1280, 720));
    cocos2d::Director::getInstance()->setOpenGLView(view);
    // Positions are in design units, not frame pixels: the middle of a 1920 wide design is 960,
    // although the frame is 1280 wide.
    view->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    auto* scene = cocos2d::Scene::create();
    cocos2d::Director::getInstance()->runWithScene(scene);
    pump.frames(1);

    UserProfile::getInstance()->setCustomVRMode(2);
    System::showQuitVRButton(true); // idempotent when the mode setter showed it already
    pump.frames(1);
    ASSERT_TRUE(System::isQuitVRButtonShown());
    auto* button = dynamic_cast<cocos2d::ui::Button*>(NodeUtils::findChildByName(scene, "ZERVA_CLIENT_QUIT_VR_BUTTON"));
    // Catches both a missing node and one of another type, since the cast gives null for either.
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getPosition().x, 960);

    // A click asks first; OK leaves VR mode, which takes the button away.
    button->getClickEventListener()(button);
    pump.frames(2);
    DialogMessage* dialog = nullptr;
    // Searches the whole tree, as the dialog need not be a direct child of the scene. The last
    // match wins.
    NodeUtils::forEachChild(
        scene,
        [&](cocos2d::Node* node) {
            if (auto* found = dynamic_cast<DialogMessage*>(node)) dialog = found;
        },
        true);
    ASSERT_NE(dialog, nullptr);
    // Fatal on purpose, because getButton(0) is used right after it.
    ASSERT_GE(dialog->getButtonCount(), 2u);
    EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), 2) << "nothing changes before the answer";
    dialog->getButton(0)->getClickEventListener()(dialog->getButton(0));
    pump.frames(2);
    EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), 1);
    // The flag and the scene tree are checked separately: a button that is marked hidden but still
    // attached would fail the second check.
    EXPECT_FALSE(System::isQuitVRButtonShown());
    EXPECT_EQ(NodeUtils::findChildByName(scene, "ZERVA_CLIENT_QUIT_VR_BUTTON"), nullptr);
}

} // namespace
