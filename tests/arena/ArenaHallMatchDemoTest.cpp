// The arena hall as a player comes back to it from a match against the local
// service: the match started from the hall's start button, played on the
// service's game server against the demo's opponent and ended with its
// result; then the player leaves it, or fights again, and the hall's record
// and its ranking read the service's figures after the match.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DemoLobbyFixture.h"
#include "2d/CCScene.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_catalogue.h"
#include "arena/ArenaRankItem.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaUserInfo.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/AreanRankLayout.h"
#include "arena/GameArenaScene.h"
#include "base/CCDirector.h"
#include "battle/BattlePages.h"
#include "battle/GameBattleResultDialog.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "gameserver/GameServer.h"
#include "speedtest/RegionManager.h"
#include "start/DialogConnectGS.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"

namespace {

constexpr int kArenaGame = 1013;  // 拳皇对决 (tests/data/demo/arena.json)
// The hall's record cards: the score, the fights and the wins.
constexpr int kScoreCard = 0;
constexpr int kFightsCard = 2;
constexpr int kWinsCard = 3;

struct Figures {
    int score = -1;
    int fights = -1;
    int wins = -1;
};

class ArenaHallMatchDemo : public lobby_test::DemoLobbyFixture {
protected:
    void SetUp() override {
        DemoLobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        registerBattlePages();
        // The service's regions, measured fast: the hall's match starts on them.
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

    // What the service holds of the player in the arena now.
    Figures serviceFigures() {
        ptc::GetArenaInfo::request hall;
        hall.set_game_id(kArenaGame);
        hall.set_fight_game_id(kArenaGame);
        const auto answer = ask<ptc::GetArenaInfo::response>(hall, "Fight", "fight_game_record");
        if (!answer || answer->ret() != 0) return {};
        const auto& record = answer->fight_game_record().myrecord();
        return {record.score(), record.fight_count(), record.win_count()};
    }

    static std::string card(GameArenaScene* hall, int tag) {
        return hall->getMyInfoPage()->getCard(tag)->valueLabel->getString();
    }
    // The score the ranking's row of the player shows, or empty.
    static std::string rankedScore(GameArenaScene* hall) {
        for (cocos2d::ui::Widget* item : hall->getRankPage()->getList()->getItems()) {
            auto* row = dynamic_cast<ArenaRankItem*>(item);
            if (row && row->getRecord().account_id() == kDemoPlayer) return row->getScore()->getString();
        }
        return "";
    }
    static std::string shown(GameArenaScene* hall) {
        return card(hall, kScoreCard) + " / " + card(hall, kFightsCard) + " / " + card(hall, kWinsCard) +
               ", ranked " + rankedScore(hall);
    }
    static bool shows(GameArenaScene* hall, const Figures& figures) {
        return card(hall, kScoreCard) == std::to_string(figures.score) &&
               card(hall, kFightsCard) == std::to_string(figures.fights) &&
               card(hall, kWinsCard) == std::to_string(figures.wins) &&
               rankedScore(hall).rfind(Utils::formatLocalized("arena_rank_total", figures.score), 0) == 0;
    }

    GameArenaScene* openHall() {
        GameArenaScene* hall = GameArenaScene::create(kArenaGame, kArenaGame);
        cocos2d::Director::getInstance()->pushScene(hall);
        EXPECT_TRUE(pumpUntil([&] {
            return hall->getTitleText()->getString() == "拳皇对决" && !rankedScore(hall).empty() &&
                   DialogWaiting::workingCount() == 0;
        })) << "the hall never showed its record and ranking";
        return hall;
    }

    // The hall's start pressed by a touch, and every question after it
    // answered as a player goes on, until the match runs.
    bool playFromHall(GameArenaScene* hall) {
        webapi_test::touchCentre(pump, hall->getStartButton());
        return goOnUntilTheMatchRuns();
    }
    bool goOnUntilTheMatchRuns() {
        const std::vector<std::string> goOn = {Utils::getString("arena_testless_start_lab"),
                                               Utils::getString("gameinfo_start_game_lab")};
        return pumpUntil(
            [&] {
                if (gameScene() && Global::getGameState() == 2) return true;
                // The servers the hall offers, as they come ticked.
                for (ArenaServerDialog* choice : webapi_test::descendantsOf<ArenaServerDialog>(
                         cocos2d::Director::getInstance()->getRunningScene())) {
                    if (!choice->isShowing()) continue;
                    FocusManager::setFocus(choice->getFinishButton());
                    pressFocused(choice->getFinishButton());
                    return false;
                }
                for (DialogMessage* box : messages()) {
                    if (!box->isShowing()) continue;
                    auto* offer = dynamic_cast<DialogConnectGS*>(box);
                    for (size_t i = 0; i < box->getButtonCount(); ++i) {
                        cocos2d::ui::Button* button = box->getButton(static_cast<int>(i));
                        const bool start = offer ? offer->getPage() == DialogConnectGS::kStartPage && i == 0
                                                 : std::find(goOn.begin(), goOn.end(), button->getTitleText()) !=
                                                       goOn.end();
                        if (!start) continue;
                        FocusManager::setFocus(button);
                        pressFocused(button);
                        return false;
                    }
                }
                return false;
            },
            std::chrono::seconds(40));
    }

    // Ends the match and waits for its result on the player's screen.
    GameBattleResultDialog* endTheMatch() {
        GameScene* scene = gameScene();
        if (!scene || !pumpUntil([&] { return scene->getParam().getPlayer(1).isValid(); })) return nullptr;
        service.gameServer().endMatches();
        GameBattleResultDialog* shown = nullptr;
        pumpUntil(
            [&] {
                const auto dialogs = webapi_test::descendantsOf<GameBattleResultDialog>(
                    cocos2d::Director::getInstance()->getRunningScene());
                shown = dialogs.empty() ? nullptr : dialogs.front();
                return shown != nullptr;
            },
            std::chrono::seconds(20));
        return shown;
    }
    // The result dialog's button of that title key, pressed by a touch.
    void pressResultButton(GameBattleResultDialog* result, const char* titleKey) {
        for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(result)) {
            if (button->getTitleText() == Utils::getString(titleKey)) {
                webapi_test::touchCentre(pump, button);
                return;
            }
        }
        ADD_FAILURE() << "no " << titleKey << " on the result";
    }
};

// The player leaves the match from its result, or fights again: either way
// he meets the hall again, and its record (score, fights, wins) and his row
// of the ranking read what the service holds after the match.
TEST_F(ArenaHallMatchDemo, BackFromAMatchTheHallAndItsRankingReadTheServicesFigures) {
    for (const char* way : {"game_battle_exit", "game_battle_rematch"}) {
        SCOPED_TRACE(way);
        GameArenaScene* hall = openHall();
        const Figures before = serviceFigures();
        ASSERT_TRUE(shows(hall, before)) << "the hall opens on " << shown(hall) << ", the service " << before.score
                                         << " / " << before.fights << " / " << before.wins;

        ASSERT_TRUE(playFromHall(hall)) << "the match did not start";
        GameBattleResultDialog* result = endTheMatch();
        ASSERT_NE(result, nullptr) << "the match's result never showed";
        const Figures after = serviceFigures();
        ASSERT_EQ(after.score, result->getResult().score());
        ASSERT_EQ(after.fights, before.fights + 1);

        pressResultButton(result, way);
        ASSERT_TRUE(pumpUntil([&] {
            return cocos2d::Director::getInstance()->getRunningVirtualScene() == hall &&
                   Global::getGameState() == 0;
        })) << "the player never came back to the hall";
        EXPECT_TRUE(pumpUntil([&] { return shows(hall, after); }))
            << "the hall reads " << shown(hall) << ", the service " << after.score << " / " << after.fights << " / "
            << after.wins;

        // The rematch queues again: its second match is left at once.
        if (std::string(way) == "game_battle_rematch") {
            ASSERT_TRUE(goOnUntilTheMatchRuns()) << "the rematch did not start";
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                "GAMESCENE_EVENTCUSCOMNAME", ZervaEventData::create("GAMESCENE_STANDARD_EXITSCENE", 0));
            ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        }
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

}  // namespace
