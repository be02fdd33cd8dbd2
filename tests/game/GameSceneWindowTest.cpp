// The game scene in a real window (Xvfb, Mesa's software OpenGL): the window
// takes the game's name, the stream fills the window under the scene's
// overlays, and the menu tip stands over the stream at its place.
#include "GameSceneTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "game/GameLayer.h"
#include "game/TarnixVideoPlayer.h"

#include "platform/CCGLView.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace game_test;

namespace {

class GameSceneWindow : public GameSceneFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(window.open("game scene"));
    }
    webapi_test::TestWindow window;
};

TEST_F(GameSceneWindow, TheGameRunsFullScreenUnderItsOverlaysInAWindowNamedAfterIt) {
    // A member's 720-line picture: the window's pixels one to one.
    MyUser::setVip(true);
    UserProfile::getInstance()->setOptionDisplaySize(3);
    GameScene* scene = open(record(2));
    MyUser::setVip(false);
    UserProfile::getInstance()->setOptionDisplaySize(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    EXPECT_EQ(cocos2d::Director::getInstance()->getOpenGLView()->getViewName(), "太空");
    auto* video = dynamic_cast<TarnixVideoPlayer*>(scene->getGameLayer()->getChildByName(GameLayer::kVideoRenderName));
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return video->getFramesRendered() > 0 && window.capture("game-scene.png"); }));
    const int width = window.frame()->getWidth();
    const int height = window.frame()->getHeight();
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    ASSERT_EQ(video->getTexture()->getPixelsWide(), 1280);
    // The menu tip (420 x 96, its top-left corner at (35, 1005)) covers the
    // stream with its dark plate; its green frame runs round it.
    const webapi_test::Pixel plate = window.at(35 + 210, 1005 - 48);
    EXPECT_TRUE(webapi_test::nearColour(plate, {30, 33, 41}, 30));
    const webapi_test::Pixel frame = window.at(35 + 1.5f, 1005 - 48);
    EXPECT_GT(frame[1], 150) << "the tip's green frame";
    // Elsewhere the stream shows as decoded: the picture under the overlays.
    const cocos2d::Texture2D* picture = video->getTexture();
    for (const auto& p : {std::pair<int, int>{640, 360}, std::pair<int, int>{1000, 600}, std::pair<int, int>{200, 650}}) {
        const uint32_t want = picture->getPixelRGBA(p.first, p.second);
        const webapi_test::Pixel expected = {static_cast<int>(want >> 24), static_cast<int>((want >> 16) & 0xff),
                                             static_cast<int>((want >> 8) & 0xff)};
        const webapi_test::Pixel seen = webapi_test::pixelAt(window.frame(), p.first, height - 1 - p.second);
        EXPECT_TRUE(webapi_test::nearColour(seen, expected, 12)) << "(" << p.first << ", " << p.second << ")";
    }
}

} // namespace
