// The whole client launched headless against the local service, through the
// settings.json the service writes: the launch's first web API call reaches
// the service and its answer comes back through the client.
#include "LocalService.h"

#include "api/social/AnalyticsSwitch.h"
#include "api_support/WebApiTestSupport.h"
#include "core/AppDelegate.h"
#include "core/CoreSettings.h"
#include "core/Global.h"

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

TEST(ClientLaunch, FirstCallsOfTheLaunchAreAnsweredByTheLocalService) {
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

    // The loop ends once the analytics answer has been applied, or after
    // 20 s of frames at the normal pace.
    bool answered = false;
    AppDelegate::setStepObserver([&](const char* step) {
        if (std::string(step) != "input method") return;
        cocos2d::Director::getInstance()->getScheduler()->schedule(
            [&](float) {
                if (ptc::AnalyticsSwitch::isAllowed()) return;
                answered = true;
                cocos2d::Director::getInstance()->end();
            },
            &service, 0, false, "wait for the analytics answer");
    });
    cocos2d::Application::setHeadlessFrameLimit(600);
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
    EXPECT_TRUE(service.problems().empty());
}

} // namespace
