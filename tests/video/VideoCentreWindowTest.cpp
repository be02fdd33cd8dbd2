// The video centre in a real window (under Xvfb with Mesa's software
// OpenGL) on a filled tab: its picture is written beside the suite and
// checked at chosen points.
#include <string>

#include "VideoListTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "http/HttpTestServer.h"
#include "core/NodeUtils.h"
#include "ui/UIImageView.h"
#include "video/GameVideoListGridView.h"
#include "video/GameVideoListItemLayout.h"
#include "video/GameVideoListLayer.h"
#include "video/GameVideoListScene.h"

namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

// Joins the real window to the video list tables and adds a second HTTP server that serves the
// cover picture. The scene thus loads its covers over HTTP, as it would in use.
class VideoCentreWindow : public webapi_test::InWindow<video_test::VideoListFixture> {
protected:
    VideoCentreWindow() : InWindow("video centre") {}

    void SetUp() override {
        InWindow::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, so it has to be
        // checked again here before the picture server starts.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(pictures.start());
        testserver::HttpTestReply cover;
        cover.body = webapi_test::solidPng(320, 180, 200, 60, 60);
        cover.headers = {{"Content-Type", "image/png"}};
        pictures.setReply("/cover.png", cover);
        // The cover address enters the tables before a test pushes its scene, so every entry of
        // the centre's first answer already carries it.
        edit([this](Tables& t) { t.cover = pictures.url("/cover.png"); });
    }
    void TearDown() override {
        InWindow::TearDown();
        pictures.stop();
    }

    testserver::HttpTestServer pictures;
};

// A member's badge before his name on a cell reads VIP: white letters
// stand on its orange.
TEST_F(VideoCentreWindow, AMembersBadgeOnACellShowsItsLetters) {
    // The centre's ids start at 100, so this makes the uploader of the very first cell a member.
    edit([](Tables& t) { t.vipUploaders = {100}; });
    GameVideoListScene* scene = push(GameVideoListScene::create());
    GameVideoListLayer* layer = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && layer->getCurrentGrid()->getVideos(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.advance(1.0);
    captureTo(VIDEOCENTRE_SCREENSHOT ".vip.png", 5);
    GameVideoListItemLayout* cell = layer->getCurrentGrid()->itemAt(0);
    ASSERT_NE(cell, nullptr);
    cocos2d::ui::ImageView* vip = cell->getParts().userVipIcon;
    ASSERT_TRUE(vip->isVisible());
    const WorldFrame frame = NodeUtils::getWorldFrame(vip);
    EXPECT_FLOAT_EQ(frame.right - frame.left, 27) << "the badge keeps its size, clear of the name";
    int orange = 0, white = 0;
    // Samples every half unit and stays one unit inside the frame to miss its blended edges. A
    // badge 27 wide gives about 50 samples a line, so 100 orange samples are some two full lines.
    for (float y = frame.bottom + 1; y < frame.top - 1; y += 0.5f) {
        for (float x = frame.left + 1; x < frame.right - 1; x += 0.5f) {
            const Pixel p = at(x, y);
            orange += nearColour(p, {0xE6, 0x7E, 0x22}, 30) ? 1 : 0;
            white += nearColour(p, {0xFF, 0xFF, 0xFF}, 70) ? 1 : 0;
        }
    }
    EXPECT_GT(orange, 100) << "the badge";
    EXPECT_GT(white, 40) << "its letters";
}

TEST_F(VideoCentreWindow, TheTabsAndTheFirstTabsVideosShow) {
    GameVideoListScene* scene = push(GameVideoListScene::create());
    GameVideoListLayer* layer = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && layer->getCurrentGrid()->getVideos(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The first cell's picture has come in.
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/cover.png") > 0; }));
    // A hit only shows that the request has reached the picture server. The extra second leaves
    // time for the picture to be decoded and drawn before the capture.
    pump.advance(1.0);
    captureTo(VIDEOCENTRE_SCREENSHOT, 5);

    // The three channels together must stay under 180, an average of 60 each, so the exact shade
    // of the column is left open.
    const Pixel column = at(30, 300);
    EXPECT_LT(column[0] + column[1] + column[2], 3 * 60) << "the dark tab column";
    EXPECT_TRUE(nearColour(at(700, 820), {200, 60, 60}, 30)) << "the first cell's cover from the picture server";
    EXPECT_TRUE(nearColour(at(1600, 820), {200, 60, 60}, 30)) << "the third cell's cover";
    // This point lies between the sampled covers. Without it, one red area across the whole page
    // would also pass the two cover checks.
    const Pixel beside = at(925, 860);
    EXPECT_FALSE(nearColour(beside, {200, 60, 60}, 30)) << "the gap between two cells";
}

}  // namespace
