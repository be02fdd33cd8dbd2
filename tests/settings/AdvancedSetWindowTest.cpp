// The advanced settings page in a real window (under Xvfb with Mesa's
// software OpenGL): the picture is written beside the test and checked at
// chosen points: the back icon, the arrows of the rows (white where a row
// can turn that way, dimmed at its ends) and the panel behind the rows. The
// about page beside it: its description written out, its version line and
// the agreement button's caption.
#include <cstdlib>

#include "SettingsTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "settings/AdvSetTypeLayer.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AboutUSScene.h"
#include "settings/AdvancedSetScene.h"
#include "2d/CCScene.h"
#include "core/Global.h"
#include "ui/CHorizRollLayer.h"
#include "ui/FocusManager.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "ui/UIScale9Sprite.h"

namespace settings_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class SettingsWindow : public SettingsFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("advanced settings"));
        SettingsFixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) SettingsFixture::TearDown();
    }
    // The design point at the centre of a node, as drawn.
    static cocos2d::Vec2 centreOf(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }
    Pixel at(cocos2d::Vec2 point) const { return window.at(point.x, point.y); }

    webapi_test::TestWindow window;
};

TEST_F(SettingsWindow, TheAdvancedSettingsPageShowsItsRowsAndArrows) {
    auto* page = AdvancedSetScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    pump.frames(10);
    ASSERT_TRUE(window.capture(ADVANCED_SETTINGS_SCREENSHOT));

    const Pixel white{255, 255, 255};
    EXPECT_TRUE(nearColour(window.at(106, 994), Pixel{58, 64, 76}, 20)) << "the back icon";
    AdvSetTypeLayer* display = page->getLayer()->getDisplayPanel();
    auto* fullScreen = static_cast<CHorizRollLayer*>(display->getChildByTag(0));
    auto* size = static_cast<CHorizRollLayer*>(display->getChildByTag(1));
    // Windowed is the last of two choices: only the left arrow is bright.
    EXPECT_TRUE(nearColour(at(centreOf(fullScreen->getLeftButton())), white, 16)) << "full screen: left";
    EXPECT_FALSE(nearColour(at(centreOf(fullScreen->getRightButton())), white, 16)) << "full screen: right dimmed";
    // 576 lines stand in the middle of four: both bright.
    EXPECT_TRUE(nearColour(at(centreOf(size->getLeftButton())), white, 16)) << "size: left";
    EXPECT_TRUE(nearColour(at(centreOf(size->getRightButton())), white, 16)) << "size: right";
    // Between the title and the choices the panel's frame is dark, not white.
    const cocos2d::Vec2 inside = size->convertToWorldSpace(cocos2d::Vec2(800, 100));
    EXPECT_FALSE(nearColour(at(inside), white, 60)) << "the panel behind the rows";
}

// Walked down by the keys, the page shows its last row, 恢复默认设置, with
// the focus frame's green line along the row's own edges: none of it
// reaches into the row above.
TEST_F(SettingsWindow, TheKeysBringUpTheLastRowWithItsFocusFrameOnIt) {
    auto* page = AdvancedSetScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    pump.frames(2);
    auto* reset = static_cast<CHorizRollLayer*>(page->getLayer()->getOtherPanel()->getChildByTag(4));
    for (int i = 0; i < 20 && FocusManager::getFocusedWidget() != reset; ++i) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    }
    ASSERT_EQ(FocusManager::getFocusedWidget(), reset);
    pump.advance(0.3);
    pump.frames(4);
    ASSERT_TRUE(window.capture(ADVANCED_SETTINGS_LAST_ROW_SCREENSHOT));

    const Pixel green{0x31, 0xED, 0x4D};
    cocos2d::Node* frame = reset->getBackground();
    const cocos2d::Size size = frame->getContentSize();
    const cocos2d::Vec2 top = frame->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height));
    const cocos2d::Vec2 bottom = frame->convertToWorldSpace(cocos2d::Vec2(size.width / 2, 0));
    const cocos2d::Vec2 rowTop = reset->convertToWorldSpace(cocos2d::Vec2(size.width / 2, reset->getContentSize().height));
    EXPECT_GT(bottom.y, 118.0f - 1) << "the row stands above the list's lower edge";
    EXPECT_TRUE(nearColour(window.at(top.x, top.y - 1.5f), green, 60)) << "the frame's upper line";
    EXPECT_TRUE(nearColour(window.at(bottom.x, bottom.y + 1.5f), green, 60)) << "the frame's lower line";
    EXPECT_FALSE(nearColour(window.at(rowTop.x, rowTop.y + 12), green, 60)) << "nothing green in the row above";
}

// 恢复默认设置 clicked with the mouse: its question stands over the page
// with 确定, the button Return takes, drawn in its focused (pressed) plate,
// and 取消 in the plain one.
TEST_F(SettingsWindow, TheResetQuestionOpenedByAClickDrawsTheButtonReturnTakes) {
    auto* page = AdvancedSetScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    pump.frames(2);
    auto* reset = static_cast<CHorizRollLayer*>(page->getLayer()->getOtherPanel()->getChildByTag(4));
    cocos2d::ui::ScrollView::bringIntoView(reset);
    pump.advance(0.5);
    click(reset);
    DialogMessage* question = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* box : webapi_test::descendantsOf<DialogMessage>(director()->getRunningScene())) question = box;
        return question != nullptr;
    }));
    pump.frames(4);
    ASSERT_TRUE(window.capture(ADVANCED_SETTINGS_RESET_QUESTION_SCREENSHOT));

    ASSERT_EQ(FocusManager::getInputMode(), 0) << "opened by the mouse";
    cocos2d::ui::Button* cancel = question->getButton(0);
    cocos2d::ui::Button* sure = question->getButton(1);
    ASSERT_EQ(FocusManager::getFocusedWidget(), sure);
    // A point of each plate away from its words.
    const Pixel lit = window.at(sure->convertToWorldSpace(cocos2d::Vec2(40, 64)).x,
                                sure->convertToWorldSpace(cocos2d::Vec2(40, 64)).y);
    const Pixel plain = window.at(cancel->convertToWorldSpace(cocos2d::Vec2(40, 64)).x,
                                  cancel->convertToWorldSpace(cocos2d::Vec2(40, 64)).y);
    const int difference = std::abs(lit[0] - plain[0]) + std::abs(lit[1] - plain[1]) + std::abs(lit[2] - plain[2]);
    EXPECT_GT(difference, 30) << "确定 " << lit[0] << "," << lit[1] << "," << lit[2] << " against 取消 " << plain[0]
                              << "," << plain[1] << "," << plain[2];
}

TEST_F(SettingsWindow, TheAboutPageShowsTheDescriptionTheVersionAndTheAgreementButton) {
    // The running client's version, as the launch reads it from its file;
    // the other build facts stay as they were.
    Global::VersionInfo version;
    version.channelName = Global::getChannelName();
    version.versionName = "2.6.1";
    version.versionCode = Global::getVersionCode();
    version.buildTime = Global::getBuildTime();
    Global::VersionInfo before = version;
    before.versionName = Global::getVersionName();
    Global::applyVersionInfo(version);
    struct Restore {
        Global::VersionInfo info;
        ~Restore() { Global::applyVersionInfo(info); }
    } restore{before};
    auto* page = AboutUSScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    pump.frames(10);
    ASSERT_TRUE(window.capture(ABOUT_SCREENSHOT));

    // Pixels near a colour in a design rectangle (left, bottom, right, top),
    // one sample per window pixel.
    auto count = [&](float left, float bottom, float right, float top, Pixel want, int tolerance) {
        int found = 0;
        for (float y = bottom; y < top; y += 1.5f) {
            for (float x = left; x < right; x += 1.5f) found += nearColour(window.at(x, y), want, tolerance) ? 1 : 0;
        }
        return found;
    };
    const Pixel letters{0xDC, 0xDC, 0xDC};
    // The lines of the description above the button (from 400 to 500 of the
    // picture's height, so 580 to 680 from the bottom) and below it: letters,
    // not one even bar.
    EXPECT_GT(count(420, 580, 1500, 680, letters, 40), 600) << "the description above the button";
    EXPECT_GT(count(420, 270, 1500, 450, letters, 40), 600) << "the description below the button";
    // The version, in green, in its frame; the button's caption in its middle.
    EXPECT_GT(count(1200, 815, 1510, 865, Pixel{35, 170, 55}, 40), 40) << "the version line";
    EXPECT_GT(count(860, 525, 1060, 555, Pixel{0xFF, 0xFF, 0xFF}, 60), 40) << "the agreement button's caption";
}

}  // namespace
}  // namespace settings_test
