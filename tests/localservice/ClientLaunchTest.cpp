// The whole client launched headless against the local service, through the
// settings.json the service writes: the launch's first web API call reaches
// the service and its answer comes back through the client, and the demo
// player signs in by his token and lands on the home page with the demo
// index's tabs, as scripts/run --local shows him.
#include "LocalService.h"

#include "api/social/AnalyticsSwitch.h"
#include "api_support/WebApiTestSupport.h"
#include "launch/AppDelegate.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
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
void prepareDemoHome(localservice::LocalService& service) {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    cocos2d::FileUtils::getInstance()->setWritablePath(webapi_test::scratchRoot() + "/writable/");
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
// runs in the frame that ends it, `onStep` at every step of the launch and
// the shutdown. Whether it landed, and whether the answer came.
struct Landing {
    bool answered = false;
    bool landed = false;
};
Landing runToHomePage(const std::function<void()>& landing = nullptr,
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
                if (landing) landing();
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
    const Landing seen = runToHomePage([] { UserProfile::getInstance()->setStringForKey("ClientLaunch_LastFrame", "kept"); },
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

} // namespace
