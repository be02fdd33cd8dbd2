// The speed test against the local service, as `scripts/run --local` runs
// it: the demo's region list, a real all-region test against its WebSocket
// test server, the pick of the best region, and the next region list that
// carries the results and the choice.
#include <string>

#include "LocalService.h"
#include "SpeedDialogSupport.h"
#include "api/records/calls_catalogue.h"
#include "core/UserProfile.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"

namespace {

using namespace speedtest_test;

class SpeedTestDemo : public SpeedDialogFixture {
protected:
    void SetUp() override {
        SpeedDialogFixture::SetUp();
        if (HasFatalFailure()) return;
        SpeedTest::setMeasurement(nullptr);
        std::string error;
        ASSERT_TRUE(service.start(&error)) << error;
        UserProfile* profile = UserProfile::getInstance();
        profile->setOptionWebURL(service.webUrl());
        profile->setDeviceId("demo-device-1");
        profile->setAccountLoginToken("demo-token-1");
    }
    void TearDown() override {
        SpeedDialogFixture::TearDown();
        service.stop();
        std::string text;
        for (const std::string& problem : service.problems()) text += "  " + problem + "\n";
        EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
    }
    // A fresh list from the service.
    void loadRegions() {
        RegionManager::destroyInstance();
        bool done = false;
        RegionManager::getInstance()->requestRegionList([&] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }

    localservice::LocalService service;
};

TEST_F(SpeedTestDemo, AllRegionsAreMeasuredTheBestIsChosenAndTheNextListRemembersBoth) {
    ASSERT_NO_FATAL_FAILURE(loadRegions());
    const std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].speed_test_ws_port(), std::to_string(service.media().port()));
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), 1) << "the service's selection, measured before";
    EXPECT_EQ(regions[2].last_speed_test().kbps(), -1) << "never measured";

    SpeedAllTestDialog* dialog = SpeedAllTestDialog::create(regions, SpeedAllTestDialog::kModeRegionList, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return !shown<SpeedBestRegionSelectDialog>().empty(); }, std::chrono::seconds(60)));
    SpeedBestRegionSelectDialog* choice = shown<SpeedBestRegionSelectDialog>()[0];
    ASSERT_EQ(choice->getCards().size(), 3u);
    const ptc::Region best = choice->getRegions()[0];
    EXPECT_GT(best.last_speed_test().kbps(), 1024);
    EXPECT_EQ(speedEvents.size(), 3u);
    pressEnter();
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), best.id());
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& request : service.webApi().requests()) {
            if (request.module() == "Anony" && request.action() == "accept_select_area") return true;
        }
        return false;
    }));

    ASSERT_NO_FATAL_FAILURE(loadRegions());
    for (const ptc::Region& listed : RegionManager::getInstance()->regions()) {
        SCOPED_TRACE(listed.id());
        EXPECT_GT(listed.last_speed_test().kbps(), 1024);
        EXPECT_GE(listed.last_speed_test().ping(), 15);
        EXPECT_EQ(listed.is_selected(), listed.id() == best.id() ? 1 : 0);
    }
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), best.id()) << "kept: measured and chosen";
}

}  // namespace
