// The queue page drawn in a real window (under Xvfb with Mesa's software
// OpenGL) for a VIP user queued in a region, compared at chosen pixels: the
// member list with its rows, the queue information beside it and the
// spectator view's cover at the right edge. The picture is kept beside the
// test for a look.
#include "QueueSceneTestSupport.h"

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCEventDispatcher.h"
#include "api_support/ScreenPixels.h"
#include "renderer/CCTextureCache.h"
#include "speedtest/RegionManager.h"
#include "start/GameQueueList.h"
#include "start/GameQueueObserve.h"
#include "start/GameQueueServerDialog.h"
#include "core/Utils.h"
#include "ui/ZervaScene.h"
#include "tarnix/lobby/GlsEvents.h"

namespace {

using namespace lobby_test;
using webapi_test::nearColour;

// The region list and the picture caches go with the test.
class QueueSceneFixtureWithCaches : public QueueSceneFixture {
protected:
    void TearDown() override {
        RegionManager::getInstance()->setRegions({});
        QueueSceneFixture::TearDown();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }
};

class QueueSceneWindow : public webapi_test::InWindow<QueueSceneFixtureWithCaches> {
protected:
    QueueSceneWindow() : InWindow("queue") {}

    // The leftmost and rightmost light (text) pixels on the design row y
    // between x0 and x1, one window pixel at a time; {-1, -1} when none.
    std::pair<float, float> inkSpan(float y, float x0, float x1) const {
        std::pair<float, float> span{-1, -1};
        for (float x = x0; x <= x1; x += 1.5f) {
            const webapi_test::Pixel p = at(x, y);
            if (p[0] < 170 || p[1] < 170 || p[2] < 170) continue;
            if (span.first < 0) span.first = x;
            span.second = x;
        }
        return span;
    }
};

}  // namespace

TEST_F(QueueSceneWindow, AQueuedUserSeesTheMembersHisPlaceAndTheSpectatorCover) {
    ptc::Region region;
    region.set_id(3);
    region.set_name("华东一区");
    region.mutable_last_speed_test().set_kbps(6000);
    RegionManager::getInstance()->setRegions({region});
    Tarnix::GlsRegionDetail detail;
    detail.result = 0;
    detail.status.regionId = 3;
    detail.status.name = "华东一区";
    for (int i = 0; i < 3; ++i) {
        Tarnix::GlsQueueMember member;
        member.accountId = 20 + i;
        member.nickname = "玩家" + std::to_string(i);
        member.vipFlag = i == 0;
        member.caption = "排队中";
        detail.members.push_back(member);
    }
    server.setRegionDetail(3, detail);
    // Another waits with him: the members line counts the others of the queue.
    server.enqueue(3, {kAccount, 21});
    server.setRunningGames(kAccount, queued());
    MyUser::setVip(true);

    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
    auto* list = find<GameQueueList>(scene);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return list->row(2)->isVisible(); }));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/queue_scene.png", 3);

    const auto centre = [](cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    };
    const cocos2d::Vec2 firstRow = centre(list->row(0));
    const cocos2d::Vec2 fourthRow = centre(list->row(3));
    // Tight where neighbours differ by little: a row against the panel.
    EXPECT_TRUE(nearColour(at(firstRow.x + 200, firstRow.y), {0x25, 0x2A, 0x35}, 4))
        << "the first member's row at " << firstRow.x << "," << firstRow.y;
    EXPECT_TRUE(nearColour(at(fourthRow.x + 200, fourthRow.y), {0x1A, 0x1E, 0x25}, 4))
        << "no fourth row: the panel shows through";
    EXPECT_TRUE(nearColour(at(118, 895), {0x23, 0xAA, 0x37})) << "the region's green server mark";
    EXPECT_TRUE(nearColour(at(1040, 530), {0xE6, 0x7E, 0x22})) << "the VIP queue's picture";
    EXPECT_TRUE(nearColour(at(1370, 530), {0xD4, 0xAC, 0x0D})) << "the SVIP queue's picture";
    // The key hints under the page, centred as a row: A, B and the wide
    // 后台排队 of Y.
    EXPECT_TRUE(nearColour(at(764, 52), {0x23, 0xAA, 0x37})) << "the A hint's green";
    EXPECT_TRUE(nearColour(at(919, 52), {0xC0, 0x39, 0x2B})) << "the B hint's red";
    // The place and the level lines stand centred in the information panel
    // (its middle at 757.5 + 450), clear of the spectator panel beside it.
    for (const float y : {755.0f, 705.0f}) {
        SCOPED_TRACE(y);
        const auto [left, right] = inkSpan(y, 1000, 1650);
        ASSERT_GT(left, 0) << "no words on the line";
        EXPECT_NEAR((left + right) / 2, 1207.5f, 24) << "the words run from " << left << " to " << right;
        EXPECT_LT(right, 1640) << "into the spectator panel at 1660";
    }

    // The right page: the spectator view's cover, its play mark in the middle.
    dragStripLeft();
    auto* view = find<GameQueueObserve>(scene);
    ASSERT_NE(view, nullptr);
    captureTo(std::string(ZERVA_SHOT_DIR) + "/queue_scene_spectator.png");
    const cocos2d::Vec2 middle = centre(view);
    EXPECT_TRUE(nearColour(at(middle.x - 40, middle.y), {0x23, 0xAA, 0x37})) << "the play mark's green";
    EXPECT_TRUE(nearColour(at(middle.x, middle.y + 130), {0x17, 0x19, 0x20}, 8)) << "the cover's dark screen";
    // The right page shows the spectator panel whole: its right edge stands
    // 90 points inside the window's, as the member list's left edge does on
    // the left page, and its buttons' words end inside it.
    auto* panel = view->getParent();
    ASSERT_NE(panel, nullptr);
    const cocos2d::Vec2 topRight = panel->convertToWorldSpace({panel->getContentSize().width, panel->getContentSize().height});
    EXPECT_NEAR(topRight.x, 1830, 1) << "the panel's right edge";
    const auto [wordsLeft, wordsRight] = inkSpan(215, 1500, 1919);
    ASSERT_GT(wordsLeft, 0) << "the words of 退出排队";
    EXPECT_LT(wordsRight, 1800) << "退出排队 ends inside the panel";
    EXPECT_TRUE(nearColour(at(1850, 500), at(1905, 500), 4)) << "right of the panel only the page's background";
    EXPECT_FALSE(nearColour(at(1829, 500), at(1850, 500), 3)) << "the panel's border at its right edge";
}

// The change-server dialog is the queue page's: when the page goes for what
// follows it (a started game takes it off the stack), the dialog goes too
// and the next page shows whole, no panel or shade of the dialog over it.
TEST_F(QueueSceneWindow, TheChangeServerDialogGoesWithItsPage) {
    std::vector<ptc::Region> regions;
    for (int id : {3, 5}) {
        ptc::Region region;
        region.set_id(id);
        region.set_name("区" + std::to_string(id));
        region.mutable_last_speed_test().set_kbps(6000);
        regions.push_back(region);
    }
    RegionManager::getInstance()->setRegions(regions);
    server.enqueue(3, {kAccount});
    server.setRunningGames(kAccount, queued());
    GameQueueScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return strips(layerOf(scene)) == 1; }));
    tap(buttonTitled(scene, Utils::getString("game_queue_change_server")));
    ASSERT_TRUE(pumpUntil([&] { return find<GameQueueServerDialog>(cocos2d::Director::getInstance()->getRunningScene()) != nullptr; }));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/queue_server_dialog.png", 3);
    const webapi_test::Pixel onDialog = at(960, 540);
    const webapi_test::Pixel onTitle = at(960, 850);

    // The page leaves the stack as a started game takes it off; a page
    // follows it.
    scene->retain();
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kDismissEvent);
    auto* next = ZervaScene::create();
    ASSERT_NE(next, nullptr);
    cocos2d::Director::getInstance()->pushScene(next);
    ASSERT_TRUE(pumpUntil([&] { return !onStack(scene); }));
    scene->release();
    captureTo(std::string(ZERVA_SHOT_DIR) + "/queue_server_dialog_gone.png", 3);
    EXPECT_EQ(find<GameQueueServerDialog>(cocos2d::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_FALSE(nearColour(at(960, 540), onDialog, 6)) << "the dialog's panel stands over the next page";
    EXPECT_FALSE(nearColour(at(960, 850), onTitle, 6)) << "the dialog's title bar stands over the next page";
    // Its shade is gone with it: the next page's corners and middle are alike.
    EXPECT_TRUE(nearColour(at(960, 540), at(60, 1020), 12)) << "the next page is shaded in the middle";
}
