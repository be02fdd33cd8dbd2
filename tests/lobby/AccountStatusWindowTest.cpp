// The account-status overlay drawn in a real window (under Xvfb with Mesa's
// software OpenGL), compared at chosen pixels: the queue tooltip top right
// over the page, then the move-game dialog of a game that runs while the
// account queues, with the tooltip dimmed under its shade. The pictures are
// kept beside the test for a look.
#include <gtest/gtest.h>

#include "2d/CCSpriteFrameCache.h"
#include "GameStartTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/UserProfile.h"
#include "lobby/TooltipManage.h"
#include "lobby/TooltipWidget.h"
#include "renderer/CCTextureCache.h"
#include "start/AccountStatusLayer.h"
#include "start/DialogMoveGame.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using cocos2d::Director;
using webapi_test::nearColour;

class AccountStatusWindow : public webapi_test::InWindow<GameStartFixture> {
protected:
    AccountStatusWindow() : InWindow("account status") {}

    void SetUp() override {
        InWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // A page made once the program's pictures are found.
        Director::getInstance()->pushScene(ZervaScene::create());
        pump.frames(2);
        const size_t answered = eventCount(Tarnix::GlsEvent_RunningGames);
        layer = AccountStatusLayer::create();
        Director::getInstance()->getRunningScene()->addChild(layer);
        ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RunningGames, answered + 1));
    }
    void TearDown() override {
        if (!window.isOpen()) return;
        for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
        if (layer) layer->removeFromParent();
        pump.frames(2);
        InWindow::TearDown();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }

    void capture(const std::string& name) { captureTo(std::string(ZERVA_SHOT_DIR) + "/" + name); }

    AccountStatusLayer* layer = nullptr;
};

}  // namespace

TEST_F(AccountStatusWindow, TheQueueTooltipSitsTopRightAndTheMoveGameDialogCoversIt) {
    Tarnix::GlsQueueEntry entry;
    entry.name = "华东一区";
    entry.position = 7;
    Tarnix::GlsRunningGames queued;
    queued.result = 0;
    queued.starting = queued.stopping = 0;
    queued.queue.queues = {entry};
    // Keys in use, START not pressed on a tooltip yet: its hint shows.
    FocusManager::setInputMode(1);
    UserProfile::getInstance()->setCustomAccountStatusStartLook(false);
    ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, queued));
    ASSERT_TRUE(pumpUntil([&] { return layer->getTooltips()->all().size() == 1; }));
    pump.frames(5);
    capture("account_status_queue.png");

    // The tooltip's right edge is 50 points from the screen's; its queue
    // icon sits 51 points in from its left edge, 45 up from its bottom.
    const float width = layer->getTooltips()->all().front()->getContentSize().width;
    const float left = 1870 - width;
    const float iconX = left + 51;
    const float iconY = 1030 - 90 + 45;
    EXPECT_TRUE(nearColour(at(300, 540), {0x19, 0x1C, 0x23})) << "the page background";
    EXPECT_TRUE(nearColour(at(iconX, iconY + 19), {0xE6, 0x7E, 0x22})) << "the orange queue icon, above its bars";
    EXPECT_TRUE(nearColour(at(iconX, iconY - 19), {0xE6, 0x7E, 0x22})) << "and below them";
    EXPECT_TRUE(nearColour(at(left + 30, 1030 - 70), {0x1D, 0x20, 0x28}, 8)) << "the tooltip's dark bar";
    EXPECT_TRUE(nearColour(at(1880, 1030 - 45), {0x19, 0x1C, 0x23})) << "the margin right of it is the page";
    // The START hint hangs 10 points under the tooltip's middle.
    EXPECT_TRUE(nearColour(at(left + width / 2 - 102, 1030 - 90 - 10 - 28), {0xC2, 0x9F, 0x0F})) << "the yellow hint";

    // A game runs while the account queues: the dialog offers the queue.
    Tarnix::GlsRunningGames playingAndQueued = queued;
    playingAndQueued.playing.regionId = 2;
    playingAndQueued.playing.roomId = 40;
    playingAndQueued.playing.gameId = 1001;
    DialogMoveGame* dialog = DialogMoveGame::create();
    dialog->setTag(DialogMoveGame::kTag);
    dialog->show();
    dialog->setRunningGames(&playingAndQueued, "太空");
    pump.frames(10);
    capture("account_status_move_game.png");

    EXPECT_TRUE(nearColour(at(iconX, iconY + 19), {0x45, 0x26, 0x0A}, 10)) << "the icon lies dimmed under the shade";
    cocos2d::Node* queueButton = nullptr;
    for (cocos2d::Node* child : dialog->getContent()->getChildren().front()->getChildren()) {
        if (child->getPosition() == cocos2d::Vec2(310, 421)) queueButton = child;
    }
    ASSERT_NE(queueButton, nullptr);
    const cocos2d::Vec2 middle = queueButton->convertToWorldSpace(
        cocos2d::Vec2(queueButton->getContentSize().width / 2, queueButton->getContentSize().height / 2));
    EXPECT_TRUE(nearColour(at(middle.x - 60, middle.y), {0xE6, 0x7E, 0x22})) << "the queue button's orange sign";
    EXPECT_TRUE(nearColour(at(middle.x - 130, middle.y - 130), {0x2B, 0x2F, 0x3A}, 8) ||
                nearColour(at(middle.x - 130, middle.y - 130), {0x1E, 0x8E, 0x3E}, 8))
        << "its card, plain or focused";
}
