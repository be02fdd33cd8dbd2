// The offer of an assigned game server as the user meets it: the lobby
// assigns, the dialog counts down, rumbles the gamepads and answers the
// start, the give-up and the end of its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "api_support/LayoutChecks.h"
#include "gameserver/GameServer.h"
#include "JoinTestSupport.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "testing/Patience.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "start/DialogConnectGS.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/GameQueueScene.h"
#include "start/GameQueueServerDialog.h"
#include "start/RefusedJoin.h"
#include "speedtest/RegionManager.h"
#include "tarnix/gs/GsConnect.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

// Every rumble the dialog asks of the gamepads.
class RumbleLog : public cocos2d::ControllerBackend {
public:
    void rumble(int deviceId, int left, int right) override { calls.push_back({deviceId, left, right}); }
    struct Call {
        int deviceId, left, right;
    };
    std::vector<int> strengths() const {
        std::vector<int> out;
        for (const Call& call : calls) out.push_back(call.left);
        return out;
    }
    std::vector<Call> calls;
};

class ConnectGS : public JoinFixture {
protected:
    void SetUp() override {
        JoinFixture::SetUp();
        if (HasFatalFailure()) return;
        listenFor(kGameQueueSceneExitEvent);
        listenFor("DIALOG_CONNECTGS_START_GAME");
        listenFor("DISMISS_GAME_TOOLTIPS_ACTION");
        cocos2d::Controller::setBackend(&rumbles);
    }
    void TearDown() override {
        cocos2d::Controller::setBackend(nullptr);
        MyUser::setVip(false);
        MyUser::setSvip(false);
        JoinFixture::TearDown();
    }

    static Tarnix::GlsConnectGSInfo assignment(int seconds, int mode = 4) {
        Tarnix::GlsConnectGSInfo info;
        info.regionId = kRegion;
        info.roomId = 40;
        info.gsAddress = "127.0.0.1";
        info.confirmSeconds = info.vipConfirmSeconds = info.svipConfirmSeconds = seconds;
        info.gameId = kGame;
        info.gameMode = Tarnix::Game_Mode(mode);
        return info;
    }
    // The dialog over the running scene, made as the lobby's event 5 makes it.
    DialogConnectGS* offer(const Tarnix::GlsConnectGSInfo& info) {
        DialogConnectGS* dialog = DialogConnectGS::create(nullptr, info);
        if (dialog) dialog->show();
        pump.frames(1);
        return dialog;
    }
    // The user queues (for an arena match with mode 5) and the lobby
    // assigns the front of the queue.
    DialogConnectGS* assignedThroughTheLobby(int mode = 4) {
        GLS::StartGameParam start = tileStart();
        start.gameMode = Tarnix::Game_Mode(mode);
        if (gls->startGame(start) != 0 || !waitForJoins(joins() + 1)) return nullptr;
        if (!pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }) || !server.assignFront(kRegion)) {
            return nullptr;
        }
        pumpUntil([&] { return !shown<DialogConnectGS>().empty(); });
        waitForNoWaiting();
        return shown<DialogConnectGS>().empty() ? nullptr : shown<DialogConnectGS>().front();
    }
    bool gone(DialogConnectGS* dialog) {
        return pumpUntil([&] {
            for (DialogConnectGS* shownDialog : shown<DialogConnectGS>()) {
                if (shownDialog == dialog) return false;
            }
            return true;
        });
    }
    static std::string startTitle(DialogConnectGS* dialog) {
        cocos2d::ui::Button* start = dialog->getButton(0);
        auto* line = dynamic_cast<cocos2d::ui::RichText*>(start->getChildByTag(DialogConnectGS::kTagMembershipTitle));
        if (!line) return start->getTitleText();
        line->formatText();
        std::string text;
        for (cocos2d::Node* piece : line->getRenderedNodes()) {
            if (auto* label = dynamic_cast<cocos2d::Label*>(piece)) text += label->getString();
            if (dynamic_cast<cocos2d::Sprite*>(piece)) text += "[icon]";
        }
        return text;
    }
    // The lobby assigns the test game server, and the start's chain finds
    // its answers: the game record, the saves, the decoder check and a CPU
    // score.
    void serveStartsFrom(zerva_test::GameServer& game) {
        std::string error;
        ASSERT_TRUE(game.start(&error)) << error;
        lobbytest::LobbyTestServer::Options options;
        options.gsTcpPort = game.port();
        server.setAssignment(options);
        GamePrecedeCPUScoreTestItem::setBenchmark([] { return 24925; });
        api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空",
            "def_video_width":1280,"def_video_height":720,"mid_bitrate":4000,"controller":3,"category":1,
            "control_pic":""})"));
        api.answer("GameSave", "my_serial_list", WebApiReply::ok(R"("serialssave":[{"id":3}])"));
        api.answer("Game", "can_use_hevc", WebApiReply::ok(R"("can_use_hevc":1)"));
    }
    void pressPage(DialogConnectGS* dialog, const std::string& title) {
        press(dialog, title);
        pump.frames(2);
    }
    // The player's hand on the offer: the arrows and Return, or the pad's
    // D-pad and A.
    void sideways(bool pad, bool toTheRight) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (pad) {
            padStroke(toTheRight ? cocos2d::Controller::BUTTON_DPAD_RIGHT : cocos2d::Controller::BUTTON_DPAD_LEFT);
        } else {
            stroke(toTheRight ? Key::KEY_RIGHT_ARROW : Key::KEY_LEFT_ARROW);
        }
    }
    void confirm(bool pad) {
        if (pad) {
            padStroke(cocos2d::Controller::BUTTON_A);
        } else {
            stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        }
        pump.frames(2);
    }
    // Frame by frame until the time has run out and the question stands.
    void runOut(DialogConnectGS* dialog) {
        for (int frame = 0; frame < 60 * 30 && dialog->getPage() != DialogConnectGS::kRejoinPage; ++frame) {
            pump.frames(1);
        }
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
    }
    static cocos2d::Vec2 centreOf(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }

    RumbleLog rumbles;
};

TEST_F(ConnectGS, TheTimeFollowsTheMembershipAndMembersSeeTheirMarkInTheStartButton) {
    struct Case {
        const char* name;
        bool vip, svip;
        int mode;
        int total;
        std::string title;
        float buttonWidth;
    };
    const std::string go = Utils::getString("gls_start_game");
    const std::vector<Case> cases{
        {"neither", false, false, 4, 30, go + "(29)", 0},
        {"VIP", true, false, 4, 45, go + "(44[icon])", 385},
        {"SVIP, even with a longer VIP time", true, true, 4, 20, go + "(19[icon])", 385},
        {"SVIP in an arena: no mark", true, true, 5, 20, go + "(19)", 385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        Tarnix::GlsConnectGSInfo info = assignment(30, c.mode);
        info.vipConfirmSeconds = 45;
        info.svipConfirmSeconds = 20;
        DialogConnectGS* dialog = offer(info);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTotal(), c.total);
        EXPECT_EQ(startTitle(dialog), c.title);
        if (c.buttonWidth > 0) {
            EXPECT_EQ(dialog->getButton(0)->getContentSize().width, c.buttonWidth);
        }
        // The words, the seconds and the mark side by side on the plate, and
        // no second title under them, also once the membership changed.
        cocos2d::ui::Button* start = dialog->getButton(0);
        MyUser::setVip(!c.vip);
        MyUser::setSvip(false);
        pump.advance(1.0);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        pump.advance(1.0);
        if (auto* line = dynamic_cast<cocos2d::ui::RichText*>(start->getChildByTag(DialogConnectGS::kTagMembershipTitle))) {
            EXPECT_EQ(start->getTitleText(), "") << "the plain title under the member's line";
            pump.frames(1);
            const auto& pieces = line->getRenderedNodes();
            for (ssize_t i = 0; i < pieces.size(); ++i) {
                EXPECT_TRUE(webapi_test::standsInside(pieces.at(i), start)) << i;
                if (i > 0) {
                    EXPECT_TRUE(webapi_test::standApart(pieces.at(i - 1), pieces.at(i))) << i;
                }
            }
        }
        EXPECT_TRUE(DialogConnectGS::isShowing());
        dialog->dismiss();
        EXPECT_FALSE(DialogConnectGS::isShowing());
    }
}

TEST_F(ConnectGS, TheCountdownEndsInTheRejoinPageOneTickAfterZero) {
    DialogConnectGS* dialog = offer(assignment(30));
    const std::string go = Utils::getString("gls_start_game");
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    EXPECT_EQ(messageOf(dialog), Utils::formatLocalized("gls_start_game_tips", 30));
    EXPECT_EQ(startTitle(dialog), go + "(29)");
    pump.advance(1.0);
    EXPECT_EQ(startTitle(dialog), go + "(28)");

    // To the give-up page and back costs a second.
    pressPage(dialog, Utils::getString("gls_giveup_game"));
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kGiveUpPage);
    EXPECT_EQ(messageOf(dialog), Utils::getString("gls_giveup_game_tips"));
    pressPage(dialog, Utils::getString("common_cancel"));
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    EXPECT_EQ(startTitle(dialog), go + "(27)");

    pump.advance(27.0);
    EXPECT_EQ(startTitle(dialog), go + "(0)");
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    pump.advance(1.0);
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
    EXPECT_EQ(messageOf(dialog), Utils::getString("gls_rejoin_queue_tips"));
    EXPECT_EQ(buttonTitles(dialog),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("gls_rejoin_queue")}));
    dialog->dismiss();

    struct Edge {
        int seconds;
        int page;
        std::string title;
    };
    for (const Edge& e : {Edge{0, DialogConnectGS::kRejoinPage, ""}, Edge{-3, DialogConnectGS::kStartPage, ""}}) {
        SCOPED_TRACE(e.seconds);
        DialogConnectGS* edge = offer(assignment(e.seconds));
        pump.advance(2.0);
        EXPECT_EQ(edge->getPage(), e.page);
        if (e.page == DialogConnectGS::kStartPage) {
            EXPECT_EQ(startTitle(edge), e.title);
        }
        edge->dismiss();
    }
    DialogConnectGS* arena = offer(assignment(0, 5));
    EXPECT_EQ(messageOf(arena), Utils::getString("gls_rejoin_arena_tips"));
    EXPECT_EQ(buttonTitles(arena)[1], Utils::getString("gls_rejoin_arena"));
    arena->dismiss();
}

TEST_F(ConnectGS, GivingUpTellsTheLobbyAndLeavesTheQueue) {
    DialogConnectGS* dialog = assignedThroughTheLobby();
    ASSERT_NE(dialog, nullptr);
    const int assigned = dialog->getGsInfo().roomId;
    pressPage(dialog, Utils::getString("gls_giveup_game"));
    pressPage(dialog, Utils::getString("common_sure"));
    lobbytest::RequestLogEntry told;
    ASSERT_TRUE(server.waitForRequests("TellResult", 1, 3s, &told));
    EXPECT_EQ(told.args["regionId"], kRegion);
    EXPECT_EQ(told.args["roomId"], assigned);
    EXPECT_EQ(told.args["result"], 1);
    EXPECT_EQ(told.args["code"], 0);
    lobbytest::RequestLogEntry left;
    ASSERT_TRUE(server.waitForRequests("LeaveQueue", 1, 3s, &left));
    EXPECT_EQ(left.args["regionIds"], ids({kRegion}));
    EXPECT_TRUE(gone(dialog));
    EXPECT_FALSE(DialogConnectGS::isShowing());
    // The lobby takes the leave of the queue that offered the server: the
    // player reads that he left it, and no failure.
    const std::string leftWords = Utils::getString("gls_leave_queue_success");
    EXPECT_TRUE(pumpUntil([&] {
        const auto shown = toasts();
        return std::find(shown.begin(), shown.end(), leftWords) != shown.end();
    }));
    for (const std::string& toast : toasts()) {
        EXPECT_EQ(toast.find("退出排队失败"), std::string::npos) << toast;
    }
}

TEST_F(ConnectGS, TheRejoinPageQueuesAgainOrOnlyClosesTheQueueScene) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again);
        heard.clear();
        DialogConnectGS* dialog = assignedThroughTheLobby();
        ASSERT_NE(dialog, nullptr);
        pump.advance(31.0);
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
        const size_t before = joins();
        pressPage(dialog, Utils::getString(again ? "gls_rejoin_queue" : "common_cancel"));
        EXPECT_TRUE(gone(dialog));
        EXPECT_EQ(customEvents(kGameQueueSceneExitEvent).size(), 1u);
        if (again) {
            lobbytest::RequestLogEntry join;
            ASSERT_TRUE(waitForJoins(before + 1, &join));
            EXPECT_EQ(join.args["gameId"], kGame);
            EXPECT_EQ(join.args["gameMode"], 4);
        } else {
            pump.frames(5);
            EXPECT_EQ(joins(), before);
        }
        EXPECT_TRUE(server.requests("TellResult").empty()) << "the lobby is told nothing when time runs out";
        timeline.advance(6);
        waitForNoWaiting();
        clearScreen();
        for (auto* queue : shown<DialogConnectGS>()) queue->dismiss();
    }
}

// A player who queued with the mouse answers the offer with the keys or the
// pad: from the lit 开始游戏 the first arrow already goes to 放弃, the arrows
// walk both buttons, and 放弃 then 确定 give the server up; on the ready
// dialog and on the arena's 对手已找到 alike.
TEST_F(ConnectGS, TheArrowsAndThePadWalkBothButtonsAndGiveTheServerUp) {
    connectPad();
    MyUser::setVip(true);
    struct Case {
        const char* name;
        int mode;
        bool pad;
    };
    const Case cases[] = {{"ready, keys", 4, false}, {"ready, pad", 4, true}, {"found, keys", 5, false},
                          {"found, pad", 5, true}};
    size_t told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The click that queued him.
        cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20));
        pump.frames(1);
        DialogConnectGS* dialog = assignedThroughTheLobby(c.mode);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(FocusManager::getInputMode(), 0);
        EXPECT_EQ(messageOf(dialog).rfind(c.mode == 5 ? "对手已找到" : "服务器已为您准备就绪", 0), 0u) << messageOf(dialog);
        cocos2d::ui::Button* start = dialog->getButton(0);
        cocos2d::ui::Button* giveUp = dialog->getButton(1);
        ASSERT_EQ(FocusManager::getFocusedWidget(), start);
        EXPECT_TRUE(start->isHighlighted());

        sideways(c.pad, true);
        EXPECT_EQ(FocusManager::getFocusedWidget(), giveUp) << "the first arrow leaves the lit button";
        EXPECT_TRUE(giveUp->isHighlighted());
        EXPECT_FALSE(start->isHighlighted());
        sideways(c.pad, false);
        EXPECT_EQ(FocusManager::getFocusedWidget(), start);
        sideways(c.pad, true);
        ASSERT_EQ(FocusManager::getFocusedWidget(), giveUp);
        confirm(c.pad);
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kGiveUpPage);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1)) << "取消 holds the focus";
        sideways(c.pad, false);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        EXPECT_EQ(dialog->getButton(0)->getTitleText(), Utils::getString("common_sure"));
        const int assigned = dialog->getGsInfo().roomId;
        confirm(c.pad);
        lobbytest::RequestLogEntry result;
        ASSERT_TRUE(server.waitForRequests("TellResult", ++told, 3s, &result));
        EXPECT_EQ(result.args["roomId"], assigned);
        EXPECT_EQ(result.args["result"], 1) << "given up";
        EXPECT_TRUE(server.waitForRequests("LeaveQueue", told, 3s));
        EXPECT_TRUE(gone(dialog));
        EXPECT_TRUE(customEvents("DIALOG_CONNECTGS_START_GAME").empty()) << "the game was started";
        clearDialogs();
    }
}

// The run-out question stands where the offer stood, 重新排队 at 放弃's place:
// a click meant for 放弃 as the seconds end, and a Return or A pressed on
// 开始游戏 before them, do not answer it; the player's own answer does, once
// he has seen it.
TEST_F(ConnectGS, WhatWasMeantForTheOfferDoesNotAnswerTheRunOutQuestion) {
    connectPad();
    auto* input = cocos2d::InputInjector::getInstance();
    using Key = cocos2d::EventKeyboard::KeyCode;
    struct Case {
        const char* name;
        // The press meant for the offer, around the run-out.
        std::function<void(DialogConnectGS*, cocos2d::Vec2 giveUp)> meant;
        // The player's own answer of 重新排队 afterwards.
        std::function<void(DialogConnectGS*)> answer;
    };
    const auto click = [&](DialogConnectGS* dialog) {
        tap(dialog->getButton(1));
        pump.frames(1);
    };
    const Case cases[] = {
        {"a click on 放弃's place in the frame after the question came",
         [&](DialogConnectGS* dialog, cocos2d::Vec2 giveUp) {
             runOut(dialog);
             input->tap(giveUp);
             pump.frames(2);
         },
         click},
        {"a press begun on 放弃 that ends under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2 giveUp) {
             input->touchBegan(0, giveUp);
             pump.frames(1);
             runOut(dialog);
             input->touchEnded(0, giveUp);
             pump.frames(2);
         },
         click},
        {"Return pressed on 开始游戏 and let go under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2) {
             input->keyPressed(Key::KEY_ENTER);
             pump.frames(1);
             runOut(dialog);
             input->keyReleased(Key::KEY_ENTER);
             pump.frames(2);
         },
         [&](DialogConnectGS*) { confirm(false); }},
        {"A pressed on 开始游戏 and let go under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2) {
             cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, true, kPad);
             pump.frames(1);
             runOut(dialog);
             cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, false, kPad);
             pump.frames(2);
         },
         [&](DialogConnectGS*) { confirm(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        DialogConnectGS* dialog = assignedThroughTheLobby();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        const cocos2d::Vec2 giveUp = centreOf(dialog->getButton(1));
        const size_t before = joins();
        c.meant(dialog, giveUp);
        if (HasFatalFailure()) return;
        const auto standing = shown<DialogConnectGS>();
        ASSERT_NE(std::find(standing.begin(), standing.end(), dialog), standing.end()) << "the question was answered";
        EXPECT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
        EXPECT_TRUE(customEvents(kGameQueueSceneExitEvent).empty());
        EXPECT_EQ(joins(), before) << "queued again";
        ASSERT_EQ(centreOf(dialog->getButton(1)), giveUp) << "重新排队 stands where 放弃 stood";
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1));

        pump.advance(1.0);
        c.answer(dialog);
        EXPECT_TRUE(gone(dialog));
        EXPECT_TRUE(waitForJoins(before + 1)) << "the player's own answer queues him again";
        timeline.advance(6);
        waitForNoWaiting();
        clearScreen();
        for (auto* queue : shown<DialogConnectGS>()) queue->dismiss();
    }
}

TEST_F(ConnectGS, OnlyTheLobbyOrTheButtonsCloseIt) {
    ASSERT_NE(offer(assignment(30)), nullptr);
    connectPad();
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    padStroke(ZervaScene::kKeyB);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20));
    pump.frames(3);
    ASSERT_EQ(shown<DialogConnectGS>().size(), 1u) << "back, B and a touch outside leave it open";

    struct Case {
        const char* name;
        int code;
        int seconds;  // the confirmation times the running-games answer holds
        bool closes;
    };
    for (const Case& c : {Case{"still pending", Tarnix::GlsEvent_RunningGames, 12, false},
                          Case{"no longer pending", Tarnix::GlsEvent_RunningGames, 0, true},
                          Case{"two texts", Tarnix::GlsEvent_TwoTexts, 0, true}}) {
        SCOPED_TRACE(c.name);
        if (shown<DialogConnectGS>().empty()) offer(assignment(30));
        if (c.code == Tarnix::GlsEvent_RunningGames) {
            Tarnix::GlsRunningGames games;
            games.result = 0;
            games.playing = assignment(c.seconds);
            ASSERT_TRUE(push(c.code, games));
        } else {
            ASSERT_TRUE(push(c.code, Tarnix::GlsTextPair{"a", "b"}));
        }
        pump.frames(3);
        EXPECT_EQ(shown<DialogConnectGS>().empty(), c.closes);
    }
}

TEST_F(ConnectGS, EveryConnectedGamepadRumblesFourTimesUnlessTheTipsAreOff) {
    connectPad();
    struct Case {
        int tipsSwitch;
        std::vector<int> strengths;
    };
    const int on = DialogConnectGS::kRumbleOn;
    for (const Case& c : {Case{0, {on, 0, on, 0, on, 0, on, 0, 0}}, Case{1, {on, 0, on, 0, on, 0, on, 0, 0}},
                          Case{2, {0}}}) {
        SCOPED_TRACE(c.tipsSwitch);
        UserProfile::getInstance()->setConnectGsTipsSwitch(c.tipsSwitch);
        rumbles.calls.clear();
        DialogConnectGS* dialog = offer(assignment(30));
        pump.advance(8.0);
        dialog->dismiss();  // the last 0 comes from leaving
        EXPECT_EQ(rumbles.strengths(), c.strengths);
        for (const auto& call : rumbles.calls) EXPECT_EQ(call.deviceId, kPadId);
    }
    UserProfile::getInstance()->setConnectGsTipsSwitch(0);
}

TEST_F(ConnectGS, TheVrRowSetsTheVrModeOnlyWhenTicked) {
    // A refused game record does not stop the start: it goes on to a game
    // scene without a server's address, which each case leaves again.
    api.answer("GameList", "game_info", WebApiReply::failure(3, "held"));
    struct Case {
        int mode;
        bool row;
        bool untick;
        int after;
    };
    for (const Case& c : {Case{1, true, false, 2}, Case{1, true, true, 1}, Case{0, false, false, 0}}) {
        SCOPED_TRACE(c.mode * 10 + c.untick);
        UserProfile::getInstance()->setCustomVRMode(c.mode);
        DialogConnectGS* dialog = offer(assignment(30));
        auto* row = dynamic_cast<GameVRConfim*>(dialog->getContentLayout()->getChildByName("GameVRConfim"));
        ASSERT_EQ(row != nullptr, c.row);
        if (c.untick) {
            tap(row);
            EXPECT_FALSE(DialogConnectGS::openVrOnStart);
        }
        pressPage(dialog, dialog->getButton(0)->getTitleText());
        EXPECT_TRUE(gone(dialog));
        EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), c.after);
        // The waiting dialog goes when the start's chain ends; its last
        // question's answer then brings the game scene.
        ASSERT_TRUE(waitForNoWaiting());
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
        GameScene* game = nullptr;
        for (auto* scene : cocos2d::Director::getInstance()->getSceneStack()) {
            if (!game) game = dynamic_cast<GameScene*>(scene);
        }
        if (game) {
            ASSERT_TRUE(leaveGame(game));
        }
        clearScreen();
    }
    UserProfile::getInstance()->setCustomVRMode(0);
}

TEST_F(ConnectGS, StartingRunsTheChainToAGameSceneThatReachesTheAssignedServer) {
    zerva_test::GameServer game;
    ASSERT_NO_FATAL_FAILURE(serveStartsFrom(game));

    DialogConnectGS* dialog = assignedThroughTheLobby();
    ASSERT_NE(dialog, nullptr);
    heard.clear();
    pressPage(dialog, dialog->getButton(0)->getTitleText());
    EXPECT_TRUE(gone(dialog));
    EXPECT_EQ(customEvents(kGameQueueSceneExitEvent).size(), 1u);
    EXPECT_EQ(customEvents("DIALOG_CONNECTGS_START_GAME").size(), 1u);

    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
    EXPECT_EQ(customEvents("DISMISS_GAME_TOOLTIPS_ACTION").size(), 1u);
    lobbytest::RequestLogEntry reported;
    ASSERT_TRUE(server.waitForRequests("ReportSpeedAndCPUScore", 1, 3s, &reported));
    EXPECT_EQ(reported.args["cpuScore"], 24925);
    EXPECT_EQ(reported.args["gameId"], kGame);
    bool askedHevc = false;
    for (const auto& request : api.requests()) askedHevc = askedHevc || request.action() == "can_use_hevc";
    EXPECT_TRUE(askedHevc);

    GameSceneParam& record = scene->getParam();
    EXPECT_EQ(record.getGameName(), "太空");
    const GameStartInfo& start = record.buildStartInfo();
    EXPECT_EQ(start.desc.address, "127.0.0.1");
    EXPECT_EQ(start.desc.tcpPort, game.port());
    const Tarnix::ResultMessage result = connectOnce(start.desc);
    ASSERT_EQ(result.s_Code, 0) << result.s_Desc << " " << game.descriptionProblem();
    EXPECT_EQ(game.description()["gameId"].asInt(), kGame);
    EXPECT_TRUE(leaveGame(scene));
}

// The queue page's change-server dialog is the page's: the game the offer
// starts comes up without it, and the pad plays the game.
TEST_F(ConnectGS, TheQueuePagesServerDialogGoesWithThePageWhenTheOfferedGameStarts) {
    zerva_test::GameServer game;
    ASSERT_NO_FATAL_FAILURE(serveStartsFrom(game));
    const auto serverDialog = [] {
        const auto found = webapi_test::descendantsOf<GameQueueServerDialog>(cocos2d::Director::getInstance()->getRunningScene());
        return found.empty() ? nullptr : found.front();
    };

    ASSERT_EQ(gls->startGame(tileStart()), 0);
    ASSERT_TRUE(waitForJoins(1));
    ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }));
    timeline.advance(6);
    const std::string change = Utils::getString("game_queue_change_server");
    GameQueueScene* queue = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        queue = dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return queue && findButton(queue, change);
    }));
    ASSERT_TRUE(waitForNoWaiting());
    tap(findButton(queue, change));
    ASSERT_TRUE(pumpUntil([&] { return serverDialog() != nullptr; }));

    ASSERT_TRUE(server.assignFront(kRegion));
    ASSERT_TRUE(pumpUntil([&] { return !shown<DialogConnectGS>().empty(); }));
    DialogConnectGS* offered = shown<DialogConnectGS>().front();
    connectPad();
    pressPage(offered, offered->getButton(0)->getTitleText());
    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene && Global::getGameState() == 2;
    }));
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
    EXPECT_EQ(stacked<GameQueueScene>(), 0);
    EXPECT_EQ(serverDialog(), nullptr) << "the queue page's dialog stands over the game";

    const auto padInputs = [&] {
        size_t count = 0;
        for (const zerva_test::RecordedInput& input : game.inputs()) count += input.event["kind"] == "gamepad";
        return count;
    };
    const size_t before = padInputs();
    padStroke(cocos2d::Controller::BUTTON_A);
    EXPECT_TRUE(game.waitFor([&] { return padInputs() > before; }, cocos2d::testing::kPatience))
        << "the pad's A does not reach the game";
    EXPECT_TRUE(leaveGame(scene));
}

TEST_F(ConnectGS, APendingOfferFollowsTheUserToTheNextPageWithAFreshCountdown) {
    DialogConnectGS* first = assignedThroughTheLobby();
    ASSERT_NE(first, nullptr);
    pump.advance(5.0);
    const int left = first->getRemaining();
    const int assigned = first->getGsInfo().roomId;
    // The page it stood on went, the offer was not answered.
    first->retain();
    first->removeFromParent();
    ASSERT_TRUE(DialogConnectGS::isShowing());
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    ASSERT_TRUE(pumpUntil([&] { return !shownAnywhere<DialogConnectGS>().empty(); }));
    DialogConnectGS* again = shownAnywhere<DialogConnectGS>().front();
    EXPECT_NE(again, first);
    EXPECT_GT(again->getRemaining(), left);
    EXPECT_EQ(again->getGsInfo().roomId, assigned);
    first->release();
}

}  // namespace
