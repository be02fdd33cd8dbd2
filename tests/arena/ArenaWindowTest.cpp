// The arena hall in a real window (under Xvfb with Mesa's software OpenGL)
// with its tabs over the pages: the picture is written beside the test and
// checked at chosen points.
#include "ArenaTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "arena/GameArenaScene.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"

namespace arena_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class ArenaWindow : public webapi_test::InWindow<ArenaFixture> {
protected:
    ArenaWindow() : InWindow("arena") {}
};

// The design point at a fraction of the node's box.
cocos2d::Vec2 pointIn(cocos2d::Node* node, float fx, float fy) {
    const cocos2d::Size size = node->getContentSize();
    return node->convertToWorldSpace(cocos2d::Vec2(size.width * fx, size.height * fy));
}

TEST_F(ArenaWindow, TheHallShowsItsCurrentTabLitAndTheRankingBehindTheRankTab) {
    serveRanking(5);
    serveVideos(2);
    auto* hall = GameArenaScene::create(kGameId, kFightGameId);
    open(hall);
    captureTo(ARENA_SCREENSHOT, 3);
    // The shown page's tab wears the green "current" picture; the others the
    // plain one.
    const cocos2d::Vec2 mine = pointIn(hall->getMyInfoTab(), 0.06f, 0.5f);
    const cocos2d::Vec2 rank = pointIn(hall->getRankTab(), 0.06f, 0.5f);
    const Pixel current = at(mine.x, mine.y);
    const Pixel other = at(rank.x, rank.y);
    EXPECT_GT(current[1], other[1] + 10) << "current " << current[1] << ", other " << other[1];
    EXPECT_TRUE(nearColour(other, Pixel{42, 47, 56}, 16)) << "the plain tab picture";

    // A touch on the video tab brings its page and its look (the focus
    // then rests on the start button, whose pressed look is not the tab's).
    webapi_test::touchCentre(pump, hall->getVideoTab());
    pump.advance(1);
    FocusManager::setFocus(hall->getStartButton());
    ASSERT_EQ(2, hall->getPageView()->getCurrentPageIndex());
    captureTo(ARENA_SCREENSHOT, 3);
    const cocos2d::Vec2 video = pointIn(hall->getVideoTab(), 0.06f, 0.5f);
    const Pixel videoNow = at(video.x, video.y);
    const Pixel mineNow = at(mine.x, mine.y);
    EXPECT_GT(videoNow[1], mineNow[1] + 10) << "videos " << videoNow[1] << ", my info " << mineNow[1];
    EXPECT_TRUE(nearColour(mineNow, Pixel{42, 47, 56}, 16)) << "my info is no longer current";
}

}  // namespace
}  // namespace arena_test
