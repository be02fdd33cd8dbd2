// The VIP purchase dialog over the VIP privileges page, and a VIP privilege
// page of the service in the privilege pages' web view, or the words and
// retry of one that does not load, in a real window (run under Xvfb with
// Mesa's software OpenGL): the pictures are written beside the test and
// checked at chosen points.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PurchaseTestSupport.h"
#include "VipTestSupport.h"
#include "WebViewTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "api_support/ScreenPixels.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "http/HttpTestServer.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipDialogItem.h"
#include "purchase/BuyVipScene.h"
#include "purchase/DialogInfoBk.h"
#include "purchase/VipPrerogativeLayer.h"
#include "purchase/VipPrerogativeScene.h"
#include "renderer/CCTexture2D.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIWebView.h"

namespace {

using namespace purchase_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

// The dialog's panel (1149 x 786) stands centred on the design screen.
constexpr float kPanelLeft = 385.5f;
constexpr float kPanelBottom = 147;

// How many points of a design box, every other design pixel, are near the
// colour: words painted on a picture show as a share of their colour.
int pointsNear(const webapi_test::TestWindow& window, float left, float bottom, float right, float top, Pixel colour) {
    int count = 0;
    for (float y = bottom; y < top; y += 2) {
        for (float x = left; x < right; x += 2) count += nearColour(window.at(x, y), colour, 30) ? 1 : 0;
    }
    return count;
}

class VipWindow : public PurchaseFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("vip"));
        PurchaseFixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) PurchaseFixture::TearDown();
    }

    // The purchase page with an empty privilege list, shown and settled; null
    // where it never comes up.
    BuyVipScene* openPage() {
        api.answer("VipPage", "index", R"({"ret":0,"msg":"ok","content":[]})");
        BuyVipScene* scene = BuyVipScene::create();
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        if (!pumpUntil([&] { return runningPage() == scene && !queriesOf("index").empty(); })) return nullptr;
        if (!pumpUntilNoWaiting()) return nullptr;
        pump.frames(3);
        return scene;
    }

    webapi_test::TestWindow window;
};

TEST_F(VipWindow, ThePurchaseDialogStandsOverThePrivilegesPage) {
    api.answer("money", "svip_vip_chargepoints", vip_test::offersBody(3, 0, 2));
    BuyVipScene* scene = openPage();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".page.png"));
    // The buy button of the left column, (54, 780) and 372 x 96, holds the
    // focus: its bright gold look.
    const Pixel button = window.at(54 + 30, 780 + 48);
    EXPECT_TRUE(nearColour(button, {0xF1, 0xC4, 0x0F}, 24)) << "the page's focused buy button";
    // The SVIP tier button under it in its plain look.
    EXPECT_TRUE(nearColour(window.at(54 + 30, 270 + 80), {0x3A, 0x2A, 0x12}, 24)) << "the SVIP button";

    click(scene->getBuyButton());
    BuyVipDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = shown<BuyVipDialog>();
        return dialog && !dialog->isLoading();
    }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT));

    const Pixel shaded = window.at(54 + 30, 780 + 48);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], button[0] + button[1] + button[2]) << "the shade over the page";
    EXPECT_TRUE(nearColour(window.at(960, kPanelBottom + 685 + 38), {0x1E, 0x21, 0x29}, 20)) << "the title bar";
    // The price frame's box, normal look, between the captions and the prices.
    EXPECT_TRUE(nearColour(window.at(kPanelLeft + 600, kPanelBottom + 210), {0x26, 0x2A, 0x33}, 20))
        << "the price frame";
    // Two tabs: the selected SVIP tab's bar at 248.5, the VIP tab's at 573.5.
    const Pixel svipBar = window.at(kPanelLeft + 248.5f + 2, kPanelBottom + 600);
    const Pixel vipBar = window.at(kPanelLeft + 573.5f + 2, kPanelBottom + 600);
    EXPECT_GT(svipBar[1], vipBar[1] + 40) << "the selected tab's bar is framed green";

    // The price frame is one box whose top edge runs above the captions, 15
    // under the frame's top, the notch standing on it under the selected card;
    // no line crosses the box lower down, through the first row of prices.
    DialogInfoBk* frame = dialog->getPriceFrame();
    ASSERT_NE(frame, nullptr);
    const WorldFrame box = NodeUtils::getWorldFrame(frame);
    const WorldFrame notch = NodeUtils::getWorldFrame(frame->getNormalNotch());
    const Pixel edge{0x4A, 0x50, 0x60};
    const float topLine = box.top - 16;
    // A line is a design pixel or two thick: every row of a band counts.
    const auto lineIn = [&](float left, float right, float bottom, float top) {
        int count = 0;
        for (float y = bottom; y <= top; y += 1) count += pointsNear(window, left, y, right, y + 1, edge);
        return count;
    };
    EXPECT_GT(lineIn(box.left + 30, notch.left - 2, topLine - 3, topLine + 3), 40) << "the top edge left of the notch";
    EXPECT_GT(lineIn(notch.right + 2, box.right - 30, topLine - 3, topLine + 3), 40)
        << "the top edge right of the notch";
    EXPECT_GT(pointsNear(window, notch.left, topLine, notch.right, box.top, edge), 10) << "the notch";
    EXPECT_EQ(lineIn(box.left + 300, box.left + 700, box.bottom + 160, topLine - 4), 0)
        << "a line across the box under its top edge";
    EXPECT_EQ(pointsNear(window, box.left + 4, topLine + 3, box.right - 4, box.top, {0xFF, 0xFF, 0xFF}), 0)
        << "words above the top edge";
}

// A focused term card shows its green frame whole on all four sides, inside
// the row of cards that holds it, on the last card as on the first.
TEST_F(VipWindow, AFocusedCardsFrameStandsWholeInItsRow) {
    api.answer("money", "svip_vip_chargepoints", vip_test::offersBody(3, 0, 0));
    BuyVipScene* scene = openPage();
    ASSERT_NE(scene, nullptr);
    click(scene->getBuyButton());
    BuyVipDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = shown<BuyVipDialog>();
        return dialog && !dialog->isLoading();
    }));
    const auto cards = dialog->cardsOf(BuyVipDialog::Page::kSvipPage);
    ASSERT_EQ(cards.size(), 3u);
    const Pixel green{0x31, 0xED, 0x4D};
    for (BuyVipDialogItem* card : {cards.front(), cards.back()}) {
        keysInUse();
        FocusManager::setFocus(card);
        pump.frames(20);
        ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".card.png"));
        const WorldFrame slot = NodeUtils::getWorldFrame(card);
        const float midX = (slot.left + slot.right) / 2;
        const float midY = (slot.bottom + slot.top) / 2;
        EXPECT_GT(pointsNear(window, midX - 40, slot.top - 40, midX + 40, slot.top, green), 8) << "top edge";
        EXPECT_GT(pointsNear(window, midX - 40, slot.bottom, midX + 40, slot.bottom + 40, green), 8) << "bottom edge";
        EXPECT_GT(pointsNear(window, slot.left, midY - 30, slot.left + 40, midY + 30, green), 8) << "left edge";
        EXPECT_GT(pointsNear(window, slot.right - 40, midY - 30, slot.right, midY + 30, green), 8) << "right edge";
    }
}

// The purchase page's left column: the buy button's plate above the user's
// id, not over it; the two tier buttons named; the tier's name in the bar
// that heads the banners.
TEST_F(VipWindow, ThePurchasePagesWordsStandClearOfItsButtonsAndNameItsTiers) {
    BuyVipScene* scene = openPage();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".column.png"));
    // The user id line stands at (90, 763), 28 high: the focused button's
    // gold lies above it, from its bottom at 780 with the picture's clear
    // strip.
    for (const Pixel gold : {Pixel{0xF1, 0xC4, 0x0F}, Pixel{0xB8, 0x86, 0x0B}, Pixel{0xFF, 0xFF, 0xFF}}) {
        EXPECT_EQ(pointsNear(window, 54, 781, 426, 800, gold), 0) << "the buy button over the user's id";
    }
    EXPECT_GT(pointsNear(window, 54 + 20, 830, 426 - 20, 896, {0xF1, 0xC4, 0x0F}) +
                  pointsNear(window, 54 + 20, 830, 426 - 20, 896, {0xB8, 0x86, 0x0B}),
              200)
        << "the buy button, in either look";
    // Each tier button carries its name over its plain fill.
    EXPECT_GT(pointsNear(window, 54 + 80, 270 + 60, 54 + 292, 270 + 130, {0xD9, 0xBD, 0x88}), 30) << "SVIP";
    EXPECT_GT(pointsNear(window, 54 + 80, 93 + 60, 54 + 292, 93 + 130, {0x5D, 0xAD, 0xE2}), 30) << "VIP";
    // The bar heading the banners, 110 high under the picture's top edge,
    // names the tier at its left.
    EXPECT_GT(pointsNear(window, 480 + 90, 123 + 700, 480 + 420, 123 + 790, {0xD9, 0xBD, 0x88}), 30)
        << "the tier's name in the bar";
}

// The service's own privilege page as the local service serves it.
std::string demoFile(const std::string& path) {
    std::ifstream in(std::string(ZERVA_SOURCE_DIR) + "/tests/data/demo/web" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The demo's privilege page and its style sheet, served by the site.
void servePrivilegePage(testserver::HttpTestServer& site) {
    for (const char* path : {"/pages/vip/privilege.html", "/pages/zerva.css"}) {
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, demoFile(path));
        ASSERT_FALSE(reply.body.empty()) << path;
        reply.headers.emplace_back("Content-Type", std::string(path).find(".css") != std::string::npos
                                                       ? "text/css; charset=utf-8" : "text/html; charset=utf-8");
        site.setReply(path, reply);
    }
}

TEST_F(VipWindow, APrivilegePageShowsInItsPlacePagesByKeyAndDpadAndItsButtonChangesIt) {
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start());
    servePrivilegePage(site);
    // The demo's third privilege, 云存档, in its green.
    const std::string page = site.url("/pages/vip/privilege.html?id=3");
    api.answer("VipPage", "get_vip_page_info",
               R"({"ret":0,"msg":"ok","content":[{"page_info_id":3,"name":"云存档","img_url":"","html_url":")" + page +
                   R"("}]})");
    VipPrerogativeScene* scene = VipPrerogativeScene::create(3);
    ASSERT_NE(scene, nullptr);
    cocos2d::Director::getInstance()->pushScene(scene);
    VipPrerogativeLayer* layer = scene->getLayer();
    cocos2d::experimental::ui::WebView* view = layer->getWebView();
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 20, 60, webviewtest::colour("#1E8E3E")))
        << view->getCurrentURL() << " " << webviewtest::show(webviewtest::pagePixel(view, 20, 60)) << " frames "
        << view->getFrameCount();
    ASSERT_TRUE(pumpUntil([&] { return !layer->isLoading(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege.png"));

    // The page fills 1340 x 695 from (538, 240): its title bar (the top
    // 139) in the privilege's green, the band below, the button.
    const Pixel green{0x1E, 0x8E, 0x3E};
    EXPECT_TRUE(nearColour(window.at(560, 240 + 695 - 40), green, 20)) << "the title bar";
    EXPECT_TRUE(nearColour(window.at(1860, 240 + 695 - 120), green, 20)) << "the bar's right end";
    EXPECT_TRUE(nearColour(window.at(560, 300), {0x1C, 0x1F, 0x27}, 20)) << "the first band";
    EXPECT_FALSE(nearColour(window.at(520, 300), {0x1C, 0x1F, 0x27}, 8)) << "left of the view: the list";
    EXPECT_TRUE(nearColour(window.at(538 + 520, 240 + 695 - 420), green, 24)) << "the page's button";
    // The title's own text, light on the bar, in its middle.
    int light = 0;
    for (float x = 538 + 570; x < 538 + 770; x += 2) {
        for (float y = 240 + 695 - 130; y < 240 + 695 - 10; y += 2) {
            const Pixel p = window.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
        }
    }
    EXPECT_GT(light, 40) << "云存档 in the bar";

    // The buy button holds the focus: its up and down page the page, one
    // view height a time, by a key and by the D-pad.
    FocusManager::setFocus(layer->getBuyButton());
    release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
    ASSERT_EQ(webviewtest::scrollY(pump, view), 2 * 695);
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 20, 60, webviewtest::colour("#14303B")));
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege-paged.png"));
    EXPECT_TRUE(nearColour(window.at(560, 240 + 695 - 40), {0x14, 0x30, 0x3B}, 20)) << "the third band on top";

    // Back up, and a click on the page's button opens its details.
    release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    ASSERT_EQ(webviewtest::scrollY(pump, view), 0);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(538 + 530, 240 + 695 - 420));
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 520, 420, webviewtest::colour("#2E86C1")));
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege-clicked.png"));
    EXPECT_TRUE(nearColour(window.at(538 + 520, 240 + 695 - 420), {0x2E, 0x86, 0xC1}, 24)) << "the button, changed";

    // At rest the page's picture is held once, on the GPU: the window
    // shows it as before, and a reader has it back.
    ASSERT_TRUE(pumpUntil([&] { return view->getSpareBytes() == 0; }));
    EXPECT_EQ(view->getPageTexture()->getHeldPixelBytes(), 0u);
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege-rest.png"));
    EXPECT_TRUE(nearColour(window.at(538 + 520, 240 + 695 - 420), {0x2E, 0x86, 0xC1}, 24)) << "the button at rest";
    EXPECT_TRUE(nearColour(window.at(560, 240 + 695 - 40), green, 20)) << "the title bar at rest";
    EXPECT_TRUE(webviewtest::near(webviewtest::pagePixel(view, 520, 420), webviewtest::colour("#2E86C1")))
        << webviewtest::show(webviewtest::pagePixel(view, 520, 420));
}

// The privilege site down: the words and the retry stand in the page's
// place beside the list, and the retry brings the page once the site is up.
TEST_F(VipWindow, APrivilegePageThatDoesNotLoadShowsItsWordsAndRetryInThePagesPlace) {
    webapi_test::RefusedPort refused;
    const int port = refused.port();
    const std::string page = "http://127.0.0.1:" + std::to_string(port) + "/pages/vip/privilege.html?id=3";
    api.answer("VipPage", "get_vip_page_info",
               R"({"ret":0,"msg":"ok","content":[{"page_info_id":3,"name":"云存档","img_url":"","html_url":")" + page +
                   R"("}]})");
    keysInUse();
    VipPrerogativeScene* scene = VipPrerogativeScene::create(3);
    ASSERT_NE(scene, nullptr);
    cocos2d::Director::getInstance()->pushScene(scene);
    VipPrerogativeLayer* layer = scene->getLayer();
    PageLoadFailure* failure = layer->getLoadFailure();
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return failure->isShowing(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege-not-loaded.png"));
    // The notice's ground across the page's place, not over the list; the
    // words' ink in its upper half, the retry's plate under them.
    const Pixel ground{0x1B, 0x1F, 0x2A};
    // Where the page's green title bar will be.
    EXPECT_TRUE(nearColour(window.at(560, 240 + 695 - 40), ground, 6)) << "the notice's ground";
    EXPECT_TRUE(nearColour(window.at(1860, 260), ground, 6)) << "the ground's far corner";
    EXPECT_FALSE(nearColour(window.at(520, 300), ground, 6)) << "left of the view: the list";
    const cocos2d::Vec2 words = webapi_test::pointIn(failure->getMessage(), 0.5f, 0.5f);
    int ink = 0;
    for (float dx = -300; dx <= 300; dx += 4) ink += window.at(words.x + dx, words.y)[0] > 150;
    EXPECT_GT(ink, 10) << "no words where the page would be";
    const cocos2d::Vec2 plate = webapi_test::pointIn(failure->getRetryButton(), 0.1f, 0.5f);
    EXPECT_FALSE(nearColour(window.at(plate.x, plate.y), ground, 6)) << "no retry plate";

    refused.release();
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start("127.0.0.1", port));
    servePrivilegePage(site);
    padStroke(cocos2d::Controller::BUTTON_A);
    cocos2d::experimental::ui::WebView* view = layer->getWebView();
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 20, 60, webviewtest::colour("#1E8E3E")));
    ASSERT_TRUE(pumpUntil([&] { return !layer->isLoading(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".privilege-retried.png"));
    EXPECT_FALSE(failure->isShowing());
    EXPECT_TRUE(nearColour(window.at(560, 240 + 695 - 40), {0x1E, 0x8E, 0x3E}, 20))
        << "the page's title bar, not the notice";
}

}  // namespace
