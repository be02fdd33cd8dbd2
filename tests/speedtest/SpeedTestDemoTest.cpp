// The speed test against the local service, as `scripts/run --local` runs
// it: the demo's region list, a real all-region test against its WebSocket
// test server, the pick of the best region, and the next region list that
// carries the results and the choice.
#include <string>

#include "DemoServiceFixture.h"
#include "testing/Patience.h"
#include "SpeedDialogSupport.h"
#include "api/records/calls_catalogue.h"
#include "core/UserProfile.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedIntelligentDialog.h"
#include "speedtest/SpeedLayer.h"
#include "speedtest/SpeedRegionItem.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "ui/UIText.h"

namespace {

using namespace speedtest_test;

class SpeedTestDemo : public localservice::DemoServiceFixture<SpeedDialogFixture> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The real measurement, against the service's speed-test servers.
        SpeedTest::setMeasurement(nullptr);
    }
    // A fresh list from the service.
    void loadRegions() {
        RegionManager::destroyInstance();
        bool done = false;
        RegionManager::getInstance()->requestRegionList([&] { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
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
    ASSERT_TRUE(pumpUntil([&] { return !shown<SpeedBestRegionSelectDialog>().empty(); }, cocos2d::testing::kPatience));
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

TEST_F(SpeedTestDemo, TheRegionPageListsTheDemoRegionsAndTheOneKeyTestMeasuresThemForReal) {
    // As the sign-in leaves it: a list is held, the page fetches its own.
    RegionManager::getInstance()->setRegions({region(99)});
    SpeedLayer* layer = pushRegionPage();
    ASSERT_NE(layer, nullptr);
    auto rows = [layer] { return regionRows(layer); };
    auto ids = [&] {
        std::vector<int> listed;
        for (SpeedRegionItem* row : rows()) listed.push_back(row->getRegion().id());
        return listed;
    };
    // The never-measured third region carries the service's red dot.
    ASSERT_EQ(ids(), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(rows()[0]->getChildByTag(SpeedRegionItem::kTagRedDot)->isVisible());
    EXPECT_EQ(static_cast<cocos2d::ui::Text*>(rows()[1]->getChildByTag(SpeedRegionItem::kTagBandwidth))->getString(),
              "8.00");

    SpeedIntelligentDialog* test = SpeedIntelligentDialog::create(nullptr, SpeedIntelligentDialog::kKindChoice);
    ASSERT_NE(test, nullptr);
    test->show();
    ASSERT_TRUE(pumpUntil([&] { return !dialogsWith<SpeedTestDialogSuccess>().empty(); }, cocos2d::testing::kPatience));
    const int chosen = UserProfile::getInstance()->getAccountSelectServer();
    EXPECT_GE(chosen, 1);
    pressEnter();
    // The page listed the measured regions again: none without a bandwidth.
    ASSERT_EQ(rows().size(), 3u);
    for (SpeedRegionItem* row : rows()) {
        SCOPED_TRACE(row->getRegion().id());
        EXPECT_GT(row->getRegion().last_speed_test().kbps(), 1024);
        EXPECT_FALSE(row->getChildByTag(SpeedRegionItem::kTagRedDot)->isVisible());
        EXPECT_EQ(row->getChildByTag(SpeedRegionItem::kTagChosenMark)->isVisible(), row->getRegion().id() == chosen);
    }
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
}

}  // namespace
