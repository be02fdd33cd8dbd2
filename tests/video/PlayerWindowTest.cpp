// The short-video player in a real window (run under Xvfb with Mesa's
// software OpenGL): a still of it mid-video, one with a bullet comment
// crossing the picture and one of the author panel at the end, each written
// as a PNG beside the test and checked at chosen pixels.
#include "PlayerTestSupport.h"
#include "WindowTestSupport.h"

#include <cstdlib>
#include <string>

#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/DanmakuView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameShortVideoMasterInfoLayout.h"
#include "video/PlayGameShortVideoScene.h"

using namespace video_test;
using windowtest::near;
using windowtest::RGBA;
using windowtest::show;

namespace {

constexpr const char* kClip = "video_640x360.mp4";

class PlayerWindow : public PlayerFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under Xvfb)";
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        view = windowtest::openWindow();
        ASSERT_NE(view, nullptr) << "a display exists but no GL window opens";
    }

    // The window as drawn now, also written to `file` beside the test. The
    // capture is the caller's; the autorelease pool takes it back.
    cocos2d::Image* capture(const std::string& file) {
        cocos2d::Image* frame = view->captureFrame();
        EXPECT_NE(frame, nullptr);
        if (frame) {
            frame->autorelease();
            frame->saveToFile(file, false);
        }
        return frame;
    }

    RGBA at(cocos2d::Image* frame, float x, float y) { return windowtest::pixelAt(frame, view, cocos2d::Vec2(x, y)); }

    PlayGameShortVideoScene* openPlayer() {
        ptc::short_video_entity video = shortVideo(5, videoUrl(kClip), "极速狂飙 精彩瞬间");
        video.set_nickname("小伙伴");
        video.set_level(12);
        video.set_motto("每天一局，快乐加倍");
        video.set_video_upload_time(1767139200);
        video.set_outer_thumb_up(30);
        video.set_outer_played_time(880);
        videos = {video};
        PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, 0));
        EXPECT_TRUE(pumpUntilPlaying(player));
        return player;
    }

    cocos2d::GLView* view = nullptr;
    std::vector<ptc::short_video_entity> videos;
};

// The home background's gradient at mid-height (top #20232B, bottom #121418).
const RGBA kBackgroundMiddle{25, 27, 33, 255};
// "button_normal.png".
const RGBA kButton{43, 47, 58, 255};

}  // namespace

TEST_F(PlayerWindow, MidVideoThePictureFillsTheVideoAreaInTheFrameOfTheHomeBackground) {
    PlayGameShortVideoScene* player = openPlayer();
    // Two seconds in (the times follow each second), the user pauses.
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentTime()->getString() == "00:02"; }));
    player->onPlayClicked(player->getPlayButton());
    ASSERT_TRUE(pumpUntil([&] { return player->getPlayIcon()->isVisible(); }));
    pump.frames(2);
    EXPECT_EQ(player->getTotalTime()->getString(), "00:05");
    cocos2d::Image* frame = capture("player_mid_video.png");
    ASSERT_NE(frame, nullptr);

    // The 640 x 360 picture fills the 1440 x 810 area at (89, 152): a point
    // of the picture shows at 2.25 times its place, from the area's top left.
    cocos2d::Texture2D* picture = player->getVideoPlayer()->getPictureTexture();
    int matched = 0;
    const int points[][2] = {{100, 60}, {320, 100}, {540, 300}, {60, 300}, {480, 40}};
    for (const auto& p : points) {
        const uint32_t pixel = picture->getPixelRGBA(p[0], p[1]);
        const RGBA expected{static_cast<uint8_t>(pixel >> 24), static_cast<uint8_t>(pixel >> 16),
                            static_cast<uint8_t>(pixel >> 8), 255};
        const RGBA seen = at(frame, 89 + (p[0] + 0.5f) * 2.25f, 152 + 810 - (p[1] + 0.5f) * 2.25f);
        if (near(seen, expected, 24)) ++matched;
        else ADD_FAILURE() << "picture point " << p[0] << "," << p[1] << ": " << show(seen) << " not " << show(expected);
    }
    EXPECT_EQ(matched, 5);
    // Left of the video, the background; the buttons in their column.
    EXPECT_TRUE(near(at(frame, 40, 540), kBackgroundMiddle, 10)) << show(at(frame, 40, 540));
    EXPECT_TRUE(near(at(frame, 1558 + 12, 765 + 45), kButton, 12)) << show(at(frame, 1570, 810));
    // Paused: the play icon lies light over the middle of the video, its
    // dark triangle in its middle.
    const RGBA icon = at(frame, 809 - 24, 572);
    EXPECT_GT(icon.r + icon.g + icon.b, 3 * 170) << show(icon);
    const RGBA triangle = at(frame, 809 + 4, 572);
    EXPECT_LT(triangle.r + triangle.g + triangle.b, 3 * 100) << show(triangle);
}

TEST_F(PlayerWindow, ABulletCommentCrossesThePictureInWhiteWithADarkEdge) {
    api.answer("video", "danmaku", timelineAnswer(R"("[{\"id\":1,\"msg\":\"冲冲冲冲冲冲\",\"time\":1}]")"));
    PlayGameShortVideoScene* player = openPlayer();
    // Two seconds after it entered, well into the picture, the user pauses:
    // the comment stands still in the top lane.
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentTime()->getString() == "00:03"; }));
    player->onPlayClicked(player->getPlayButton());
    ASSERT_TRUE(pumpUntil([&] { return player->getPlayIcon()->isVisible(); }));
    pump.frames(2);
    cocos2d::Image* shown = capture("player_bullet_comment.png");
    ASSERT_NE(shown, nullptr);
    // The same still without the overlay: only the comment's own pixels
    // differ. The first capture outlives the frames between.
    shown->retain();
    player->getDanmakuView()->setVisible(false);
    pump.frames(2);
    cocos2d::Image* bare = capture("player_bullet_comment_hidden.png");
    if (!bare) shown->release();
    ASSERT_NE(bare, nullptr);

    // The top lane of the 1440 x 810 picture at (89, 152), its words 36
    // high in the middle of its 52.
    const float laneMiddle = 152 + 810 - 26;
    int white = 0;
    int dark = 0;
    int whiteLeftOfIt = 0;
    for (float y = laneMiddle - 18; y <= laneMiddle + 18; y += 3) {
        for (float x = 89 + 4; x < 89 + 1440 - 4; x += 3) {
            const RGBA with = at(shown, x, y);
            const RGBA without = at(bare, x, y);
            if (near(with, without, 24)) continue;
            const bool isWhite = with.r > 215 && with.g > 215 && with.b > 215;
            // The edge darkens whatever colour lies under it.
            const bool isDark = with.r + with.g + with.b + 150 < without.r + without.g + without.b;
            // Two seconds at a width in eight: the comment's left edge
            // stands a quarter of the way in from the right.
            if (isWhite && x < 89 + 1440 * 0.6f) ++whiteLeftOfIt;
            white += isWhite;
            dark += isDark;
        }
    }
    EXPECT_GT(white, 40) << "white letters";
    EXPECT_GT(dark, 15) << "the letters' dark edge";
    EXPECT_EQ(whiteLeftOfIt, 0) << "nothing of it far left of where it has come to";
    // Below the lane the picture is the same in both stills.
    EXPECT_TRUE(near(at(shown, 700, 152 + 100), at(bare, 700, 152 + 100), 8))
        << show(at(shown, 700, 152 + 100)) << " and " << show(at(bare, 700, 152 + 100));
    shown->release();
}

TEST_F(PlayerWindow, AtTheEndTheAuthorPanelCoversTheVideo) {
    PlayGameShortVideoScene* player = openPlayer();
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; }));
    pump.advance(0.6);  // the slide-in
    ASSERT_EQ(player->getAuthorEndPanel()->getPosition(), cocos2d::Vec2(89, 122));
    cocos2d::Image* frame = capture("player_author_panel.png");
    ASSERT_NE(frame, nullptr);

    // The panel's own dark plate, away from its widgets.
    const RGBA plate = at(frame, 89 + 60, 122 + 790);
    EXPECT_TRUE(near(plate, RGBA{20, 22, 28, 255}, 14)) << show(plate);
    // The default avatar's ground in its round frame, right of the figure's
    // head that stands in its middle, and the game button.
    const RGBA avatar = at(frame, 89 + 428 + 40, 122 + 674);
    EXPECT_TRUE(near(avatar, RGBA{0x5D, 0x6D, 0x7E, 255}, 16)) << show(avatar);
    const RGBA button = at(frame, 89 + 330 + 12, 122 + 71 + 45);
    EXPECT_TRUE(near(button, kButton, 12)) << show(button);
    // The frame around the video still shows the background.
    EXPECT_TRUE(near(at(frame, 40, 540), kBackgroundMiddle, 10)) << show(at(frame, 40, 540));
}
