// The arena hall as a player comes back to it from a match against the local
// service: the match started from the hall's start button, played on the
// service's game server against the demo's opponent and ended with its
// result; then the player leaves it, or fights again, and the hall's record
// and its ranking read the service's figures after the match. Or he keeps
// the match's video (保存录像): the gold the service took shows on the home
// page and the user page, and the video is watched from MY VIDEOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ArenaHallDemoFixture.h"
#include "2d/CCScene.h"
#include "2d/CCLabel.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_catalogue.h"
#include "api_support/PictureWords.h"
#include "arena/ArenaRankItem.h"
#include "arena/ArenaServerDialog.h"
#include "core/NodeUtils.h"
#include "ui/Toast.h"
#include "ui/Dialog.h"
#include "ui/UIText.h"
#include "arena/ArenaWaitDialog.h"
#include "arena/ArenaUserInfo.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/AreanRankLayout.h"
#include "arena/GameArenaScene.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/MyArenaVideoListItem.h"
#include "arena/MyArenaVideoScene.h"
#include "base/CCDirector.h"
#include "battle/BattlePages.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/SaveVideoDialog.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "gameserver/GameServer.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "signin/HomepagePersionTabItem.h"
#include "speedtest/RegionManager.h"
#include "start/DialogConnectGS.h"
#include "ui/DialogMessage.h"
#include "ui/AnyImageView.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/LabelFadeout.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "userinfo/UserInfoScene.h"
#include "userinfo/UserInfoSidePanels.h"
#include "video/MyShortVideoScene.h"
#include "video/VideoHooks.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"

namespace {

// The hall's record cards: the score, the fights and the wins.
constexpr int kScoreCard = 0;
constexpr int kFightsCard = 2;
constexpr int kWinsCard = 3;

struct Figures {
    int score = -1;
    int fights = -1;
    int wins = -1;
};

class ArenaHallMatchDemo : public arena_test::ArenaHallDemoFixture {
protected:
    void SetUp() override {
        ArenaHallDemoFixture::SetUp();
        if (HasFatalFailure()) return;
        registerBattlePages();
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
    // What the service's account of the demo player holds in gold.
    int serviceGold() {
        return service.withState([](const Json::Value& state) {
            for (const Json::Value& each : state["accounts"]["accounts"]) {
                if (each["user"]["id"].asInt() == kDemoPlayer) return each["user"]["gold"].asInt();
            }
            return -1;
        });
    }
    // A match played from the hall and its video kept under the name from
    // its result: 保存录像, the name typed, 保存; the game then ends and the
    // player is back in the hall.
    bool keepTheVideoOfAMatch(GameArenaScene* hall, const std::string& name) {
        if (!playFromHall(hall)) return false;
        GameBattleResultDialog* result = endTheMatch();
        if (!result) return false;
        pressResultButton(result, "game_battle_save_video_lab");
        SaveVideoDialog* save = nullptr;
        if (!pumpUntil([&] {
                const auto shown = webapi_test::descendantsOf<SaveVideoDialog>(
                    cocos2d::Director::getInstance()->getRunningScene());
                save = shown.empty() ? nullptr : shown.front();
                return save != nullptr;
            })) {
            return false;
        }
        save->getNameInput()->setString(name);
        webapi_test::touchCentre(pump, save->getSaveButton());
        return pumpUntil([&] {
            return cocos2d::Director::getInstance()->getRunningVirtualScene() == hall && Global::getGameState() == 0 &&
                   DialogWaiting::workingCount() == 0;
        });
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

// Every text written under a node.
std::vector<std::string> textsUnder(cocos2d::Node* root) {
    std::vector<std::string> texts;
    for (auto* text : webapi_test::descendantsOf<cocos2d::ui::Text>(root)) texts.push_back(text->getString());
    for (auto* label : webapi_test::descendantsOf<cocos2d::Label>(root)) texts.push_back(label->getString());
    return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// The player goes from the home page to the hall, plays and keeps the
// match's video: the service takes its price, and back on the home page its
// header and card, then the user page's wallet, show the gold the service
// holds, not the gold from before the charge.
TEST_F(ArenaHallMatchDemo, KeepingAMatchsVideoShowsTheGoldTheServiceHoldsOnTheHomeAndUserPages) {
    // As the sign-in left it; the home page's adverts kept out of the way,
    // as the home page's own suites keep them.
    MyUser::setGold(serviceGold());
    service.webApi().answer("advert", "get_advert_entrance",
                            webapitest::WebApiReply::json(R"({"ret":0,"msg":"ok","content":[]})"));
    HomePageScene* home = HomePageScene::create();
    ASSERT_NE(home, nullptr);
    cocos2d::Director::getInstance()->pushScene(home);
    // The card as the page shows it now: the page builds its tiles again
    // when the player comes back to it.
    const auto card = [home]() -> HomepagePersionTabItem* {
        const auto cards = webapi_test::descendantsOf<HomepagePersionTabItem>(home);
        return cards.empty() ? nullptr : cards.front();
    };
    ASSERT_TRUE(pumpUntil([&] { return card() && home->getLayer() && DialogWaiting::workingCount() == 0; }))
        << "the home page never showed its card";
    const int before = serviceGold();
    ASSERT_EQ(home->getLayer()->getGoldText()->getString(), std::to_string(before));

    GameArenaScene* hall = openHall();
    ASSERT_TRUE(keepTheVideoOfAMatch(hall, "我的一战"));
    const int held = serviceGold();
    ASSERT_EQ(held, before - 20) << "the service took the video's price";

    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() == home; }));
    EXPECT_TRUE(pumpUntil([&] {
        return home->getLayer()->getGoldText()->getString() == std::to_string(held) && card() &&
               DialogWaiting::workingCount() == 0;
    })) << "the header shows " << home->getLayer()->getGoldText()->getString() << ", the service holds " << held;
    ASSERT_NE(card(), nullptr);
    EXPECT_TRUE(holds(textsUnder(card()), std::to_string(held))) << "the home card";
    EXPECT_FALSE(holds(textsUnder(card()), std::to_string(before)));

    UserInfoScene* user = UserInfoScene::create();
    ASSERT_NE(user, nullptr);
    cocos2d::Director::getInstance()->pushScene(user);
    pump.frames(3);
    const UserInfoScene::Widgets shown = user->widgets();
    EXPECT_EQ(shown.goldText->getString(), std::to_string(held)) << "the user page's wallet";
}

// The video kept after a match is the first of 我的擂台录像, which MY VIDEOS
// offers as the first cell of its selection row.
TEST_F(ArenaHallMatchDemo, AMatchsKeptVideoIsWatchedFromMyVideos) {
    // The one hook of the arena's registration MY VIDEOS uses, as the
    // launch fills it; the suite's other cases meet it empty.
    videoHooks().makeMyArenaVideoScene = [](int accountId, bool fromShortVideos) -> cocos2d::ZervaVirtualScene* {
        return MyArenaVideoScene::create(accountId, fromShortVideos);
    };
    struct Unhook {
        ~Unhook() { videoHooks().makeMyArenaVideoScene = nullptr; }
    } unhook;
    GameArenaScene* hall = openHall();
    ASSERT_TRUE(keepTheVideoOfAMatch(hall, "决战时刻"));

    MyShortVideoScene* mine = MyShortVideoScene::create();
    ASSERT_NE(mine, nullptr);
    cocos2d::Director::getInstance()->pushScene(mine);
    ASSERT_TRUE(pumpUntil([&] { return !mine->getQuickVideos().empty() && DialogWaiting::workingCount() == 0; }));
    pump.frames(2);
    ShortVideoListItem* arenaCell = mine->getSelectionList()->itemAt(0);
    ASSERT_NE(arenaCell, nullptr);
    EXPECT_EQ(webapi_test::describedPicture(arenaCell->getCoverImage()->getFileName()).words(),
              std::vector<std::string>{"擂台录像"})
        << "the cell says where it leads";
    webapi_test::touchCentre(pump, arenaCell);
    MyArenaVideoScene* saved = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        saved = dynamic_cast<MyArenaVideoScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return saved != nullptr;
    })) << "MY VIDEOS offers no way to the kept arena videos";
    ASSERT_TRUE(pumpUntil([&] { return saved->getGrid() && !saved->getVideos().empty(); }));
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    const ptc::arena_video_entity& kept = saved->getVideos().front();
    EXPECT_EQ(kept.video_name(), "决战时刻");
    EXPECT_EQ(kept.game_id(), kArenaGame);
    EXPECT_NE(kept.video_url(), "") << "a clip to watch";
    EXPECT_EQ(kept.win_id(), kDemoPlayer);
    EXPECT_EQ(kept.p1_account_info().score(), serviceFigures().score) << "the end panel's score";
    EXPECT_GT(kept.p2_account_info().score(), 0);
    ASSERT_TRUE(pumpUntil([&] { return saved->getGrid()->itemAt(0) != nullptr; }));
    MyArenaVideoListItem* tile = saved->getGrid()->itemAt(0);
    EXPECT_EQ(tile->getVideoName()->getLabel()->getString(), "决战时刻");
    EXPECT_EQ(tile->getGameName()->getLabel()->getString(), "拳皇对决");
    EXPECT_EQ(tile->getThumbs()->getString(), "0");
}

// The servers chosen, 服务器选择已保存 comes as the wait dialog opens: the
// notice stands below the dialog, never across its lower edge.
TEST_F(ArenaHallMatchDemo, TheServerChoicesNoticeStandsClearOfTheWaitDialogsEdge) {
    GameArenaScene* hall = openHall();
    webapi_test::touchCentre(pump, hall->getStartButton());
    const std::string saved = Utils::getString("arena_select_server_finish_tips");
    Toast* notice = nullptr;
    Dialog* wait = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        if (ArenaServerDialog* choice = showing<ArenaServerDialog>()) {
            FocusManager::setFocus(choice->getFinishButton());
            pressFocused(choice->getFinishButton());
        }
        notice = nullptr;
        for (Toast* toast : webapi_test::descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (webapi_test::textOf(toast) == saved) notice = toast;
        }
        wait = showing<ArenaWaitDialog>();
        return notice && wait;
    })) << "no notice over the wait dialog";
    pump.frames(3);
    const WorldFrame plate = NodeUtils::getWorldFrame(notice);
    const WorldFrame panel = NodeUtils::getWorldFrame(wait->getContent());
    EXPECT_FALSE(plate.bottom < panel.bottom && plate.top > panel.bottom)
        << "the notice " << plate.bottom << ".." << plate.top << " crosses the dialog's edge at " << panel.bottom;
    EXPECT_GE(plate.bottom, 0);
}

}  // namespace
