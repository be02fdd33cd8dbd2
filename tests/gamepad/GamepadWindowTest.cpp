// The controller management page and the phone page's QR dialog drawn in a
// real window (under Xvfb with Mesa's software OpenGL), compared at chosen
// pixels; the pictures are kept beside the test for a look.
#include "GamepadTestSupport.h"
#include "QrReader.h"
#include "api_support/ScreenPixels.h"

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "gamepad/ControllerManagementLayer.h"
#include "gamepad/ControllerInstructionScene.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/ControllerTestScene.h"
#include "gamepad/HelperQRDialog.h"
#include "gamepad/HelperScene.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "phone/TestPhone.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTextureCache.h"

#include <cmath>
#include <cstdlib>

using namespace gamepadtest;
using cocos2d::Director;
using cocos2d::Vec2;

namespace {

using webapi_test::Pixel;
using webapi_test::nearColour;

class GamepadWindow : public webapi_test::InWindow<GamepadTest> {
protected:
    GamepadWindow() : InWindow("gamepad pages") {}

    void TearDown() override {
        if (!window.isOpen()) return;
        InWindow::TearDown();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }

    // Draws a frame, keeps it and writes it beside the test.
    void capture(const std::string& name) { captureTo(std::string(ZERVA_SHOT_DIR) + "/" + name); }
};

} // namespace

TEST_F(GamepadWindow, TheManagementPageShowsTwoSeatedCards) {
    connectPad("Xbox Wireless Controller", 1);
    connectPad("手柄二号", 2);
    Director::getInstance()->pushScene(ControllerManagementScene::create());
    pump.frames(3);
    capture("controller_management.png");

    EXPECT_TRUE(nearColour(at(675, 800), {0xA9, 0x32, 0x26})) << "1P's seat picture";
    EXPECT_TRUE(nearColour(at(1155, 800), {0x21, 0x61, 0x8C})) << "2P's seat picture";
    EXPECT_TRUE(nearColour(at(1030, 650), {0x2B, 0x2F, 0x3A})) << "2P's card";
    EXPECT_TRUE(nearColour(at(555, 340), {0x2B, 0x2F, 0x3A})) << "3P's card, free";
    EXPECT_TRUE(nearColour(at(1850, 1060), {0x1B, 0x22, 0x30})) << "the page background";
    EXPECT_TRUE(nearColour(at(1850, 20), {0x0F, 0x12, 0x18}, 20)) << "its darker bottom";
}

TEST_F(GamepadWindow, TheQrDialogShowsACodeThatReadsBackFromTheScreen) {
    Global::setHelperServerIp("192.168.1.23");
    Global::setHelperServerPort(50123);
    connectPad("pad", 1);
    Director::getInstance()->pushScene(HelperScene::create());
    pump.frames(2);
    capture("helper_page.png");
    EXPECT_TRUE(nearColour(at(1240, 740), {255, 255, 255})) << "the shop panel fills the shop area";
    EXPECT_TRUE(nearColour(at(1421, 563), {0xFF, 0x6A, 0x00})) << "its bag";
    // The focused 扫码连接 ends above the row of key hints hanging from 90.
    EXPECT_TRUE(nearColour(at(800, 100), {0x1E, 0x8E, 0x3E})) << "the focused button";
    EXPECT_FALSE(nearColour(at(800, 88), {0x1E, 0x8E, 0x3E}, 60)) << "the button reaches down into the hints' row";
    EXPECT_FALSE(nearColour(at(300, 88), {0x2B, 0x2F, 0x3A}, 12)) << "下载手机手柄 reaches down into the hints' row";

    padButton(1, cocos2d::Controller::BUTTON_A, true);
    pump.frames(1);
    padButton(1, cocos2d::Controller::BUTTON_A, false);
    pump.frames(1);
    ASSERT_TRUE(pumpUntil([] {
        return cocos2d::TextureCache::getInstance()->getTextureForKey(HelperQRDialog::kPictureKey) != nullptr;
    }));
    pump.frames(2);
    capture("helper_qr_dialog.png");

    EXPECT_EQ(qrtest::read(frame->getData(), frame->getWidth(), frame->getHeight()),
              std::vector<std::string>{HelperQRDialog::qrText()});
    // The 370 x 370 view centred 40 below the screen's middle: light quiet
    // zone at its corner, the dark ring of the finder pattern inside it.
    EXPECT_TRUE(nearColour(at(782, 678), {255, 255, 255}));
    EXPECT_TRUE(nearColour(at(812, 648), {0, 0, 0}));
    EXPECT_TRUE(nearColour(at(837, 623), {0, 0, 0})) << "the finder's core";
}

// The way a phone meets the client: it scans the code on the screen, pairs
// over the phone port, and the screen then shows a fresh code.
TEST_F(GamepadWindow, APhoneThatScansTheCodeOnTheScreenPairsAndTheScreenShowsAFreshOne) {
    HelperServer::setDefaultBindAddress("127.0.0.1");
    HelperServer* server = HelperServer::getInstance();
    server->acquire();
    ASSERT_TRUE(server->isRunning());
    connectPad("pad", 1);
    Director::getInstance()->pushScene(HelperScene::create());
    pump.frames(2);
    padButton(1, cocos2d::Controller::BUTTON_A, true);
    pump.frames(1);
    padButton(1, cocos2d::Controller::BUTTON_A, false);
    HelperQRDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = findDialog<HelperQRDialog>();
        return dialog && !dialog->getPicture().empty();
    }));
    pump.frames(1);
    capture("helper_qr_before_pairing.png");
    const std::vector<std::string> before = qrtest::read(frame->getData(), frame->getWidth(), frame->getHeight());
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].rfind("http://helper.zerva.cn/?p=ZervaGame#127_0_0_1#", 0), 0u) << before[0];
    const std::string code = before[0].substr(before[0].rfind('#') + 1);

    {
        phonetest::TestPhone phone(server->boundPort());
        ASSERT_TRUE(pumpUntil([&] { return !phone.greeting().isNull(); }));
        ASSERT_TRUE(phone.login(code));
        ASSERT_TRUE(pumpUntil([&] { return phone.ofType("LoginResult").size() == 2; }));
        EXPECT_EQ(phone.last("LoginResult")["Code"].asInt(), 0);
        EXPECT_EQ(phone.identity(phone.last("LoginResult"))["LoginToken"].asString(), webapi_test::kToken);
        EXPECT_EQ(JoystickManager::getInstance()->getControllerCount(), 2) << "the pad and the phone";

        ASSERT_TRUE(pumpUntil([&] { return dialog->getGenerationCount() == 2; })) << "the spent code is redrawn";
        pump.frames(1);
        capture("helper_qr_after_pairing.png");
    }
    const std::vector<std::string> after = qrtest::read(frame->getData(), frame->getWidth(), frame->getHeight());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[0], HelperQRDialog::qrText());
    EXPECT_EQ(after[0].substr(after[0].rfind('#') + 1), HelperServer::getPairing()->currentCode());
    // The new code in the same place: quiet zone and finder where they were.
    EXPECT_TRUE(nearColour(at(782, 678), {255, 255, 255}));
    EXPECT_TRUE(nearColour(at(812, 648), {0, 0, 0}));
    EXPECT_TRUE(nearColour(at(837, 623), {0, 0, 0})) << "the finder's core";
    server->release();
    HelperServer::setDefaultBindAddress("");
}

TEST_F(GamepadWindow, TheTestPageLightsAHeldButtonAndFollowsTheStick) {
    connectPad("Xbox Wireless Controller", 1);
    Director::getInstance()->pushScene(ControllerTestScene::create());
    pump.frames(2);
    padButton(1, cocos2d::Controller::BUTTON_A, true);
    padAxis(1, cocos2d::Controller::JOYSTICK_RIGHT_X, 32767);
    pump.frames(1);
    capture("controller_test_page.png");

    EXPECT_TRUE(nearColour(at(1421, 421), {0x31, 0xED, 0x4D})) << "A is lit";
    EXPECT_TRUE(nearColour(at(1421, 615), {0x3A, 0x40, 0x4C})) << "Y is not";
    // The right thumb (its centre 0.375 of 295 right of the stick's) has
    // left the middle of its base.
    EXPECT_TRUE(nearColour(at(1125 + 110, 556), {0x3A, 0x40, 0x4C}, 30)) << "the deflected thumb";
    EXPECT_TRUE(nearColour(at(1125 - 100, 556), {0x14, 0x16, 0x1C})) << "the base it left";
    EXPECT_TRUE(nearColour(at(960, 700), {0x2B, 0x2F, 0x3A})) << "the gamepad's body";
    padButton(1, cocos2d::Controller::BUTTON_A, false);
}

// The help page's tabs: each caption stands over its underline, inside the
// 60 high place the two tabs share 709 up the picture; the chosen tab's bar
// is green, the other's grey.
TEST_F(GamepadWindow, TheHelpPagesTabCaptionsStandOverTheirUnderlines) {
    Director::getInstance()->pushScene(ControllerInstructionScene::create());
    pump.frames(2);
    capture("controller_instruction.png");

    // The picture stands on 103: the tabs' place spans 782 to 842, their bars its lowest 16.
    EXPECT_TRUE(nearColour(at(796, 790), {0x31, 0xED, 0x4D})) << "the client tab's bar";
    EXPECT_TRUE(nearColour(at(1123, 790), {0x3A, 0x40, 0x4C})) << "the game tab's bar";
    EXPECT_FALSE(nearColour(at(796, 802), {0x31, 0xED, 0x4D}, 40)) << "the bar ends below its caption";
    auto ink = [&](float left, float right, float bottom, float top, Pixel colour) {
        int count = 0;
        for (float y = bottom; y < top; y += 1)
            for (float x = left; x < right; x += 1)
                if (nearColour(at(x, y), colour, 40)) ++count;
        return count;
    };
    const Pixel green{29, 158, 65};
    EXPECT_GT(ink(650, 945, 800, 846, green), 150) << "the client tab's caption above its bar";
    EXPECT_LT(ink(650, 945, 846, 880, green), 10) << "nothing of it over the tabs' place";
    EXPECT_GT(ink(975, 1270, 800, 846, {255, 255, 255}), 150) << "the game tab's caption above its bar";
}
