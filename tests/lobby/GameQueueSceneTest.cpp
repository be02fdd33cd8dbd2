// The queue page as a queued user meets it, against the lobby test server:
// the strip of panels after the lobby's report, leaving the page (the user
// stays queued) and leaving the queue, and a queue with others ahead whose
// place counts down as they are served.
#include "QueueSceneTestSupport.h"

#include <cmath>

#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "core/NodeUtils.h"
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
#include "speedtest/RegionManager.h"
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

}  // namespace
