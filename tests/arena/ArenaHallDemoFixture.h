// The arena hall against the local service: the demo player signed in with
// the service's regions measured fast and a pad seated, the hall opened with
// its record and ranking, and its offer given up by keys as a player does it:
// the start clicked, the servers it offers kept, then on 对手已找到 Right to
// 放弃 and Return, and on the give-up question Left to 确定 and Return.
// Shared by the pumped suites and the window suite.
#pragma once

#include <string>
#include <vector>

#include "DemoLobbyFixture.h"
#include "2d/CCScene.h"
#include "api/records/calls_catalogue.h"
#include "arena/ArenaServerDialog.h"
#include "arena/AreanRankLayout.h"
#include "arena/ArenaRankItem.h"
#include "arena/GameArenaScene.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "speedtest/RegionManager.h"
#include "start/DialogConnectGS.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"

namespace arena_test {

class ArenaHallDemoFixture : public lobby_test::DemoLobbyFixture {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;
    static constexpr int kArenaGame = 1013;  // 拳皇对决 (tests/data/demo/arena.json)

    void SetUp() override {
        DemoLobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        // The service's regions, measured fast: the hall offers them.
        ptc::region_list::request listed;
        const auto regions = ask<ptc::region_list::response>(listed, "Client", "region_list");
        ASSERT_TRUE(regions && regions->ret() == 0);
        std::vector<ptc::Region> measured = regions->regions();
        for (ptc::Region& region : measured) region.mutable_last_speed_test().set_kbps(20000);
        RegionManager::getInstance()->setRegions(measured);
        UserProfile::getInstance()->setAccountArenaSelectServer("");
        UserProfile::getInstance()->setAccountArenaUnSelectServer("");
        UserProfile::getInstance()->setOptionDisplaySize(3);
        seatPad();
    }

    // The hall, once it shows its title and the ranking's rows.
    GameArenaScene* openRankedHall() {
        GameArenaScene* hall = GameArenaScene::create(kArenaGame, kArenaGame);
        cocos2d::Director::getInstance()->pushScene(hall);
        EXPECT_TRUE(pumpUntil([&] {
            return hall->getTitleText()->getString() == "拳皇对决" && rankedRows(hall) > 0 &&
                   DialogWaiting::workingCount() == 0;
        })) << "the hall never showed its ranking";
        pump.frames(2);
        return hall;
    }
    static int rankedRows(GameArenaScene* hall) {
        int rows = 0;
        for (cocos2d::ui::Widget* item : hall->getRankPage()->getList()->getItems()) {
            auto* row = dynamic_cast<ArenaRankItem*>(item);
            if (row && row->getRecord().account_id() > 0) ++rows;
        }
        return rows;
    }

    template <class D>
    static D* showing() {
        for (D* dialog : webapi_test::descendantsOf<D>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (dialog->isShowing()) return dialog;
        }
        return nullptr;
    }

    // The start clicked, the offered servers kept with 完成, and the offer
    // the lobby then makes given up by keys.
    void giveUpTheOfferByKeys(GameArenaScene* hall) {
        webapi_test::touchCentre(pump, hall->getStartButton());
        ArenaServerDialog* servers = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (servers = showing<ArenaServerDialog>()) != nullptr; }))
            << "the start offered no servers";
        pump.frames(2);
        webapi_test::touchCentre(pump, servers->getFinishButton());
        DialogConnectGS* offer = nullptr;
        ASSERT_TRUE(pumpUntil(
            [&] {
                offer = showing<DialogConnectGS>();
                return offer && offer->getPage() == DialogConnectGS::kStartPage;
            },
            std::chrono::seconds(30)))
            << "the lobby made no offer";
        // Each page of the offer takes keys once it has stood its first half
        // second, as a player who reads it answers.
        pump.advance(Dialog::kSettleSeconds);
        stroke(KeyCode::KEY_RIGHT_ARROW);
        ASSERT_EQ(FocusManager::getFocusedWidget(), offer->getButton(1)) << "Right did not reach 放弃";
        stroke(KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil([&] { return offer->getPage() == DialogConnectGS::kGiveUpPage; }));
        pump.advance(Dialog::kSettleSeconds);
        stroke(KeyCode::KEY_LEFT_ARROW);
        ASSERT_EQ(FocusManager::getFocusedWidget(), offer->getButton(0)) << "Left did not reach 确定";
        stroke(KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil([&] {
            return !showing<DialogConnectGS>() && DialogWaiting::workingCount() == 0 &&
                   Global::getGameState() == 0 &&
                   cocos2d::Director::getInstance()->getRunningVirtualScene() == hall;
        })) << "the offer was not given up";
        pump.frames(3);
    }

    // Whether the player sees the widget on the hall: nothing over it hides
    // it, it lies on the screen, and one of the page view's pages only
    // while that page is the one shown.
    static bool shownOnTheHall(GameArenaScene* hall, cocos2d::ui::Widget* widget) {
        if (!widget || !FocusManager::isVisibleInTree(widget)) return false;
        const WorldFrame frame = FocusManager::getWorldFrame(widget);
        if (frame.right <= 0 || frame.left >= 1920 || frame.top <= 0 || frame.bottom >= 1080) return false;
        cocos2d::ui::PageView* pages = hall->getPageView();
        cocos2d::ui::Widget* shownPage = pages->getItem(pages->getCurrentPageIndex());
        for (cocos2d::Node* up = widget; up; up = up->getParent()) {
            if (up->getParent() == pages->getInnerContainer()) return up == shownPage;
        }
        return true;
    }
};

}  // namespace arena_test
