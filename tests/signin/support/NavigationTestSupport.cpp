#include "NavigationTestSupport.h"

#include "launch/AppDelegate.h"
#include "core/CoreSettings.h"
#include "platform/System.h"
#include "settings/Updater.h"
#include "signin/GoAnyWhere.h"
#include "ui/DialogWaiting.h"

namespace navigation_test {

void NavigationTest::SetUp() {
    HomeTest::SetUp();
    // The pages, the router and the hooks, as the launch installs them.
    AppDelegate::registerSubsystems();
    System::setSpawner([this](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
}

void NavigationTest::TearDown() {
    System::setSpawner(nullptr);
    CoreSettings::setWebIdentityHosts({});
    CoreSettings::setSharePictureHost("");
    action_router::releaseObserveGameFinder();
    HomeTest::TearDown();
    // The launch's hooks start the update check on every welcome scene; a
    // check left from this test (still in flight, or done) would keep the
    // next test's welcome scene waiting for a result that never comes.
    Updater::destroyInstance();
}

void NavigationTest::backToHome() {
    auto* director = cocos2d::Director::getInstance();
    director->popToSceneStackLevel(1);
    pumpUntil([&] { return director->getShownVirtualScene() == director->getRunningVirtualScene(); });
    settle();
}

bool NavigationTest::route(int action, const std::string& json, size_t pages) {
    const size_t before = depth();
    GoAnyWhere(action, json);
    auto* director = cocos2d::Director::getInstance();
    // The pushed page shows from the next frame on.
    return pumpUntil([&] {
        return depth() == before + pages && director->getShownVirtualScene() == director->getRunningVirtualScene() &&
               findDialog<DialogWaiting>() == nullptr;
    });
}

}  // namespace navigation_test
