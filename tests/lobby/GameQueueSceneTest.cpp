// The queue page as a queued user meets it, against the lobby test server:
// the strip of panels after the lobby's report, leaving the page (the user
// stays queued) and leaving the queue, and a queue with others ahead whose
// place counts down as they are served.
#include "QueueSceneTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "core/NodeUtils.h"
#include "lobby/TooltipManage.h"
#include "lobby/TooltipWidget.h"
#include "start/AccountStatusLayer.h"
#include "start/GameQueueGameObserve.h"
#include "start/GameQueueInfo.h"
#include "start/GameQueueLayer.h"
#include "ui/FocusManager.h"
#include "start/GameQueueScene.h"
#include "lobby/StartGameParam.h"
#include "start/QueueInfoStatusLabel.h"
#include "start/QueueInfoTipsLabel.h"
#include "core/MyUser.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "speedtest/RegionManager.h"
#include "testing/Patience.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsProtocol.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;

enum class Membership { Svip, Vip, Neither };

// How the lobby knows an account of that level while it queues.
Tarnix::GlsQueueMember look(int accountId, Membership level) {
    Tarnix::GlsQueueMember member;
    member.accountId = accountId;
    member.svipFlag = level == Membership::Svip;
    member.vipFlag = level == Membership::Vip;
    return member;
}

class QueueScene : public QueueSceneFixture {
protected:
    // The page opened on the lobby's report, and its two lines of the place
    // and of the members; nulls where it failed.
    struct Information {
        GameQueueScene* scene = nullptr;
        QueueInfoTipsLabel* place = nullptr;
        QueueInfoStatusLabel* members = nullptr;
    };
    Information openInformation() {
        Information shown;
        shown.scene = openScene();
        if (!shown.scene || !pumpUntil([&] { return strips(layerOf(shown.scene)) == 1; })) return Information();
        shown.place = find<QueueInfoTipsLabel>(shown.scene);
        shown.members = find<QueueInfoStatusLabel>(shown.scene);
        return shown;
    }

    // The toasts of that text made so far, by the log's account of them.
    size_t toastsLogged(const std::string& text) const {
        const std::vector<std::string> lines = log->lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("Toast:" + text) != std::string::npos;
        }));
    }
};

TEST_F(QueueScene, TheLobbysReportBuildsTheStripOnce) {
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    GameQueueLayer* layer = layerOf(scene);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strips(layer) == 1; }));
    EXPECT_EQ(s_latestRunningGames.queue.request.gameId, 1001);

    auto later = queued();
    later.queue.queues[0].position = 2;
    ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, later));
    EXPECT_EQ(strips(layer), 1);
    EXPECT_EQ(s_latestRunningGames.queue.queues[0].position, 2);
}

// Each page of the strip shows its panels whole: none stands cut at the
// window's edge. The keys go from the room list on to the right page.
TEST_F(QueueScene, EachPageShowsItsPanelsWholeAndTheKeysReachTheRightPage) {
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    GameQueueLayer* layer = layerOf(scene);
    ASSERT_TRUE(pumpUntil([&] { return strips(layer) == 1; }));
    auto* strip = static_cast<cocos2d::ui::ScrollView*>(layer->getChildByTag(GameQueueLayer::kStripTag));
    const auto shownPanels = [&] {
        std::vector<std::string> shown;
        for (cocos2d::Node* panel : strip->getInnerContainer()->getChildren()) {
            const WorldFrame frame = NodeUtils::getWorldFrame(panel);
            const bool inside = frame.left >= 0 && frame.right <= 1920;
            const bool outside = frame.right <= 0 || frame.left >= 1920;
            EXPECT_TRUE(inside || outside) << "a panel cut at the window's edge: " << frame.left << " to "
                                           << frame.right;
            if (inside) shown.push_back(dynamic_cast<GameQueueGameObserve*>(panel) ? "observe"
                                        : dynamic_cast<GameQueueInfo*>(panel)      ? "info"
                                                                                   : "list");
        }
        return shown;
    };
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"list", "info"}));

    cocos2d::ui::Button* rooms = buttonTitled(scene, Utils::getString("game_queue_room_list"));
    ASSERT_NE(rooms, nullptr);
    FocusManager::setFocus(rooms);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), buttonTitled(scene, Utils::getString("game_queue_game_video_center")))
        << "Right from the room list reaches nothing";
    ASSERT_TRUE(pumpUntil([&] {
        return std::abs(strip->getInnerContainerPosition().x + GameQueueLayer::kScrollRange) < 1.0f;
    })) << "the strip never turned to the right page: " << strip->getInnerContainerPosition().x;
    EXPECT_EQ(shownPanels(), (std::vector<std::string>{"info", "observe"}));
}

TEST_F(QueueScene, ReleasingTheStripHalfwayStaysOnTheLeftPage) {
    EXPECT_FALSE(GameQueueLayer::snapsRight(0.5f));
    EXPECT_TRUE(GameQueueLayer::snapsRight(0.51f));
    EXPECT_FALSE(GameQueueLayer::snapsRight(0.0f));
}

TEST_F(QueueScene, LeavingThePageKeepsTheQueueAndSaysSo) {
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
    scene->retain();
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
    // The dismissal may come too: the page goes once.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kDismissEvent);
    ASSERT_TRUE(pumpUntil([&] { return !onStack(scene); }));
    scene->release();
    EXPECT_TRUE(pumpUntil([&] {
        for (const std::string& text : toasts()) {
            if (text == Utils::getString("game_queue_mini_tips")) return true;
        }
        return false;
    }));
    EXPECT_TRUE(server.requests(Tarnix::gls::op::LeaveQueue).empty());
}

TEST_F(QueueScene, LeavingTheQueueAsksFirstAndTheLobbysResultClosesThePage) {
    // Really queued on the lobby, so that it accepts the leave.
    server.enqueue(3, {kAccount});
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    GameQueueLayer* layer = layerOf(scene);
    ASSERT_TRUE(pumpUntil([&] { return strips(layer) == 1; }));
    dragStripLeft();
    auto* strip = static_cast<cocos2d::ui::ScrollView*>(layer->getChildByTag(GameQueueLayer::kStripTag));
    ASSERT_NEAR(strip->getInnerContainerPosition().x, -GameQueueLayer::kScrollRange, 1.0f) << "snapped right";

    const std::string leave = Utils::getString("game_queue_game_leave_queue");
    // Cancelling changes nothing.
    tap(buttonTitled(scene, leave));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messageOf(messages()[0]), Utils::getString("leve_queue_tips"));
    tap(buttonTitled(messages()[0], Utils::getString("common_cancel")));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_TRUE(server.requests(Tarnix::gls::op::LeaveQueue).empty());

    scene->retain();
    tap(buttonTitled(scene, leave));
    ASSERT_EQ(messages().size(), 1u);
    tap(buttonTitled(messages()[0], Utils::getString("common_exit")));
    lobbytest::RequestLogEntry request;
    ASSERT_TRUE(server.waitForRequests(Tarnix::gls::op::LeaveQueue, 1, 2s, &request));
    EXPECT_TRUE(pumpUntil([&] { return !onStack(scene); }));
    scene->release();
}

TEST_F(QueueScene, AChosenRegionIsJoinedWithTheOldJoinOnceTheLobbyConfirmsTheLeave) {
    api.answer("GameList", "game_info_with_point", R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空"}})");
    // Both regions measured fast enough for the join's bandwidth check.
    std::vector<ptc::Region> regions;
    for (int id : {3, 5}) {
        ptc::Region region;
        region.set_id(id);
        region.mutable_last_speed_test().set_kbps(6000);
        regions.push_back(region);
    }
    RegionManager::getInstance()->setRegions(regions);
    server.enqueue(3, {kAccount});
    auto games = queued();
    auto& join = games.queue.request;
    join.gameMode = Tarnix::Game_Mode(2);
    join.saveId = 8;
    join.serialId = 9;
    join.modId = 12;
    join.text1 = "upload";
    join.text2 = "recovery";
    server.setRunningGames(kAccount, games);
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    GameQueueLayer* layer = layerOf(scene);
    ASSERT_TRUE(pumpUntil([&] { return strips(layer) == 1; }));

    // What the change-server dialog's choice does: keep the region, leave.
    int chosen = 5;
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kChangeServerEvent,
                                                                                &chosen);
    EXPECT_EQ(layer->getPendingRegionId(), 5);
    ASSERT_EQ(gls->leaveQueue(std::vector<int>{3}), 0);
    lobbytest::RequestLogEntry rejoin;
    ASSERT_TRUE(pumpUntil([&] { return !server.requests(Tarnix::gls::op::JoinQueue).empty(); }));
    rejoin = server.requests(Tarnix::gls::op::JoinQueue).back();
    EXPECT_EQ(rejoin.args["serverIds"][0].asInt(), 5);
    EXPECT_EQ(rejoin.args["gameId"].asInt(), 1001);
    EXPECT_EQ(rejoin.args["saveId"].asInt(), 8);
    EXPECT_EQ(rejoin.args["serialId"].asInt(), 9);
    EXPECT_EQ(rejoin.args["modId"].asInt(), 12);
    EXPECT_EQ(rejoin.args["text1"].asString(), "") << "only an SVIP member keeps it";
    EXPECT_EQ(rejoin.args["text2"].asString(), "recovery");
    EXPECT_EQ(layer->getPendingRegionId(), -1);
    EXPECT_TRUE(onStack(scene)) << "the page stays for the new queue";
    RegionManager::getInstance()->setRegions({});
}

TEST_F(QueueScene, TheInformationNamesTheGameAndFollowsThePlaceInTheQueue) {
    api.answer("GameList", "game_info", R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空"}})");
    MyUser::setVip(true);
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
    EXPECT_TRUE(pumpUntil([&] { return showsText(scene, "太空"); }));

    // A VIP user at overall place 7 with two SVIP users ahead is fifth.
    Tarnix::GlsQueueState state;
    Tarnix::GlsQueueEntry entry;
    entry.regionId = 3;
    entry.position = 6;
    entry.total = 12;
    entry.svipValue = 2;
    entry.vipValue = 1;
    state.queues.push_back(entry);
    ASSERT_TRUE(push(Tarnix::GlsEvent_QueueState, state));
    auto* place = find<QueueInfoTipsLabel>(scene);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getString(), Utils::formatLocalized("game_queue_position_vip", 5));
    state.queues.clear();
    ASSERT_TRUE(push(Tarnix::GlsEvent_QueueState, state));
    EXPECT_EQ(place->getString(), Utils::getString("game_queue_not_in_queue_success"));
}

// Others wait in the region when the user joins, an SVIP and a VIP member
// among them: the lobby serves the SVIP member, then the VIP members in the
// order they came, then the rest, so the VIP user stands behind the two
// members and before the third. The page says his place among the VIP
// members and the members of the whole queue, and the place moves up as
// those ahead are served.
TEST_F(QueueScene, OthersAheadCountDownThePlaceInTheMembersWording) {
    api.answer("GameList", "game_info", R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空"}})");
    MyUser::setVip(true);
    Tarnix::GlsRegionStatus region;
    region.regionId = 3;
    region.name = "华东一区";
    server.addRegion(region);
    std::vector<Tarnix::GlsQueueMember> others(3);
    for (size_t i = 0; i < others.size(); ++i) others[i].accountId = 20001 + static_cast<int>(i);
    others[0].svipFlag = 1;
    others[1].vipFlag = 1;
    server.setWaitingAhead(others, 0);  // they leave when the test says so
    server.setQueueLook(look(kAccount, Membership::Vip));

    GLS::JoinQueueParam join;
    join.serverIds = {3};
    join.gameId = 1001;
    ASSERT_EQ(gls->sendJoinQueue(join), 0);
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_QueueState));
    ASSERT_EQ(server.queueOf(3), (std::vector<int>{20001, 20002, kAccount, 20003}));
    const Information shown = openInformation();
    auto* place = shown.place;
    auto* members = shown.members;
    ASSERT_NE(place, nullptr);
    ASSERT_NE(members, nullptr);
    // Third of four, behind the SVIP member: second among the VIP members,
    // one player after him and one SVIP member first.
    EXPECT_EQ(place->getString(), Utils::formatLocalized("game_queue_position_vip", 2));
    EXPECT_EQ(members->getString(), Utils::formatLocalized("game_queue_status_vip_3", 1, 1));

    // The SVIP member's turn leaves him second of the VIP members; the VIP
    // member's makes him the first.
    for (const int shown : {2, 1}) {
        const size_t states = eventCount(Tarnix::GlsEvent_QueueState);
        ASSERT_TRUE(server.letWaitingLeave(3));
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_QueueState, states + 1));
        EXPECT_EQ(place->getString(), Utils::formatLocalized("game_queue_position_vip", shown));
    }
    EXPECT_FALSE(server.letWaitingLeave(3)) << "the user stands at the front";
    EXPECT_EQ(server.queueOf(3), (std::vector<int>{kAccount, 20003}));
}

// The lobby serves SVIP members first, then VIP members, then the rest, each
// level in the order it came, and its place and counts are of the whole
// queue: with one member of each level queued before the user and one of
// each after him, he is the second of his level, and the members line holds
// by that order.
TEST_F(QueueScene, ThePlaceAndTheMembersLineOfEachLevelAreThoseOfTheWholeQueue) {
    api.answer("GameList", "game_info", R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空"}})");
    enum { kSvipBefore = 31, kVipBefore, kRestBefore, kSvipAfter, kVipAfter, kRestAfter };
    for (const auto& [id, level] : std::vector<std::pair<int, Membership>>{{kSvipBefore, Membership::Svip},
                                                                      {kVipBefore, Membership::Vip},
                                                                      {kRestBefore, Membership::Neither},
                                                                      {kSvipAfter, Membership::Svip},
                                                                      {kVipAfter, Membership::Vip},
                                                                      {kRestAfter, Membership::Neither}}) {
        server.setQueueLook(look(id, level));
    }
    const struct {
        const char* what;
        Membership level;
        int region;
        std::vector<int> queue;
        std::string place, members;
    } cases[] = {
        {"an SVIP member", Membership::Svip, 3,
         {kSvipBefore, kAccount, kSvipAfter, kVipBefore, kVipAfter, kRestBefore, kRestAfter},
         Utils::formatLocalized("game_queue_position_svip", 2), Utils::formatLocalized("game_queue_status_svip_3", 2, 2)},
        {"a VIP member", Membership::Vip, 4,
         {kSvipBefore, kSvipAfter, kVipBefore, kAccount, kVipAfter, kRestBefore, kRestAfter},
         Utils::formatLocalized("game_queue_position_vip", 2), Utils::formatLocalized("game_queue_status_vip_3", 2, 2)},
        {"a player of neither level", Membership::Neither, 5,
         {kSvipBefore, kSvipAfter, kVipBefore, kVipAfter, kRestBefore, kAccount, kRestAfter},
         Utils::formatLocalized("game_queue_position", 2), Utils::formatLocalized("game_queue_status_1", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tarnix::GlsRegionStatus region;
        region.regionId = c.region;
        server.addRegion(region);
        server.setQueueLook(look(kAccount, c.level));
        MyUser::setSvip(c.level == Membership::Svip);
        MyUser::setVip(c.level == Membership::Vip);
        server.enqueue(c.region, {kSvipBefore, kVipBefore, kRestBefore});
        GLS::JoinQueueParam join;
        join.serverIds = {c.region};
        join.gameId = 1001;
        const size_t joined = eventCount(Tarnix::GlsEvent_QueueState);
        ASSERT_EQ(gls->sendJoinQueue(join), 0);
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_QueueState, joined + 1));
        const size_t before = eventCount(Tarnix::GlsEvent_QueueState);
        server.enqueue(c.region, {kSvipAfter, kVipAfter, kRestAfter});
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_QueueState, before + 1)) << "he hears of those after him";
        EXPECT_EQ(server.queueOf(c.region), c.queue);

        const Information shown = openInformation();
        GameQueueScene* scene = shown.scene;
        ASSERT_NE(shown.place, nullptr);
        ASSERT_NE(shown.members, nullptr);
        EXPECT_EQ(shown.place->getString(), c.place);
        EXPECT_EQ(shown.members->getString(), c.members);

        // Out of the queue for the next case: the lobby's word closes the page.
        scene->retain();
        ASSERT_EQ(gls->leaveQueue(c.region), 0);
        ASSERT_TRUE(pumpUntil([&] { return !onStack(scene); }));
        scene->release();
        clearScreen();
    }
}

// The lobby is lost while the user queues and comes back on its address. One
// started again without its state holds no queue: the user is told so once,
// whatever page he is on, and the queue page goes; one that kept the queue
// changes nothing.
TEST_F(QueueScene, ALobbyBackWithoutTheQueueIsSaidOnceAndThePageGoes) {
    const struct {
        const char* what;
        bool keepsQueue;
        bool onPage;
    } cases[] = {
        {"back without the queue, on the queue page", false, true},
        {"back without the queue, queued from another page", false, false},
        {"back with the queue, on the queue page", true, true},
    };
    const std::string lost = Utils::getString("gls_queue_lost");
    lobbytest::LobbyTestServer* lobby = &server;
    std::unique_ptr<lobbytest::LobbyTestServer> current;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t states = eventCount(Tarnix::GlsEvent_QueueState);
        lobby->enqueue(3, {kAccount});
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_QueueState, states + 1));
        GameQueueScene* scene = nullptr;
        // Elsewhere the account-status overlay shows the queue's tip.
        AccountStatusLayer* status = nullptr;
        const auto tipShown = [&] { return status->getTooltips()->find(GameQueueTooltip::kName) != nullptr; };
        if (c.onPage) {
            scene = openScene();
            ASSERT_NE(scene, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
            scene->retain();
        } else {
            status = AccountStatusLayer::create();
            cocos2d::Director::getInstance()->getRunningScene()->addChild(status);
            ASSERT_TRUE(pumpUntil(tipShown));
        }

        const size_t losses = eventCount(Tarnix::GlsEvent_Disconnected);
        const int port = lobby->port();
        lobby->stop();
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_Disconnected, losses + 1));
        lobbytest::LobbyTestServer::Options options;
        options.port = port;
        auto back = std::make_unique<lobbytest::LobbyTestServer>(options);
        std::string error;
        ASSERT_TRUE(back->start(&error)) << error;
        if (c.keepsQueue) back->enqueue(3, {kAccount});
        const size_t answers = eventCount(Tarnix::GlsEvent_RunningGames);
        const size_t toldBefore = toastsLogged(lost);
        timeline.advance(GLS::kRetryMaxMs / 1000.0);
        ASSERT_TRUE(pumpUntil([&] { return gls->isConnected(); }));
        // The question after the return, and its answer.
        ASSERT_TRUE(pumpUntil([&] {
            return !back->requests(Tarnix::gls::op::RequestRunningGame).empty() &&
                   eventCount(Tarnix::GlsEvent_RunningGames) > answers;
        }));
        if (c.keepsQueue) {
            pump.frames(5);
            EXPECT_EQ(toastsLogged(lost), toldBefore) << "nothing was lost";
            EXPECT_TRUE(onStack(scene)) << "the page shows a queue that is";
        } else {
            ASSERT_TRUE(pumpUntil([&] { return toastsLogged(lost) > toldBefore; }));
            if (scene) {
                EXPECT_TRUE(pumpUntil([&] { return !onStack(scene); })) << "the page stays";
            }
            if (status) {
                EXPECT_TRUE(pumpUntil([&] { return !tipShown(); })) << "the queue's tip stays";
            }
            pump.frames(10);
            EXPECT_EQ(toastsLogged(lost), toldBefore + 1) << "said once";
            EXPECT_FALSE(logged("Toast:" + Utils::getString("game_queue_mini_tips")))
                << "nor said to be queued still";
        }
        if (scene && onStack(scene)) {
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
            ASSERT_TRUE(pumpUntil([&] { return !onStack(scene); }));
        }
        if (scene) scene->release();
        if (status) status->removeFromParent();
        back->stop();
        // The next case's lobby: this one, back again with nothing lost.
        const size_t again = eventCount(Tarnix::GlsEvent_Disconnected);
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_Disconnected, again + 1));
        ASSERT_TRUE(back->start(&error)) << error;
        timeline.advance(GLS::kRetryMaxMs / 1000.0);
        ASSERT_TRUE(pumpUntil([&] { return gls->isConnected(); }));
        current = std::move(back);
        lobby = current.get();
        clearScreen();
    }
    gls->stop();
}

// 退出排队 refused by the lobby is said once, with the lobby's reason: while
// the account still queues the page stays with its queue; when the lobby
// holds no queue of it any more the page goes, as the leave meant.
TEST_F(QueueScene, ARefusedLeaveIsOneFailureAndAQueueAlreadyGoneLeavesThePage) {
    const struct {
        const char* what;
        bool stillQueued;
    } cases[] = {
        {"refused while he queues", true},
        {"refused for a queue the lobby no longer holds", false},
    };
    // The toasts holding that part of a text, by the log's account of them.
    const auto toasts = [&](const std::string& part) {
        const std::vector<std::string> lines = log->lines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("Toast:") != std::string::npos && line.find(part) != std::string::npos;
        });
    };
    const auto failures = [&] { return toasts("退出排队失败"); };
    const std::string stillQueuedTip = Utils::getString("game_queue_mini_tips");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRunningGames(kAccount, queued());
        if (c.stillQueued) {
            server.enqueue(3, {kAccount});
            server.failNext(Tarnix::gls::op::LeaveQueue, 7, "队列繁忙");
        }
        GameQueueScene* scene = openScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
        scene->retain();
        // What the lobby answers about his games from now on.
        Tarnix::GlsRunningGames none;
        none.result = 0;
        server.setRunningGames(kAccount, c.stillQueued ? queued() : none);

        const auto before = failures();
        const auto tipsBefore = toasts(stillQueuedTip);
        const size_t leaves = server.requests(Tarnix::gls::op::LeaveQueue).size();
        const size_t asked = server.requests(Tarnix::gls::op::RequestRunningGame).size();
        dragStripLeft();
        tap(buttonTitled(scene, Utils::getString("game_queue_game_leave_queue")));
        ASSERT_EQ(messages().size(), 1u);
        tap(buttonTitled(messages()[0], Utils::getString("common_exit")));
        ASSERT_TRUE(server.waitForRequests(Tarnix::gls::op::LeaveQueue, leaves + 1, cocos2d::testing::kPatience));
        ASSERT_TRUE(pumpUntil([&] { return failures() > before; }));
        // The page's question after the refusal, and its answer.
        ASSERT_TRUE(pumpUntil([&] {
            return server.requests(Tarnix::gls::op::RequestRunningGame).size() > asked && messages().empty();
        }));
        if (c.stillQueued) {
            pump.frames(10);
            EXPECT_TRUE(onStack(scene)) << "the page of a queue that is";
        } else {
            EXPECT_TRUE(pumpUntil([&] { return !onStack(scene); })) << "the page of a queue that is gone";
            pump.frames(10);
            EXPECT_EQ(toasts(stillQueuedTip), tipsBefore) << "nor said to be queued still";
        }
        pump.frames(10);
        EXPECT_EQ(failures(), before + 1) << "one failure";
        if (onStack(scene)) {
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
            ASSERT_TRUE(pumpUntil([&] { return !onStack(scene); }));
        }
        scene->release();
        clearScreen();
        server.setRunningGames(kAccount, none);
        // Out of the queue for the next case.
        const size_t results = eventCount(Tarnix::GlsEvent_LeaveQueue);
        ASSERT_EQ(gls->leaveQueue(3), 0);
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_LeaveQueue, results + 1));
    }
}

}  // namespace
