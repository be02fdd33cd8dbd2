/*
 * Checks the action reports that Utils and UserProfile send over HTTP, using a local test server
 * as the web API. The profile's web URL is pointed at that server, reports are triggered, and
 * frames are pumped until the query arrives and can be taken apart. Further cases cover how
 * reporting is switched off and how a refused region choice reaches the user as a toast.
 */
#include "CoreTestSupport.h"
#include "TempHome.h"

#include "webapi/WebApiTestServer.h"

#include "api/social/AnalyticsSwitch.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpWorker.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"

#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

// Splits a query into its pairs. For "a=1&b=2" the pieces end at 3 and 7, and start then becomes
// 8, past the size, which ends the loop. A piece without '=' is skipped, a repeated key keeps its
// last value, and values stay percent-encoded.
std::map<std::string, std::string> keysOf(const std::string& query) {
    std::map<std::string, std::string> keys;
    size_t start = 0;
    while (start <= query.size()) {
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) keys[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return keys;
}

class Statistics : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setWritablePath(TempHome::makeFolder("stats").string() + "/");
        ptc::AnalyticsSwitch::resetForTesting();
        MyUser::setAccountId(-1);
        ASSERT_TRUE(api_.start());
        // The server must be running before this, as its base URL is read here.
        UserProfile::getInstance()->setOptionWebURL(api_.baseUrl());
        api_.answer("record", "action_record", webapitest::WebApiTestServer::success());
    }
    void TearDown() override {
        // The worker ends before the server it talks to.
        HttpWorker::destroyInstance();
        api_.stop();
        pump_.frames(2);
        CoreTestSupport::erasePreferences();
        MyUser::setAccountId(-1);
        ptc::AnalyticsSwitch::resetForTesting();
    }
    // Waits for one query more than were taken so far and returns the newest. Fetch each report
    // before sending the next, or the newest query may belong to a later one. If the wait fails
    // with no queries at all, the map is empty.
    std::map<std::string, std::string> nextReport() {
        const size_t before = sent_;
        EXPECT_TRUE(pumpUntil([&] { return api_.queries().size() > before; }));
        ++sent_;
        return api_.queries().empty() ? std::map<std::string, std::string>() : keysOf(api_.queries().back());
    }
    bool pumpUntil(const std::function<bool()>& done) { return CoreTestSupport::pumpUntil(pump_, done); }

    cocos2d::testing::FramePump pump_;
    webapitest::WebApiTestServer api_;
    size_t sent_ = 0;
};

TEST_F(Statistics, AnonymousReportsCountOnAndEncodeTheirParameter) {
    Utils::reportAction(12, "");
    auto first = nextReport();
    Utils::reportAction(13, "a b 游戏");
    auto second = nextReport();
    // Only the difference is compared, so the case does not depend on where the step counter
    // stands.
    EXPECT_EQ(std::stoi(second["action_step"]), std::stoi(first["action_step"]) + 1);
    EXPECT_EQ(first.count("action_content"), 0u);
    // Blanks become %20, not a plus sign, and the other text is encoded by its UTF-8 bytes.
    EXPECT_EQ(second["action_content"], "a%20b%20%E6%B8%B8%E6%88%8F");
    EXPECT_EQ(second["action_id"], "13");
    EXPECT_EQ(first.count("account_id"), 0u);
    EXPECT_EQ(first.count("limit_step"), 0u);
}

TEST_F(Statistics, AccountCounterStopsAtOneHundred) {
    MyUser::setAccountId(77);
    UserProfile::getInstance()->setLimitStepCount(99);
    Utils::reportAction(1, "x");
    auto report = nextReport();
    EXPECT_EQ(report["account_id"], "77");
    // The stored 99 is raised to 100, sent and saved. At 100 the next report still goes out, but
    // without limit_step.
    EXPECT_EQ(report["limit_step"], "100");
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_LimitStepCount_77", 0), 100);
    Utils::reportAction(1, "x");
    EXPECT_EQ(nextReport().count("limit_step"), 0u);
}

TEST_F(Statistics, AnAnswerWithRetZeroStopsReporting) {
    api_.answer("record", "is_return_action", webapitest::WebApiTestServer::success());
    Utils::requestAnalyticsPermission();
    ASSERT_TRUE(pumpUntil([] { return !Utils::isAnalyticsAllowed(); }));
    // Counted after the permission answer has been handled, so that request is already included
    // and only a new report could raise the number.
    const size_t before = api_.queries().size();
    Utils::reportAction(5, "");
    pump_.frames(5);
    EXPECT_EQ(api_.queries().size(), before);
}

TEST_F(Statistics, RegionChoiceIsReportedOnlyForARealRegionWhenAsked) {
    // A running scene is there for the toast expected below.
    cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
    auto* profile = UserProfile::getInstance();
    profile->setAccountSelectServer(0, true);
    profile->setAccountSelectServer(-1, true);
    // A real region, but the flag is false: the choice is stored without a report. The two calls
    // above ask for a report, but 0 and -1 do not count as regions.
    profile->setAccountSelectServer(5, false);
    pump_.frames(3);
    EXPECT_TRUE(api_.queries().empty());
    EXPECT_EQ(profile->getAccountSelectServer(), 5);

    // A nonzero ret marks a refusal, whose msg should appear as the toast text.
    api_.answer("Anony", "accept_select_area", R"({"ret":3,"msg":"region closed"})");
    profile->setAccountSelectServer(6, true);
    auto report = nextReport();
    EXPECT_EQ(report["m"], "Anony");
    EXPECT_EQ(report["region_ids"], "6");
    EXPECT_TRUE(pumpUntil([&] { return CoreTestSupport::shownToastText() == "region closed"; }));
    ToastManager::destroyInstance();
}

} // namespace
