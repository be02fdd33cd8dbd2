// The spectate list drawn in a real window (under Xvfb with Mesa's software
// OpenGL), compared at chosen pixels: the series column with its chosen
// series, and running games as tiles with their SVIP, room, full and server
// quality marks. The picture is kept beside the test for a look.
#include <gtest/gtest.h>

#include "SpectateTestSupport.h"
#include "WindowTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "battle/ObverseGameList.h"
#include "battle/ObverseListLayer.h"
#include "battle/ObverseSeries.h"

namespace {

using namespace spectate_test;
using lobby_test::kGame;
using lobby_test::kOtherRegion;
using lobby_test::kRegion;
using webapi_test::nearColour;

using battle_test::WithCaches;

class SpectateWindow : public webapi_test::InWindow<WithCaches<SpectateFixture>> {
protected:
    SpectateWindow() : InWindow("spectate") {}
};

}  // namespace

TEST_F(SpectateWindow, SeriesAndTilesShowTheirMarks) {
    ObservableGame svip = makeGame(1, kGame, kRegion, 4000);
    svip.game.svipLevel = 1;
    svip.gameMode = 3;
    addGame(svip);
    ObservableGame full = makeGame(2, kGame, kOtherRegion, 900);
    full.maxObservers = 1;
    full.otherPlayers.resize(1);
    addGame(full);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForSeries(3));
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(shownWatchIds(), (std::vector<int>{1, 2}));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/spectate_list.png", 3);

    // The marks carry their words across their middle: each is read on its
    // ground, a few points in from its left edge.
    const auto groundOf = [](ObverseGameItem* item, int tag) {
        cocos2d::Node* mark = item->getChildByTag(tag);
        return mark->convertToWorldSpace(cocos2d::Vec2(4, mark->getContentSize().height / 2));
    };
    ObverseGameItem* first = tile(0, 1);
    ObverseGameItem* second = tile(0, 2);
    const cocos2d::Vec2 best = groundOf(first, ObverseGameItem::kTagQuality);
    EXPECT_TRUE(nearColour(at(best.x, best.y), {0x27, 0xBC, 0x3D})) << "a region at 20000 kbps is the best mark";
    const cocos2d::Vec2 good = groundOf(second, ObverseGameItem::kTagQuality);
    EXPECT_TRUE(nearColour(at(good.x, good.y), {0x1D, 0x8D, 0xC1})) << "8000 kbps is the second mark";
    const cocos2d::Vec2 mark = groundOf(first, ObverseGameItem::kTagVip);
    EXPECT_TRUE(nearColour(at(mark.x, mark.y), {0xD4, 0xAC, 0x0D})) << "the SVIP icon";
    const cocos2d::Vec2 room = groundOf(first, ObverseGameItem::kTagRoom);
    EXPECT_TRUE(nearColour(at(room.x, room.y), {0x2E, 0x86, 0xC1})) << "a room game's mark";
    const cocos2d::Vec2 fullMark = groundOf(second, ObverseGameItem::kTagFull);
    EXPECT_TRUE(nearColour(at(fullMark.x, fullMark.y), {0xB3, 0x26, 0x1E})) << "the full game's mark";
    EXPECT_FALSE(second->getChildByTag(ObverseGameItem::kTagRoom)->isVisible());
    // The column's dark panel left of the grid, under no series.
    EXPECT_TRUE(nearColour(at(230, 200), {0x11, 0x13, 0x18}, 40)) << "the series column's background";
}
