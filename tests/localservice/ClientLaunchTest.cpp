// The whole client launched headless against the local service, through the
// settings.json the service writes: the launch's first web API call reaches
// the service and its answer comes back through the client, and the demo
// player signs in by his token and lands on the home page with the demo
// index's tabs, as scripts/run --local shows him; and the client ended by the
// system right after a setting was clicked, in a process of its own.
#include "LocalService.h"

#include "api/social/AnalyticsSwitch.h"
#include "api_support/ChildCase.h"
#include "api_support/WebApiTestSupport.h"
#include "api_support/WorkerTurnHold.h"
#include "launch/AppDelegate.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "settings/AdvSetTypeLayer.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AdvancedSetScene.h"
#include "ui/CHorizRollLayer.h"
#include "ui/Dialog.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"

#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCStopSignals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The home page on show with the tabs of an index.
bool onHomePageWithTabs() {
    auto* home = dynamic_cast<HomePageScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    return home && home->getLayer() && home->getLayer()->getTabWidget();
}

// The demo device and its account, as scripts/run-local stores them, and
// the client's settings naming the service.
void prepareDemoHome(localservice::LocalService& service,
                     const std::string& writable = webapi_test::scratchRoot() + "/writable/") {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    cocos2d::FileUtils::getInstance()->setWritablePath(writable);
    std::string error;
    ASSERT_TRUE(service.start(&error)) << error;
    ASSERT_TRUE(service.writeClientSettings(cocos2d::UserDefault::getConfigFolder() + "settings.json", &error)) << error;
    CoreSettings::reload();
    ASSERT_EQ(service.webUrl(), CoreSettings::getWebURL());
    ASSERT_EQ(service.imPort(), CoreSettings::getImPort());
    auto* store = cocos2d::UserDefault::getInstance();
    store->setStringForKey("UserPreFile_DeviceId", "demo-device-1");
    store->setStringForKey("UserProfile_AccountLoginToken", "demo-token-1");
    store->flush();
    ptc::AnalyticsSwitch::resetForTesting();
}

// Runs the client until the analytics answer has been applied and the home
// page shows its tabs, or after 30 s of frames at the normal pace; `landing`
// runs in every frame from there on until it answers true, and the client
// then ends (none: the landing ends it); `onStep` at every step of the
// launch and the shutdown. Whether it landed, and whether the answer came.
struct Landing {
    bool answered = false;
    bool landed = false;
};
Landing runToHomePage(const std::function<bool()>& landing = nullptr,
                      const std::function<void(const char*)>& onStep = nullptr) {
    Landing seen;
    AppDelegate::setStepObserver([&](const char* step) {
        if (onStep) onStep(step);
        // The home page was reached under this version before, so the
        // welcome scene skips its welcome pages and signs in at once.
        if (std::string(step) == "welcome scene") {
            UserProfile::getInstance()->setCustomPreVersionName(Global::getVersionName());
        }
        if (std::string(step) != "input method") return;
        cocos2d::Director::getInstance()->getScheduler()->schedule(
            [&](float) {
                seen.answered = seen.answered || !ptc::AnalyticsSwitch::isAllowed();
                seen.landed = seen.landed || onHomePageWithTabs();
                if (!seen.answered || !seen.landed) return;
                if (landing && !landing()) return;
                cocos2d::Director::getInstance()->end();
            },
            &seen, 0, false, "wait for the analytics answer and the home page");
    });
    cocos2d::Application::setHeadlessFrameLimit(1800);
    {
        auto app = std::make_unique<AppDelegate>(std::vector<std::string>{ZERVA_RESOURCE_DIR, ZERVA_GENERATED_RESOURCE_DIR});
        EXPECT_EQ(0, app->run()) << app->startupError();
        EXPECT_EQ("", app->startupError());
    }
    AppDelegate::setStepObserver(nullptr);
    cocos2d::Application::setHeadlessFrameLimit(0);
    cocos2d::Director::destroyInstance();
    Global::applyVersionInfo(Global::VersionInfo{});
    return seen;
}

TEST(ClientLaunch, FirstCallsOfTheLaunchAreAnsweredByTheLocalServiceAndTheDemoPlayerLandsOnTheHomePage) {
    localservice::LocalService service;
    ASSERT_NO_FATAL_FAILURE(prepareDemoHome(service));
    const Landing seen = runToHomePage();

    EXPECT_TRUE(seen.answered) << "the analytics question got no answer from the local service";
    bool asked = false;
    for (const auto& request : service.webApi().requests()) {
        asked = asked || (request.module() == "record" && request.action() == "is_return_action" &&
                          request.param("deviceid") == "demo-device-1");
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(seen.landed) << "the demo player did not reach the home page";
    size_t indexes = 0;
    for (const auto& request : service.webApi().requests()) {
        indexes += request.module() == "Banner" && request.action() == "index" ? 1 : 0;
    }
    EXPECT_GE(indexes, 1u) << "the home page asks for its index";
    EXPECT_TRUE(service.problems().empty());
}

// A first start, from a home without preferences or database to the home
// page: the UI thread never writes the preferences' file nor commits to the
// database, each a wait for the disk's flush; the worker does. What the last
// frame set is in the file once the client has ended.
TEST(ClientLaunch, AFirstStartLeavesThePreferencesAndTheDatabaseToTheWorkerAndLosesNothingAtTheExit) {
    localservice::LocalService service;
    ASSERT_NO_FATAL_FAILURE(prepareDemoHome(service));
    const fs::path database = cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName;
    ASSERT_FALSE(fs::exists(database)) << "a first start";

    struct Writes {
        std::atomic<int> onUiThread{0};
        std::atomic<int> elsewhere{0};
    };
    Writes preferences;
    Writes commits;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> launching{true}; // until the shutdown's first step, which may write at once
    const auto counted = [&](Writes& writes) {
        if (!launching) return;
        ++(std::this_thread::get_id() == uiThread ? writes.onUiThread : writes.elsewhere);
    };
    cocos2d::UserDefault::setFlushObserverForTesting([&] { counted(preferences); });
    DBUtils::setCommitHookForTesting([&] { counted(commits); });
    const Landing seen = runToHomePage(
        [] {
            UserProfile::getInstance()->setStringForKey("ClientLaunch_LastFrame", "kept");
            return true;
        },
        [&](const char* step) {
            if (std::string(step) == "messaging") launching = false;
        });
    cocos2d::UserDefault::setFlushObserverForTesting(nullptr);
    DBUtils::setCommitHookForTesting(nullptr);
    ASSERT_TRUE(seen.landed) << "the demo player did not reach the home page";

    EXPECT_EQ(preferences.onUiThread, 0) << "writes of the preferences' file on the UI thread";
    EXPECT_EQ(commits.onUiThread, 0) << "commits to the database on the UI thread";
    EXPECT_GT(preferences.elsewhere, 0) << "the preferences set while starting were written";
    EXPECT_GT(commits.elsewhere, 0) << "the database was made";
    EXPECT_TRUE(fs::exists(database));
    // Read from the file itself, as the next start reads it.
    std::ifstream file(cocos2d::UserDefault::getXMLFilePath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ClientLaunch_LastFrame=kept\n"), std::string::npos) << text;
}

// The client a player ends right after he clicked a setting: on the home
// page, signed in to messaging and its adverts closed, it opens the advanced
// settings; the friend's line is pushed to it and filed; it clicks 画面尺寸's
// left arrow (576P to 480P) and, once the row has taken the click, holds its
// clock (the roll never ends by itself, as when the end comes a moment after
// the release, and the line filed waits for the exit to be kept), asks for a
// user record to be kept and says "clicked" and the account to its parent,
// then runs until the system ends it. With ZERVA_CHILD_HOLD_WORKER=1 the
// worker is busy from before the click until the exit stops it, so only the
// exit's own steps write what was asked. Its preferences and data live under
// ZERVA_CHILD_HOME, for the parent to read once it has ended.
class ClientExitChild : public ::testing::Test {
protected:
    void SetUp() override {
        if (!webapi_test::ChildCase::inChild()) GTEST_SKIP() << "runs as the child of ClientExit cases only";
    }
};

constexpr int kKeptAtTheExit = 424242;
constexpr int kWriter = 10002;
constexpr char kArrivedBeforeTheEnd[] = "结束前到的一句";

// A line of the partner's, as his client sends it.
std::string arrival(int from, int to) {
    ptc::chat_message_entity message;
    message.set_from(from);
    message.set_to(to);
    message.set_text(kArrivedBeforeTheEnd);
    message.set_type("Text");
    return message.toJsonString();
}

bool holdsArrival(int partner) {
    const auto held = ChatStore::get().partnerMessages.find(partner);
    return held != ChatStore::get().partnerMessages.end() &&
           std::any_of(held->second.begin(), held->second.end(),
                       [](const ptc::chat_message_entity& m) { return m.text() == kArrivedBeforeTheEnd; });
}

TEST_F(ClientExitChild, ClicksASettingAndRunsUntilTheSystemEndsIt) {
    const char* home = std::getenv("ZERVA_CHILD_HOME");
    ASSERT_NE(home, nullptr);
    const char* hold = std::getenv("ZERVA_CHILD_HOLD_WORKER");
    const bool holdWorker = hold && std::string(hold) == "1";
    // Before anything reads the preferences.
    ::setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
    localservice::LocalService service;
    ASSERT_NO_FATAL_FAILURE(prepareDemoHome(service, std::string(home) + "/writable/"));
    cocos2d::StopSignals::install();

    WorkerTurnHold held;
    enum class Step { Messaging, Adverts, Escaped, Open, Aim, Arrival, Release, Seen, Done };
    Step step = Step::Messaging;
    int framesShown = 0;
    CHorizRollLayer* size = nullptr;
    cocos2d::Vec2 arrow;
    const Landing seen = runToHomePage(
        [&] {
            auto* input = cocos2d::InputInjector::getInstance();
            auto* page = dynamic_cast<AdvancedSetScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            auto* home = dynamic_cast<HomePageScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            switch (step) {
            case Step::Messaging:
                if (ImSystem::getState() == ImSystem::SignedIn) step = Step::Adverts;
                break;
            case Step::Adverts:
                // The player closes the home page's adverts first, one by one, by Escape.
                if (!home || !HomePageScene::homepageAdvertRequested) break;
                if (home->getAdvertDialogs().empty()) {
                    step = Step::Open;
                } else if (home->getAdvertDialogs().front()->isRunning()) {
                    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
                    step = Step::Escaped;
                }
                break;
            case Step::Escaped:
                input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
                step = Step::Adverts;
                break;
            case Step::Open:
                EXPECT_TRUE(openPage(13, PageParams{}));
                step = Step::Aim;
                break;
            case Step::Aim:
                // Laid out and drawn once before the player aims.
                if (!page || !page->getLayer() || ++framesShown < 3) break;
                size = dynamic_cast<CHorizRollLayer*>(page->getLayer()->getDisplayPanel()->getChildByTag(1));
                if (!size) break;
                EXPECT_EQ(static_cast<int>(size->getPageView()->getCurrentPageIndex()), 2) << "576P before the click";
                service.im().deliver(std::to_string(kWriter), std::to_string(MyUser::getAccountId()),
                                     {arrival(kWriter, MyUser::getAccountId())});
                step = Step::Arrival;
                break;
            case Step::Arrival:
                // Filed a moment before the click: kept a while later, which
                // the clock held from the click on leaves to the exit.
                if (!holdsArrival(kWriter)) break;
                if (holdWorker) held.hold();
                arrow = size->getLeftButton()->convertToWorldSpace(
                    cocos2d::Vec2(size->getLeftButton()->getContentSize().width / 2,
                                  size->getLeftButton()->getContentSize().height / 2));
                input->mouseMoved(arrow);
                input->mouseDown(arrow, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
                input->touchBegan(0, arrow);
                step = Step::Release;
                break;
            case Step::Release:
                input->mouseUp(arrow, cocos2d::EventMouse::MouseButton::BUTTON_LEFT);
                input->touchEnded(0, arrow);
                step = Step::Seen;
                break;
            case Step::Seen:
                if (size->getPageView()->getCurrentPageIndex() != 1) break;
                cocos2d::Director::getInstance()->getScheduler()->setTimeScale(0);
                // Until the system ends it.
                cocos2d::Application::setHeadlessFrameLimit(0);
                DBUtils::saveUserInfoAsync(kKeptAtTheExit, "{\"id\":" + std::to_string(kKeptAtTheExit) +
                                                               ",\"nickname\":\"退出前存的\"}");
                webapi_test::ChildCase::tellParent("clicked " + std::to_string(MyUser::getAccountId()));
                step = Step::Done;
                break;
            case Step::Done:
                break;
            }
            return false;
        },
        [&](const char* name) {
            // Stopped by the exit, not before.
            if (std::string(name) == "WorkThread") held.release();
        });
    held.release();
    EXPECT_TRUE(seen.landed);
    EXPECT_EQ(step, Step::Done);
    webapi_test::ChildCase::tellParent("ended");
}

// The client ended by the system (SIGTERM, SIGINT, and SIGHUP as a closed
// terminal sends it) right after a setting was clicked: the choice the player
// saw is in the preferences' file, and a record asked to be kept and a line
// that arrived and waited for the exit are in the database, whether the
// worker had its turn before the end or was busy until the exit stopped it.
TEST(ClientExit, ASettingClickedRightBeforeTheSystemEndsTheClientIsKept) {
    struct Case {
        const char* name;
        int signal;
        bool holdWorker;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, false}, {"SIGTERM, the worker busy until the exit", SIGTERM, true},
                          {"SIGINT", SIGINT, false},   {"SIGINT, the worker busy until the exit", SIGINT, true},
                          {"SIGHUP", SIGHUP, false},   {"SIGHUP, the worker busy until the exit", SIGHUP, true}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = webapi_test::scratchRoot() + "/ended-client-" + std::to_string(++run);
        fs::create_directories(home + "/config");
        fs::create_directories(home + "/writable");
        webapi_test::ChildCase child(
            "ClientExitChild.ClicksASettingAndRunsUntilTheSystemEndsIt",
            {{"ZERVA_CHILD_HOME", home}, {"ZERVA_CHILD_HOLD_WORKER", c.holdWorker ? "1" : "0"}});
        ASSERT_TRUE(child.started());
        const std::optional<std::string> clicked = child.waitForLine("clicked ");
        ASSERT_TRUE(clicked) << "the child did not click the arrow";
        const int owner = std::atoi(clicked->c_str());
        child.signal(c.signal);
        EXPECT_TRUE(child.waitForLine("ended")) << "the client did not come to its end";
        const std::optional<int> status = child.waitForEnd();
        ASSERT_TRUE(status) << "the client did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "ended with status " << *status;

        // Read from the files themselves, as the next start reads them.
        std::ifstream file(home + "/config/ZervaClient/UserDefault.txt");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string(UserProfile::OptionDisplaySize) + "=1\n"), std::string::npos)
            << "480P, as the row showed it at the click:\n" << text;
        DBUtils::close();
        cocos2d::FileUtils::getInstance()->setWritablePath(home + "/writable/");
        // The open itself, waited for here: a load reads what it read.
        DBUtils* database = DBUtils::getInstance();
        ASSERT_NE(database, nullptr);
        EXPECT_NE(database->getUserInfo(kKeptAtTheExit).find("退出前存的"), std::string::npos);
        const std::vector<std::string> kept =
            DBUtils::chatMessagesBefore(owner, kWriter, std::numeric_limits<int32_t>::max(), "", 10);
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [](const std::string& json) {
                                    ptc::chat_message_entity message;
                                    return message.parse(json) && message.text() == kArrivedBeforeTheEnd;
                                }))
            << "the line that arrived before the end, of " << owner << "'s conversation with " << kWriter;
        DBUtils::close();
    }
}

} // namespace
