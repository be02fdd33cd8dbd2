// The detail page's full-screen video: its jumps by the triggers and by a
// swipe, the length it shows, the replay after the end, and the detail page
// it returns to without loading it again; on the detail suites' pumped page
// with the test videos on their picture server.
#include "DetailTestSupport.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "base/CCInputInjector.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "extension/CCControlSlider.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UIVideoPlayer.h"
#include "ui/ZervaScene.h"
#include "video/GameDetailShortVideoScene.h"

using namespace detail_test;
using cocos2d::Director;
using cocos2d::experimental::ui::VideoPlayer;

namespace {

// The clips are read from disk and served by the picture server, so the scene plays them from an
// address. A test opens a clip with open, which returns once loading is over, and may hold it with
// standAt so that exact positions can be compared. The input goes in through the pad or the
// injector, with pumped frames letting the scene react.
class DetailVideo : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        if (HasFatalFailure()) return;
        // The sound switch is static and applies beyond this test, so TearDown turns it on again.
        VideoPlayer::setSoundEnabled(false);
        for (const char* clip : {"video_640x360.mp4", "video_160x90_60s.mp4", "video_64x36_6000s.mp4"}) {
            std::ifstream in(std::string(ZERVA_CLIP_DIR) + "/" + clip, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string content = bytes.str();
            ASSERT_FALSE(content.empty()) << clip;
            // The handler outlives the loop's locals, so it holds its own copy of the clip. It
            // also passes the request on, since the reply is built from it and not fixed
            // beforehand.
            pictures.setHandler(std::string("/") + clip, [content](const testserver::HttpTestRequest& request) {
                return testserver::HttpTestReply::fileBytes(request, content, "video/mp4");
            });
        }
    }
    void TearDown() override {
        VideoPlayer::setSoundEnabled(true);
        DetailFixture::TearDown();
    }

    GameDetailShortVideoScene* open(const std::string& clip) {
        auto* scene = GameDetailShortVideoScene::create(pictures.url("/" + clip));
        // An ASSERT can't be used here, because its return carries no value and this function
        // returns the scene.
        EXPECT_NE(scene, nullptr);
        Director::getInstance()->pushScene(scene);
        pump.frames(2);
        EXPECT_TRUE(pumpUntil([scene] { return !scene->getLoadingLayer()->isVisible(); }));
        return scene;
    }

    // Pauses the video where it stands and moves it to `seconds`.
    void standAt(GameDetailShortVideoScene* scene, float seconds) {
        // The order matters: the video must stand still before the seek, or it would run on and
        // the exact milliseconds compared later would not hold.
        scene->getPlayer()->pause();
        ASSERT_TRUE(pumpUntil([scene] { return scene->getPlayIcon()->isVisible(); }));
        scene->getPlayer()->seekTo(seconds);
        pump.frames(1);
    }

    // A frame passes after each touch event, so the scene gets began, moved and ended one after
    // the other.
    void drag(float fromX, float toX) {
        auto* input = cocos2d::InputInjector::getInstance();
        input->touchBegan(0, cocos2d::Vec2(fromX, 500));
        pump.frames(1);
        input->touchMoved(0, cocos2d::Vec2(toX, 500));
        pump.frames(1);
        input->touchEnded(0, cocos2d::Vec2(toX, 500));
        pump.frames(1);
    }

    // Counting by action keeps the page's other requests out of the comparison.
    int gameInfoCalls() const {
        int calls = 0;
        for (const auto& request : api.requests()) calls += request.action() == kAction ? 1 : 0;
        return calls;
    }
};

}  // namespace

TEST_F(DetailVideo, TheTriggersJumpFromWhereTheVideoStands) {
    GameDetailShortVideoScene* scene = open("video_160x90_60s.mp4");
    ASSERT_EQ(scene->getPlayer()->getDurationMs(), 60000);
    // In this 60 s clip a jump forward is 5.8 s and one back 11.6 s. From 57 the sum of 62.8 is
    // held at the end, and from 8 the result of -3.6 is held at 0.
    const struct {
        float from;
        int key;
        int expectedMs;
    } cases[] = {
        {10.5f, GameDetailShortVideoScene::kKeyRT, 16000},  // 16.3 s cut to whole seconds
        {57, GameDetailShortVideoScene::kKeyRT, 60000},
        {8, GameDetailShortVideoScene::kKeyLT, 0},
        {30.4f, GameDetailShortVideoScene::kKeyLT, 18000},  // back twice as far: 18.8 s
    };
    for (const auto& c : cases) {
        // Each jump moves the video, so the start is set anew for every row.
        standAt(scene, c.from);
        padStroke(c.key);
        EXPECT_EQ(scene->getPlayer()->getCurrentPositionMs(), c.expectedMs) << "from " << c.from;
    }
    // At the end there is nothing to jump over.
    standAt(scene, 60);
    padStroke(GameDetailShortVideoScene::kKeyLT);
    EXPECT_EQ(scene->getPlayer()->getCurrentPositionMs(), 60000);
}

TEST_F(DetailVideo, TheLengthShowsInMinutesAndSecondsWhateverItIs) {
    const struct {
        const char* clip;
        const char* length;
    } cases[] = {{"video_640x360.mp4", "00:05"}, {"video_160x90_60s.mp4", "01:00"}, {"video_64x36_6000s.mp4", "100:00"}};
    // Minutes are not carried into hours, so 6000 s reads 100:00. The text says 00:00 until the
    // length is known, hence the wait before comparing.
    for (const auto& c : cases) {
        GameDetailShortVideoScene* scene = open(c.clip);
        ASSERT_TRUE(pumpUntil([scene] { return scene->getDurationText()->getString() != "00:00"; })) << c.clip;
        EXPECT_EQ(scene->getDurationText()->getString(), c.length);
        EXPECT_GT(scene->getProgressSlider()->getValue(), 0.0f);
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(DetailVideo, ASwipeJumpsWhilePlayingOnlyAndIsNoClick) {
    GameDetailShortVideoScene* scene = open("video_160x90_60s.mp4");
    scene->getPlayer()->seekTo(10);
    pump.frames(1);
    drag(500, 650);
    // The video keeps playing during the drag's frames, so a range is checked. A jump of 5.8 s
    // from 10 s, cut to whole seconds, gives 15.
    EXPECT_GE(scene->getPlayer()->getCurrentPositionMs(), 15000);
    EXPECT_LE(scene->getPlayer()->getCurrentPositionMs(), 16100);
    EXPECT_TRUE(scene->getPlayer()->isPlaying()) << "the swipe did not pause it";
    drag(650, 500);
    // A step back as short as the one forward would land near 10 s, so this bound shows the longer
    // step.
    EXPECT_LE(scene->getPlayer()->getCurrentPositionMs(), 5000);

    standAt(scene, 30);
    drag(500, 650);
    EXPECT_EQ(scene->getPlayer()->getCurrentPositionMs(), 30000);
    EXPECT_TRUE(scene->getPlayIcon()->isVisible());
    // A tap resumes it.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(700, 500));
    ASSERT_TRUE(pumpUntil([scene] { return !scene->getPlayIcon()->isVisible(); }));
    EXPECT_TRUE(scene->getPlayer()->isPlaying());
}

TEST_F(DetailVideo, AClickAfterTheEndPlaysItAgainFromTheStart) {
    GameDetailShortVideoScene* scene = open("video_640x360.mp4");
    ASSERT_TRUE(pumpUntil([scene] { return scene->isCompleted(); }));
    EXPECT_TRUE(scene->getPlayIcon()->isVisible());
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(700, 500));
    pump.frames(1);
    EXPECT_FALSE(scene->getPlayIcon()->isVisible());
    // The replay loads the video again, so the loading layer must come back before the position
    // can be read.
    EXPECT_TRUE(scene->getLoadingLayer()->isVisible());
    ASSERT_TRUE(pumpUntil([scene] { return !scene->getLoadingLayer()->isVisible(); }));
    EXPECT_FALSE(scene->isCompleted());
    EXPECT_LT(scene->getPlayer()->getCurrentPositionMs(), 1000);
}

TEST_F(DetailVideo, BackFromTheVideoTheDetailPageIsNotLoadedAgain) {
    openPage(baseGame());
    const int loaded = gameInfoCalls();
    // At least one load must have been counted, or the later comparison would also pass for a page
    // that was not loaded at all.
    ASSERT_GE(loaded, 1);
    open("video_640x360.mp4");
    EXPECT_FALSE(GameDetailLayer::s_reloadOnEnter);
    padStroke(ZervaScene::kKeyB);
    pump.frames(3);
    ASSERT_NE(dynamic_cast<GameDetailScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // A reload would show up as a waiting state, so the count is read after that has ended.
    EXPECT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(gameInfoCalls(), loaded);
    // Another page in between would have it loaded again.
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_TRUE(pumpUntilNoWaiting());
    // Exactly one more load shows that the skipped reload applied to the return from the video and
    // did not stay in force.
    EXPECT_EQ(gameInfoCalls(), loaded + 1);
}
