// The welcome scene in a real window (under Xvfb with Mesa's software
// OpenGL): the last welcome page with its buttons, and the login panel with
// the WeChat QR dialog, whose code reads back from the screen as the sign-in
// address. Compared at chosen pixels; the pictures are kept beside the test
// for a look.
#include "SignInTestSupport.h"

#include "QrReader.h"
#include "api_support/ScreenPixels.h"
#include "base/CCDirector.h"
#include "core/CoreSettings.h"
#include "net/localserver/HttpServerUtils.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "signin/LoginLayer.h"
#include "signin/LoginTypeLayer.h"
#include "signin/WechatQrDialog.h"
#include "signin/WelcomScene.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "ui/ZervaButton.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace signin_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class SignInWindow : public webapi_test::InWindow<SignInTest> {
protected:
    SignInWindow() : InWindow("sign-in") {}

    // Draws a frame, keeps it and writes it beside the test.
    void capture(const std::string& name) { captureTo(std::string(ZERVA_SHOT_DIR) + "/" + name); }
};

TEST_F(SignInWindow, TheOpeningAnimationGrowsTheEmblemOverTheNameAndFillsItsLine) {
    // The start-up waits for an answer that comes late, held until the
    // picture is taken however long the frames take: only the animation runs.
    service.webApi().answerOnce("User", "get_device_info", webapitest::WebApiReply::ok().heldAt("device info"));
    run(WelcomScene::create());
    advance(kAnimationSeconds);
    capture("opening.png");
    service.webApi().openGate("device info");
    EXPECT_TRUE(nearColour(at(960 + 112, 640), {0x31, 0xED, 0x4D}, 30)) << "the emblem's ring";
    EXPECT_TRUE(nearColour(at(960, 640), {0xFF, 0xFF, 0xFF}, 30)) << "its play mark";
    EXPECT_TRUE(nearColour(at(1250, 200), {0x31, 0xED, 0x4D}, 30)) << "the line, full at the last frame";
}

TEST_F(SignInWindow, TheLastWelcomePageShowsItsPictureAndBothButtons) {
    service.webApi().answerOnce("Client", "pid_logo", webapitest::WebApiReply::ok(R"("pid_logo":{"logo_url":""})"));
    run(WelcomScene::create());
    ASSERT_TRUE(pumpUntil([&] { return shownLayer() && shownLayer()->getPendingStep() == WelcomLayer::kStepWelcomePages; }));
    advance(kAnimationSeconds + 1.1);
    auto* pages = dynamic_cast<LoginTypeLayer*>(shownLayer());
    ASSERT_NE(pages, nullptr);
    pages->getPageView()->setCurrentPageIndex(1);
    capture("welcome_pages.png");

    EXPECT_TRUE(nearColour(at(1480, 340), {0x1E, 0x8E, 0x3E})) << "the focused start button's selected green";
    EXPECT_TRUE(nearColour(at(947 + 60, 340), {0x19, 0x1B, 0x21}, 20)) << "the guest button's see-through middle";
    EXPECT_TRUE(nearColour(at(820, 520), {0x2B, 0x2F, 0x3A})) << "the phone of the page picture";
    EXPECT_TRUE(nearColour(at(450, 485), {0xFF, 0xFF, 0xFF}, 40)) << "the play mark on the screen";
    EXPECT_TRUE(nearColour(at(1900, 20), {0x12, 0x14, 0x18})) << "the page's dark bottom";
}

TEST_F(SignInWindow, TheLoginPanelWithTheWechatCodeThatReadsBackFromTheScreen) {
    ASSERT_TRUE(CoreSettings::setWechatLoginUrl("https://open.weixin.test/connect/qrconnect?appid=wx-test"));
    HttpServerUtils localServer;
    ASSERT_TRUE(localServer.startThread());
    run(WelcomScene::create(WelcomScene::kToLoginPanel));
    LoginLayer* panel = loginPanel();
    ASSERT_NE(panel, nullptr);
    capture("login_panel.png");
    EXPECT_TRUE(nearColour(at(960 - 250, 636 + 37), {0x1E, 0x21, 0x29})) << "the account field";
    EXPECT_TRUE(nearColour(at(905 - 20, 303 + 50), {0x2B, 0x2F, 0x3A})) << "the sign-in button";
    EXPECT_TRUE(nearColour(at(1330 + 20, 303 + 50), {0x07, 0xC1, 0x60})) << "the WeChat button";

    ASSERT_NE(panel->getWechatButton(), nullptr);
    tapOn(panel->getWechatButton());
    WechatQrDialog* dialog = panel->getWechatDialog();
    ASSERT_NE(dialog, nullptr);
    capture("login_panel_wechat_qr.png");

    EXPECT_EQ(qrtest::read(frame->getData(), frame->getWidth(), frame->getHeight()),
              std::vector<std::string>{dialog->getAddress()});
    // The code's view centred at (300, 415) of the 1150 x 785 panel in the
    // screen's middle: light quiet zone at its corner, the finder's dark ring
    // four modules in.
    const float side = static_cast<float>(dialog->getPicture().width);
    const float left = 960 - 575 + 300 - side / 2;
    const float top = 540 - 392.5f + 415 + side / 2;
    EXPECT_TRUE(nearColour(at(left + 6, top - 6), {255, 255, 255}));
    EXPECT_TRUE(nearColour(at(left + 32 + 4, top - 32 - 4), {0, 0, 0})) << "the finder's ring";
    EXPECT_TRUE(nearColour(at(left + 32 + 28, top - 32 - 28), {0, 0, 0})) << "the finder's core";
    EXPECT_TRUE(nearColour(at(960 + 500, 540 - 250), {0x26, 0x2A, 0x33})) << "the dialog's panel";
    localServer.shutdown();
}

}  // namespace
