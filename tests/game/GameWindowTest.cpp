// A stream in a real window (run under Xvfb with Mesa's software OpenGL):
// the 1280 x 720 picture fills the 1920 x 1080 design at scale 1.5, which is
// the window's own pixels one to one.
#include "GameTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "game/TarnixVideoPlayer.h"

#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace game_test;

namespace {

class GameWindow : public GameFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(window.open("game"));
    }
    webapi_test::TestWindow window;
};

TEST_F(GameWindow, TheStreamsPictureFillsTheWindowPixelForPixel) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    const auto digests = digestsOf(zerva_test::VideoCodec::H264, 1280, 720);
    const std::set<std::string> frames(digests.begin(), digests.end());
    // The frame drawn last and the texture it was drawn from, at one moment.
    ASSERT_TRUE(pumpUntil([&] { return frames.count(pictureDigest()) == 1 && window.capture("game-stream-1280x720.png"); }));
    ASSERT_EQ(window.frame()->getWidth(), 1280);
    ASSERT_EQ(window.frame()->getHeight(), 720);
    const cocos2d::Texture2D* picture = player()->getTexture();
    const struct {
        int x, y; // from the picture's top-left
    } points[] = {{40, 40}, {640, 360}, {1240, 680}, {200, 600}, {1000, 120}, {500, 250}, {900, 520}};
    for (const auto& p : points) {
        const uint32_t want = picture->getPixelRGBA(p.x, p.y);
        const webapi_test::Pixel expected = {static_cast<int>(want >> 24), static_cast<int>((want >> 16) & 0xff),
                                             static_cast<int>((want >> 8) & 0xff)};
        EXPECT_TRUE(webapi_test::nearColour(webapi_test::pixelAt(window.frame(), p.x, 719 - p.y), expected, 8))
            << "(" << p.x << ", " << p.y << ")";
    }
    leave();
}

// The picture is drawn from the decoder's own planes, converted by the GPU
// (Mesa's software GL here), and shows what the RGBA conversion on the CPU
// shows, to within 2 of every channel of every pixel, in both codecs.
TEST_F(GameWindow, ThePlanesDrawnOnTheGpuShowWhatTheRgbaConversionShows) {
    ASSERT_TRUE(cocos2d::Texture2D::arePlanesDrawn()) << cocos2d::Texture2D::planesUnsupportedReason();
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    for (const auto codec : {zerva_test::VideoCodec::H264, zerva_test::VideoCodec::H265}) {
        SCOPED_TRACE(codec == zerva_test::VideoCodec::H265 ? "H.265" : "H.264");
        ASSERT_TRUE(play(startInfo(codec)));
        ASSERT_TRUE(pumpUntilPlaying());
        const auto digests = digestsOf(codec, 1280, 720);
        const std::set<std::string> frames(digests.begin(), digests.end());
        // Some way into the clip, where the pictures move.
        ASSERT_TRUE(pumpUntil([&] {
            return player()->getFramesRendered() > 20 && frames.count(pictureDigest()) == 1 &&
                   window.capture(codec == zerva_test::VideoCodec::H265 ? "game-planes-h265.png" : "game-planes-h264.png");
        }));
        const cocos2d::Texture2D* picture = player()->getTexture();
        ASSERT_TRUE(picture->isPlanar()) << "drawn from the decoder's planes";
        ASSERT_EQ(window.frame()->getWidth(), 1280);
        ASSERT_EQ(window.frame()->getHeight(), 720);
        int worst = 0;
        long beyond = 0;
        for (int y = 0; y < 720; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const uint32_t want = picture->getPixelRGBA(x, y);
                const webapi_test::Pixel seen = webapi_test::pixelAt(window.frame(), x, 719 - y);
                const int expected[3] = {static_cast<int>(want >> 24), static_cast<int>((want >> 16) & 0xff),
                                         static_cast<int>((want >> 8) & 0xff)};
                for (int c = 0; c < 3; ++c) {
                    const int off = std::abs(seen[c] - expected[c]);
                    worst = std::max(worst, off);
                    if (off > 2) ++beyond;
                }
            }
        }
        EXPECT_EQ(beyond, 0) << "channels more than 2 off; the worst by " << worst;
        leave();
    }
}

// A 4:4:4 stream (no planes of it go to the GPU: the CPU converts it into
// rows with room to spare, the player takes them by their stride) of 10 x 6
// pixels: each pixel a block of 128 x 120 of the window, its centre the
// picture's own colour.
TEST_F(GameWindow, AnOddPictureConvertedOnTheCpuFillsTheWindowInBlocks) {
    zerva_test::GameServerOptions options;
    options.extraClips.push_back({zerva_test::VideoCodec::H264, 10, 6, zerva_test::oddClipPath("444", 10, 6)});
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    GameStartInfo start = startInfo();
    start.desc.width = 10;
    start.desc.height = 6;
    ASSERT_TRUE(play(start));
    ASSERT_TRUE(pumpUntilPlaying());
    const auto digests = zerva_test::readFrameDigests(zerva_test::oddClipPath("444", 10, 6) + ".rgba.md5");
    const std::set<std::string> frames(digests.begin(), digests.end());
    ASSERT_TRUE(pumpUntil([&] { return frames.count(pictureDigest()) == 1 && window.capture("game-stream-10x6.png"); }));
    const cocos2d::Texture2D* picture = player()->getTexture();
    ASSERT_FALSE(picture->isPlanar());
    ASSERT_EQ(window.frame()->getWidth(), 1280);
    ASSERT_EQ(window.frame()->getHeight(), 720);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            const uint32_t want = picture->getPixelRGBA(x, y);
            const webapi_test::Pixel expected = {static_cast<int>(want >> 24), static_cast<int>((want >> 16) & 0xff),
                                                 static_cast<int>((want >> 8) & 0xff)};
            const webapi_test::Pixel seen = webapi_test::pixelAt(window.frame(), x * 128 + 64, 719 - (y * 120 + 60));
            EXPECT_TRUE(webapi_test::nearColour(seen, expected, 8)) << "pixel (" << x << ", " << y << ")";
        }
    }
    leave();
}

} // namespace
