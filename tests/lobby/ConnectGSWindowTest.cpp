// The assigned server's offer drawn in a real window (under Xvfb with
// Mesa's software OpenGL) for a VIP user, compared at chosen pixels: the
// panel over the dimmed page, the focused start button with the VIP mark
// in its count, the give-up button beside it; and the give-up button lit
// by the first arrow of a player who queued with the mouse. The pictures
// are kept beside the test for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "api_support/ScreenPixels.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "renderer/CCTextureCache.h"
#include "start/DialogConnectGS.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"
#include "ui/ZervaScene.h"

namespace {

using cocos2d::Director;
using webapi_test::nearColour;

class ConnectGSWindow : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("server assigned"));
        setUp(webapi_test::ProfileKeys::SignedIn);
        runPage(ZervaScene::create());
        Director::getInstance()->pushScene(ZervaScene::create());
        pump.frames(2);
        MyUser::setVip(true);
    }
    void TearDown() override {
        if (!window.isOpen()) return;
        MyUser::setVip(false);
        leavePage();
        tearDown();
        ZervaScene::resetProcessState();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }

    static Tarnix::GlsConnectGSInfo offer() {
        Tarnix::GlsConnectGSInfo info;
        info.regionId = 2;
        info.roomId = 40;
        info.confirmSeconds = 20;
        info.vipConfirmSeconds = 45;
        info.svipConfirmSeconds = 60;
        info.gameId = 1001;
        info.gameMode = Tarnix::Game_Mode(4);
        return info;
    }

    webapi_test::TestWindow window;
};

}  // namespace

TEST_F(ConnectGSWindow, AVipUserSeesTheMarkInTheCountOfTheFocusedStartButton) {
    DialogConnectGS* dialog = DialogConnectGS::create(nullptr, offer());
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(5);
    ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/connect_gs_vip.png"));

    // Where the mark came to lie in the start button's count.
    auto* line = dynamic_cast<cocos2d::ui::RichText*>(
        dialog->getButton(0)->getChildByTag(DialogConnectGS::kTagMembershipTitle));
    ASSERT_NE(line, nullptr);
    cocos2d::Vec2 mark;
    bool found = false;
    for (cocos2d::Node* piece : line->getRenderedNodes()) {
        if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(piece)) {
            const cocos2d::Size size = sprite->getContentSize();
            // the mark's ground above its letters
            mark = sprite->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height - 4));
            found = true;
        }
    }
    ASSERT_TRUE(found) << "the VIP mark is in the count";

    EXPECT_TRUE(nearColour(window.at(300, 540), {0x04, 0x04, 0x05}, 8)) << "the page lies dark under the shade";
    EXPECT_TRUE(nearColour(window.at(560, 320), {0x26, 0x2A, 0x33})) << "the message panel";
    EXPECT_TRUE(nearColour(window.at(600, 380), {0x1E, 0x8E, 0x3E})) << "the focused start button, 385 wide";
    EXPECT_TRUE(nearColour(window.at(965, 380), {0x1E, 0x8E, 0x3E})) << "its right end";
    EXPECT_TRUE(nearColour(window.at(1045, 380), {0x2B, 0x2F, 0x3A})) << "the give-up button";
    EXPECT_TRUE(nearColour(window.at(mark.x, mark.y), {0xE6, 0x7E, 0x22})) << "the VIP mark at " << mark.x << ","
                                                                          << mark.y;
}

TEST_F(ConnectGSWindow, TheFirstArrowLightsGiveUpOnAnOfferOpenedUnderTheMouse) {
    // The click that queued the player.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(300, 540));
    pump.frames(2);
    ASSERT_EQ(FocusManager::getInputMode(), 0);
    DialogConnectGS* dialog = DialogConnectGS::create(nullptr, offer());
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(5);
    // Read first: the offer takes no key in its first half second.
    pump.advance(Dialog::kSettleSeconds);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    pump.frames(5);
    ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/connect_gs_give_up_focused.png"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1));

    EXPECT_TRUE(nearColour(window.at(560, 320), {0x26, 0x2A, 0x33})) << "the message panel";
    EXPECT_TRUE(nearColour(window.at(600, 380), {0x2B, 0x2F, 0x3A})) << "the start button, no longer lit";
    EXPECT_TRUE(nearColour(window.at(965, 380), {0x2B, 0x2F, 0x3A})) << "its right end";
    EXPECT_TRUE(nearColour(window.at(1045, 380), {0x1E, 0x8E, 0x3E})) << "the give-up button, lit";
    EXPECT_TRUE(nearColour(window.at(1320, 380), {0x1E, 0x8E, 0x3E})) << "its right end";
}
