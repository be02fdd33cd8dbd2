// The save page of a demo game, answered by the local service from the demo
// data: what `scripts/run --local` shows, and the service keeping the
// changes the page makes.
#include <atomic>
#include <memory>

#include "ImTestServer.h"
#include "ui/AnyImageView.h"
#include "testing/Patience.h"
#include "DemoServiceFixture.h"
#include "SavesTestSupport.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsRecords.h"
#include "saves/BuySaveDialog.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveMarketLayer.h"
#include "saves/SaveMarketScene.h"
#include "saves/SaveScene.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/UseSaveDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

// The expected serials (301, 303, 304) and saves (3011, 3012) below are the demo data's for this
// game and this account, so changing either id means changing those too.
constexpr int kDemoGame = 1019;
constexpr int kDemoPlayer = 10001;

// Gives a test the local service plus a GLS instance on top of it. The instance exists from SetUp
// on but connects to nothing until a test calls connectLobby, so the page tests run without a
// lobby connection.
class SaveDemo : public localservice::DemoServiceFixture<SavesFixture> {
protected:
    void SetUp() override {
        DemoServiceFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lobby glue would be built over a service that never came up.
        if (HasFatalFailure()) return;
        MyUser::setAccountId(kDemoPlayer);
        GLS::Environment env;
        // A raw pointer: the fixture's unique_ptr keeps the ownership, which is why leaveService
        // has to decide when the thread goes.
        env.worker = worker.get();
        // The reconnect loop waits for the case's own word: nothing retries.
        env.postDelayed = [](GLS::Task, int) {};
        // Time stands still at 1000 for the glue, so the difference between two of its clock
        // readings is 0.
        env.clock = [] { return 1000.0; };
        gls = GLS::createInstance(std::move(env));
    }
    // The thread goes between shutdown and destruction: a call still posted on it, such as
    // start(), holds the plain GLS pointer and must not find the instance destroyed.
    void leaveService() override {
        GLS::shutdownInstance();
        worker.reset();
        GLS::destroyInstance();
        // The CA file is a global setting; left as connectLobby put it, it would carry over into
        // the next test.
        CoreSettings::setTlsCaFile("");
    }

    // Pushes a new page, so a second call shows what the service has kept and not what an earlier
    // page remembered. It checks with EXPECT because ASSERT needs a function returning void.
    SaveScene* openDemo() {
        SaveScene* page = SaveScene::create(kDemoGame, ptc::gameinfo_entity());
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return !page->getShownSaves().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }

    // Signs in to the service's lobby, which speaks TLS with the test authority.
    void connectLobby() {
        // Host, port and CA file are set before start() is posted, since the worker may run it at
        // once.
        Global::setGlsHost("127.0.0.1");
        Global::setGlsPort(service.lobbyPort());
        CoreSettings::setTlsCaFile(ImTestServer::caFile());
        // The result is shared with the worker's task, so a late start() still has somewhere to
        // write if the wait below gives up and this function returns. -100 stands for no answer
        // yet, 0 for success.
        auto result = std::make_shared<std::atomic<int>>(-100);
        GLS* glue = gls;
        worker->post([result, glue] { *result = glue->start(); });
        ASSERT_TRUE(pumpUntil([&] { return *result != -100; }));
        ASSERT_EQ(*result, 0);
        // The client's own 0 does not show that the server has the account signed in; a record
        // pushed before that might reach nobody.
        ASSERT_TRUE(service.lobby().waitForSignedIn(1, cocos2d::testing::kPatience));
    }
    // Counts over the service's whole request log, page and market alike, so callers take the
    // count before an action and compare with it afterwards.
    size_t serialLoads() {
        size_t loads = 0;
        for (const auto& request : service.webApi().requests()) {
            if (request.module() == "GameSave" && request.action() == "my_serial_list") ++loads;
        }
        return loads;
    }

    std::unique_ptr<WorkThread> worker = std::make_unique<WorkThread>();
    GLS* gls = nullptr;
};

TEST_F(SaveDemo, TheDemoGameShowsItsSerialAndADeleteStaysDone) {
    SaveScene* page = openDemo();
    EXPECT_EQ(301, page->getSerialId());
    EXPECT_EQ("王城前", cardsOf(page->getSaveList())[0]->remarkLabel()->getString());
    EXPECT_TRUE(page->getSerialItem()->getPurchaseMark()->isVisible());
    EXPECT_EQ(3011, page->getShownSaves()[0].id());

    // Copy is offered: the market serial 303 is bought.
    padStroke(1004);
    auto* options = standing<UseSaveDialog>();
    ASSERT_NE(nullptr, options);
    EXPECT_NE(nullptr, options->getOption(UseSaveDialog::kCopy));
    // Delete does not act at once: it puts up one message, and the save goes when that message's
    // button 1 is pressed.
    pressWidget(options->getOption(UseSaveDialog::kDelete));
    ASSERT_EQ(1u, messages().size());
    pressWidget(messages().front()->getButton(1));
    // With 3011 gone, the next save moves up, so the change shows in the id at index 0.
    ASSERT_TRUE(pumpUntil([&] { return page->getShownSaves()[0].id() != 3011; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(3012, page->getShownSaves()[0].id());

    // Entering again reads the serials anew: the save stays deleted.
    director()->popScene();
    pump.frames(1);
    page = openDemo();
    EXPECT_EQ(3012, page->getShownSaves()[0].id());
}

TEST_F(SaveDemo, TheLobbysWordThatTheSavesChangedReloadsThePage) {
    connectLobby();
    SaveScene* page = openDemo();
    // Read after openDemo, whose own load is thus already part of the baseline.
    const size_t loads = serialLoads();
    Tarnix::GlsPush other;
    other.type = 3;
    // The push of another type goes first. Had it caused a load too, the count at the end would be
    // loads + 2 instead of loads + 1.
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 6, other));
    Tarnix::GlsPush changed;
    changed.type = SaveScene::kSavesChangedPush;
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 6, changed));
    ASSERT_TRUE(pumpUntil([&] { return serialLoads() > loads; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // A few frames more give a second, unwanted load the time to show up before the count is
    // checked.
    pump.frames(5);
    EXPECT_EQ(loads + 1, serialLoads());
    EXPECT_EQ(page, director()->getRunningVirtualScene());
}

TEST_F(SaveDemo, TheDemoMarketSellsASerialThatStaysBoughtAndBecomesTheDefault) {
    MyUser::setGold(300);
    // With this flag true, a first purchase is followed by a guide dialog, which would stand in
    // the way of the later steps.
    UserProfile::getInstance()->setCustomIsFirestEnterSaveMarketDialog(false);
    auto openMarket = [&] {
        const size_t before = serialLoads();
        auto* scene = SaveMarketScene::create(kDemoGame, 10194);
        director()->pushScene(scene);
        // The request count proves that this scene asked the service, and the filled list that the
        // answer has been taken in; either alone could hold too early.
        EXPECT_TRUE(pumpUntil([&] { return serialLoads() > before && !scene->getLayer()->getSerials().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return scene->getLayer();
    };
    // The return type is deduced as a value, so the caller gets a copy that a later reload of the
    // market's list cannot change. An unknown id gives a default-built entity.
    auto find = [](SaveMarketLayer* market, int id) {
        for (const ptc::serial_entity& serial : market->getSerials()) {
            if (serial.id() == id) return serial;
        }
        return ptc::serial_entity();
    };

    // Opened for its charge point, the new serial is shown, seen and on sale.
    SaveMarketLayer* market = openMarket();
    ASSERT_EQ(304, market->getSelectedSerialId());
    EXPECT_TRUE(market->getTryButton()->isVisible()) << "half an hour of trial";
    EXPECT_TRUE(market->getBuyButton()->isVisible());
    EXPECT_EQ("40", market->getPriceText()->getString());
    EXPECT_TRUE(market->getOriginPriceText()->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return market->getRedDotCount() == 0; }));

    pressWidget(market->getBuyButton());
    ASSERT_TRUE(pumpUntil([] { return standing<BuySaveDialog>() != nullptr; }));
    // Taken with the buy dialog already standing, so the next load counted is the one that follows
    // the purchase.
    const size_t loads = serialLoads();
    pressWidget(standing<BuySaveDialog>()->buyButton);
    ASSERT_TRUE(pumpUntil([&] { return serialLoads() > loads; }));
    DialogMessage* offer = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (DialogMessage* box : messages()) {
            if (webapi_test::messageOf(box) == Utils::getString("saveserial_setdefault_tips1")) offer = box;
        }
        return offer != nullptr;
    }));
    // Looked up again by id, because the reload after the purchase has renewed the list.
    EXPECT_EQ(1, find(market, 304).is_buy());
    EXPECT_TRUE(market->getManageButton()->isVisible());
    pressWidget(offer->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return find(market, 304).is_default() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());

    // Entering again reads the serials anew: bought, the default, seen.
    director()->popScene();
    pump.frames(2);
    market = openMarket();
    const ptc::serial_entity again = find(market, 304);
    EXPECT_EQ(1, again.is_buy());
    EXPECT_NE(1, again.is_reddot());
    // Checked before the cast below: an index of -1 would become a huge size_t and read outside
    // the list.
    ASSERT_GE(market->getDefaultIndex(), 0);
    EXPECT_EQ(304, market->getSerials()[static_cast<size_t>(market->getDefaultIndex())].id());
    EXPECT_EQ(0, market->getRedDotCount());
}

// A row of the market is named by its serial's short name alone: a demo
// serial without one is a row that shows nothing but its marks.
TEST_F(SaveDemo, EveryRowOfTheDemoMarketAndItsDetailCarryTheSerialsName) {
    UserProfile::getInstance()->setCustomIsFirestEnterSaveMarketDialog(false);
    auto* scene = SaveMarketScene::create(kDemoGame, 10194);
    director()->pushScene(scene);
    SaveMarketLayer* market = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return !market->getSerials().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // A copy, so the loop's bounds and ids stay fixed while the presses work on the market itself.
    const std::vector<ptc::serial_entity> serials = market->getSerials();
    ASSERT_EQ(3u, serials.size()) << "the game's two serials on sale and the player's own";
    for (size_t i = 0; i < serials.size(); ++i) {
        SCOPED_TRACE(serials[i].id());
        cocos2d::ui::Button* row = market->cellButton(static_cast<int>(i));
        ASSERT_NE(nullptr, row);
        EXPECT_FALSE(row->getTitleText().empty()) << "a row without its name";
        pressWidget(row);
        // The detail is read once the market reports this row as shown; earlier it might still
        // carry the name of the row before.
        ASSERT_TRUE(pumpUntil([&] { return market->getShownIndex() == static_cast<int>(i); }));
        EXPECT_FALSE(market->getNameText()->getString().empty()) << "a detail without its name";
        EXPECT_TRUE(market->getCoverImage()->isVisible());
    }
}

}  // namespace
}  // namespace saves_test
