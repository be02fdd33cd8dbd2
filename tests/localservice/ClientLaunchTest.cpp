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

#include <memory>
#include <string>
#include <vector>

namespace {

// The home page on show with the tabs of an index.
bool onHomePageWithTabs() {
    auto* home = dynamic_cast<HomePageScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    return home && home->getLayer() && home->getLayer()->getTabWidget();
}

TEST(ClientLaunch, FirstCallsOfTheLaunchAreAnsweredByTheLocalServiceAndTheDemoPlayerLandsOnTheHomePage) {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    cocos2d::FileUtils::getInstance()->setWritablePath(webapi_test::scratchRoot() + "/writable/");
    localservice::LocalService service;
    std::string error;
    ASSERT_TRUE(service.start(&error)) << error;
    ASSERT_TRUE(service.writeClientSettings(cocos2d::UserDefault::getConfigFolder() + "settings.json", &error)) << error;
    CoreSettings::reload();
    ASSERT_EQ(service.webUrl(), CoreSettings::getWebURL());
    ASSERT_EQ(service.imPort(), CoreSettings::getImPort());
    // The demo device and its account, as scripts/run-local stores them.
    auto* store = cocos2d::UserDefault::getInstance();
    store->setStringForKey("UserPreFile_DeviceId", "demo-device-1");
    store->setStringForKey("UserProfile_AccountLoginToken", "demo-token-1");
    store->flush();
    ptc::AnalyticsSwitch::resetForTesting();

    // The loop ends once the analytics answer has been applied and the home
    // page shows its tabs, or after 30 s of frames at the normal pace.
    bool answered = false;
    bool landed = false;
    AppDelegate::setStepObserver([&](const char* step) {
        // The home page was reached under this version before, so the
        // welcome scene skips its welcome pages and signs in at once.
        if (std::string(step) == "welcome scene") {
            UserProfile::getInstance()->setCustomPreVersionName(Global::getVersionName());
        }
        if (std::string(step) != "input method") return;
        cocos2d::Director::getInstance()->getScheduler()->schedule(
            [&](float) {
                answered = answered || !ptc::AnalyticsSwitch::isAllowed();
                landed = landed || onHomePageWithTabs();
                if (answered && landed) cocos2d::Director::getInstance()->end();
            },
            &service, 0, false, "wait for the analytics answer and the home page");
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

    EXPECT_TRUE(answered) << "the analytics question got no answer from the local service";
    bool asked = false;
    for (const auto& request : service.webApi().requests()) {
        asked = asked || (request.module() == "record" && request.action() == "is_return_action" &&
                          request.param("deviceid") == "demo-device-1");
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(landed) << "the demo player did not reach the home page";
    size_t indexes = 0;
    for (const auto& request : service.webApi().requests()) {
        indexes += request.module() == "Banner" && request.action() == "index" ? 1 : 0;
    }
    EXPECT_GE(indexes, 1u) << "the home page asks for its index";
    EXPECT_TRUE(service.problems().empty());
}

} // namespace
