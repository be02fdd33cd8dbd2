// The queue page as a queued user meets it, against the lobby test server:
// the strip of panels after the lobby's report, leaving the page (the user
// stays queued) and leaving the queue.
#include "LobbyTestSupport.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "lobby/GameQueueLayer.h"
#include "lobby/GameQueueScene.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsProtocol.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;

class QueueScene : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        connect();
    }

    // The lobby's record of a user queued in region 3 for game 1001.
    static Tarnix::GlsRunningGames queued() {
        Tarnix::GlsRunningGames games;
        games.result = 0;
        Tarnix::GlsQueueEntry entry;
        entry.regionId = 3;
        entry.position = 4;
        entry.total = 9;
        games.queue.queues.push_back(entry);
        games.queue.request.regionIds = {3};
        games.queue.request.gameId = 1001;
        return games;
    }

    GameQueueScene* openScene() {
        auto* scene = GameQueueScene::create();
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        return scene;
    }

    static GameQueueLayer* layerOf(cocos2d::Node* scene) {
        for (cocos2d::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GameQueueLayer*>(child)) return layer;
        }
        return nullptr;
    }

    static int strips(cocos2d::Node* layer) {
        int count = 0;
        for (cocos2d::Node* child : layer->getChildren()) count += child->getTag() == GameQueueLayer::kStripTag;
        return count;
    }

    bool onStack(cocos2d::ZervaVirtualScene* scene) const {
        return cocos2d::Director::getInstance()->getSceneStack().contains(scene);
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

}  // namespace
