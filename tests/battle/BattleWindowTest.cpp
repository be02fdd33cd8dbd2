// A battle from start to end in a real window (Xvfb, Mesa's software
// OpenGL): a mode-5 game streams from the game test server in the game
// scene while the lobby test server pushes the battle's events, the test web
// API completes the seats and keeps the video; the head panels and the
// result dialog are compared at chosen pixels and kept beside the test.
#include "GameSceneTestSupport.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "api_support/ScreenPixels.h"
#include "api_support/WebApiTestSupport.h"
#include "battle/GameBattleGroupDialog.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleLayer.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/GameBattleRewardDialog.h"
#include "battle/GameBattleRoleChooseFinishDialog.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "ui/DialogWaiting.h"
#include "ui/UIButton.h"

using namespace game_test;
using webapi_test::nearColour;

namespace {

// Account id of the second seat. The fight answer in the test names 20 as well, so the two have to
// change together.
constexpr int kOpponent = 20;

class BattleWindow : public webapi_test::InWindow<GameSceneFixture> {
protected:
    BattleWindow() : InWindow("battle") {}

    // Tasks behind waiting dialogs are pumped to their end while the window is still open, before
    // the base class takes it down. The result flag is static and would otherwise carry over into
    // the next test of this process.
    void TearDown() override {
        if (window.isOpen()) {
            EXPECT_TRUE(pump.runUntil([] { return DialogWaiting::workingCount() == 0; }));
            GameBattleLayer::s_resultShown = false;
        }
        InWindow::TearDown();
    }

    // A battle record of group flag 1 with the panels' places.
    GameSceneParam battle() {
        GameSceneParam start = record(5);
        Tarnix::GlsConnectGSInfo assignment = start.getGsInfo();
        assignment.battleValue = 1;
        start.setGsInfo(assignment);
        ptc::GameBattleHeadPosition::response places;
        // The portrait's x also tells the sides apart: 200 puts name and score at 300, to the
        // right of the portrait, and 1720 puts them at 1620, to its left.
        for (int x : {200, 1720}) {
            ptc::players_entity entry;
            entry.set_portrait({x, 975});
            entry.set_name({x == 200 ? 300 : 1620, 990});
            entry.set_score({x == 200 ? 300 : 1620, 950});
            places.mutable_pos().mutable_players().push_back(entry);
        }
        places.mutable_pos().set_countdown({960, 900});
        start.setBattlePosition(places);
        // The start info is dropped and built anew as the last step, after the group flag and the
        // places are set.
        start.resetStartInfo();
        start.buildStartInfo();
        return start;
    }

    // The count is taken before the push, so an earlier event with the same code cannot satisfy
    // the wait. The result is false if the push fails or the event does not arrive.
    bool lobbyPush(int code, const Json::Value& value) {
        const size_t before = eventCount(code);
        return server.push(lobby_test::kAccount, code, value) && pumpUntilEvents(code, before + 1);
    }

    // The first dialog of type D below the running scene, or null; the loop never gets past its
    // first match.
    template <class D>
    D* shownDialog() const {
        for (auto* node : webapi_test::descendantsOf<D>(cocos2d::Director::getInstance()->getRunningScene())) {
            return node;
        }
        return nullptr;
    }

    // The game server's room members (notification 27): Ann in seat 0, Bob
    // in seat 1.
    void seatBoth() {
        Json::Value notify(Json::objectValue);
        notify["code"] = 27;
        notify["lists"] = Json::Value(Json::arrayValue);
        // The lists are nested: the outer array's first entry is the member list, and each member
        // has its own ints and texts.
        notify["lists"].append(Json::Value(Json::arrayValue));
        const std::pair<int, const char*> seats[] = {{lobby_test::kAccount, "Ann"}, {kOpponent, "Bob"}};
        for (int seat = 0; seat < 2; ++seat) {
            Json::Value member(Json::objectValue);
            member["ints"] = Json::Value(Json::arrayValue);
            // Seat and account id lead, six more values follow, and the loop below adds 24 zeros,
            // so a member carries 32 numbers. For Bob they begin 1, 20.
            for (int v : {seat, seats[seat].first, 0, 1, 0, 1, 0, 0}) member["ints"].append(v);
            for (int n = 0; n < 24; ++n) member["ints"].append(0);
            member["texts"] = Json::Value(Json::arrayValue);
            member["texts"].append(seats[seat].second);
            notify["lists"][0].append(member);
        }
        const int before = notifiedCount(27);
        gameServer->pushNotification(notify);
        EXPECT_TRUE(pumpUntil([&] { return notifiedCount(27) > before; }));
    }

    // Converts through the node's own space, so the positions and scales of its parents are
    // included and the result can be used to look up a pixel.
    static cocos2d::Vec2 centreOf(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }
};

TEST_F(BattleWindow, ABattleShowsItsPanelsOverTheStreamAndEndsWithItsResult) {
    // The answer is registered before the scene opens, so it is there whenever the seats ask for
    // it. Both leads have stars (2 and 3), which the pixel check of the last star needs.
    api.answer("Fight", "get_users_fight_info",
               R"({"ret":0,"msg":"","fight_info":[)"
               R"({"account_id":7,"score":1200,"fight_count":30,)"
               R"("team_info":{"use_token":1,"lead":{"star_level":2,"skin":{"pic":""}},"teammate":[]}},)"
               R"({"account_id":20,"score":900,"fight_count":12,)"
               R"("team_info":{"use_token":0,"lead":{"star_level":3,"skin":{"pic":""}},"teammate":[]}}]})");
    GameScene* scene = open(battle());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* layer = childOf<GameBattleLayer>(scene);
    ASSERT_NE(layer, nullptr);
    seatBoth();

    // The pushes have to keep this order: 24 brings up the role dialog, 29 with 1 replaces it with
    // the group dialog, and 28 and 29 with 2 close that one. Each step waits for the dialog it
    // causes before the next push.
    ASSERT_TRUE(lobbyPush(24, Json::Value(true)));
    ASSERT_TRUE(pumpUntil([&] { return shownDialog<GameBattleRoleChooseFinishDialog>() != nullptr; }));
    ASSERT_TRUE(lobbyPush(29, Json::Value(1)));
    ASSERT_TRUE(pumpUntil([&] { return shownDialog<GameBattleRoleChooseFinishDialog>() == nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return shownDialog<GameBattleGroupDialog>() != nullptr; }));
    ASSERT_TRUE(lobbyPush(28, Json::Value(2)));
    ASSERT_TRUE(lobbyPush(29, Json::Value(2)));
    ASSERT_TRUE(pumpUntil([&] { return shownDialog<GameBattleGroupDialog>() == nullptr; }));

    std::vector<GameBattleHeadInfo*> heads = webapi_test::childrenOf<GameBattleHeadInfo>(layer);
    ASSERT_EQ(heads.size(), 2u);
    // The score icons are not there at once, and the capture and the pixel checks below need both.
    ASSERT_TRUE(pumpUntil([&] { return heads[0]->getScoreIcon() && heads[1]->getScoreIcon(); }));
    for (auto* head : heads) EXPECT_EQ(head->getState(), 4);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/battle_panels.png", 3);
    for (auto* head : heads) {
        const cocos2d::Vec2 score = centreOf(head->getScoreIcon());
        EXPECT_TRUE(nearColour(at(score.x, score.y), {0x31, 0xED, 0x4D}, 24)) << "the score badge";
        // Checked before back() is read, so that the last child exists and is not the only one.
        ASSERT_GT(head->getStarsBox()->getChildrenCount(), 1);
        const cocos2d::Vec2 star = centreOf(head->getStarsBox()->getChildren().back());
        EXPECT_TRUE(nearColour(at(star.x, star.y), {0xF1, 0xC4, 0x0F}, 24)) << "the last star";
    }

    Json::Value result;
    // The content is a string that itself holds JSON, not a nested object. Its numbers fit the
    // fight answer above: 1200 plus 25 gives 1225.
    result["type"] = 10;
    result["content"] = R"({"result":1,"changed_score":25,"score":1225,"fight_id":88,)"
                        R"("save_video_chargepoint":{"gold":20},"card_reward":{"desc":"","item":[]}})";
    ASSERT_TRUE(lobbyPush(6, result));
    GameBattleResultDialog* dialog = nullptr;
    // The predicate stores the dialog as it finds it, so the pointer is set once the wait has
    // succeeded.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownDialog<GameBattleResultDialog>()) != nullptr; }));
    // These are the panels found before the result: they stay in place and only go from state 4 to
    // 5.
    for (auto* head : heads) EXPECT_EQ(head->getState(), 5);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/battle_result.png", 3);
    // The win picture at (575, 470) of the panel centred on the screen.
    EXPECT_TRUE(nearColour(at(385 + 575, 147.5f + 470), {0xF1, 0xC4, 0x0F}, 24)) << "the win picture";
    EXPECT_TRUE(nearColour(at(385 + 40, 147.5f + 40), {0x26, 0x2A, 0x33}, 24)) << "the panel";

    cocos2d::ui::Button* exit = nullptr;
    // The button is known by its localized title alone; if several carried it, the last one found
    // would be pressed.
    for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
        if (button->getTitleText() == Utils::getString("game_battle_exit")) exit = button;
    }
    ASSERT_NE(exit, nullptr);
    webapi_test::touchCentre(pump, exit);
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; })) << "the game stopped";
    shown = nullptr;
    pump.frames(3);
}

}  // namespace
