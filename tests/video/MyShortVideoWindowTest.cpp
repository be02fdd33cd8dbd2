// The user's short videos page in a real window (run under Xvfb with Mesa's
// software OpenGL): both lists filled and a quick-save video playing in the
// preview, written as a PNG beside the test and checked at chosen pixels.
#include "MyShortVideoTestSupport.h"
#include "WindowTestSupport.h"

#include <cstdlib>
#include <string>

#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "video/MyShortVideoScene.h"

using namespace my_videos_test;
using windowtest::near;
using windowtest::RGBA;
using windowtest::show;

namespace {

constexpr const char* kClip = "video_640x360.mp4";

class MyVideosWindow : public MyVideosFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under Xvfb)";
        MyVideosFixture::SetUp();
        if (HasFatalFailure()) return;
        view = windowtest::openWindow();
        ASSERT_NE(view, nullptr) << "a display exists but no GL window opens";
    }

    cocos2d::GLView* view = nullptr;
};

// The home background's gradient at mid-height (top #20232B, bottom #121418).
const RGBA kBackgroundMiddle{25, 27, 33, 255};
// "rechargeitem_bk.png" behind the lists and "button_normal.png".
const RGBA kListBackground{43, 47, 58, 255};
const RGBA kButton{43, 47, 58, 255};

}  // namespace

TEST_F(MyVideosWindow, BothListsBesideAPlayingPreview) {
    ListAnswer answer;
    answer.quick = {quickVideo(1, videoUrl(kClip)), quickVideo(2, videoUrl(kClip))};
    answer.selection = {selectionVideo(21, videoUrl(kClip))};
    answer.chargepointId = 7;
    open(answer);
    tap(page->getPlayerFrame());
    ASSERT_TRUE(pumpUntil([this] { return page->getPlayer()->getPictureTimeMs() >= 1000; }));
    page->getPlayer()->pause();
    ASSERT_TRUE(pumpUntil([this] { return page->isPlayerPaused(); }));
    pump.frames(2);

    cocos2d::Image* frame = view->captureFrame();
    ASSERT_NE(frame, nullptr);
    frame->autorelease();
    frame->saveToFile(MYVIDEOS_SCREENSHOT, false);
    auto at = [&](float x, float y) { return windowtest::pixelAt(frame, view, cocos2d::Vec2(x, y)); };

    // The 640 x 360 picture fills the 912 x 513 preview at (504, 349).
    cocos2d::Texture2D* picture = page->getPlayer()->getPictureTexture();
    ASSERT_NE(picture, nullptr);
    const float scale = 912.0f / 640.0f;
    const int points[][2] = {{60, 60}, {580, 60}, {60, 300}, {580, 300}};
    for (const auto& p : points) {
        const uint32_t pixel = picture->getPixelRGBA(p[0], p[1]);
        const RGBA expected{static_cast<uint8_t>(pixel >> 24), static_cast<uint8_t>(pixel >> 16),
                            static_cast<uint8_t>(pixel >> 8), 255};
        const RGBA seen = at(504 + (p[0] + 0.5f) * scale, 349 + 513 - (p[1] + 0.5f) * scale);
        EXPECT_TRUE(near(seen, expected, 24)) << p[0] << "," << p[1] << ": " << show(seen) << " not " << show(expected);
    }
    // Left of the quick-save list, the home background; the lists' own
    // background below their cells; the join button under the preview.
    EXPECT_TRUE(near(at(40, 540), kBackgroundMiddle, 10)) << show(at(40, 540));
    EXPECT_TRUE(near(at(94, 200), kListBackground, 10)) << show(at(94, 200));
    EXPECT_TRUE(near(at(1485, 200), kListBackground, 10)) << show(at(1485, 200));
    EXPECT_TRUE(near(at(1024 + 12, 100 + 45), kButton, 12)) << show(at(1036, 145));
    // The paused preview's play icon lies light over its middle (beside the
    // dark triangle drawn on it).
    const RGBA icon = at(960 - 24, 605);
    EXPECT_GT(icon.r + icon.g + icon.b, 3 * 150) << show(icon);
}
