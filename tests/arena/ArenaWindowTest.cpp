// The arena hall in a real window (under Xvfb with Mesa's software OpenGL)
// with its tabs over the pages: the picture is written beside the test and
// checked at chosen points.
#include <cstdlib>

#include "ArenaHallDemoFixture.h"
#include "ArenaStartSupport.h"
#include "ArenaTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "arena/ArenaServerDialog.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/DialogArenaServerItem.h"
#include "arena/GameArenaScene.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"

namespace arena_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

class ArenaWindow : public webapi_test::InWindow<ArenaFixture> {
protected:
    ArenaWindow() : InWindow("arena") {}
};

class ArenaServerWindow : public webapi_test::InWindow<ArenaStartFixture> {
protected:
    ArenaServerWindow() : InWindow("arena servers") {}
};

class ArenaGiveUpWindow : public webapi_test::InWindow<ArenaHallDemoFixture> {
protected:
    ArenaGiveUpWindow() : InWindow("arena give-up") {}
    // How far a lit button's picture stands from a plain one's, beside its
    // title (its left tenth).
    int litMinusPlain(cocos2d::ui::Widget* lit, cocos2d::ui::Widget* plain) const {
        const cocos2d::Vec2 a = pointIn(lit, 0.06f, 0.5f);
        const cocos2d::Vec2 b = pointIn(plain, 0.06f, 0.5f);
        return at(a.x, a.y)[1] - at(b.x, b.y)[1];
    }
};

// The design point at a fraction of the node's box.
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

TEST_F(ArenaServerWindow, TheServerChoiceLightsTheFocusedRowOverTheShadedHall) {
    setRegions({{2, 12000}, {4, 5000}, {9, -1}});
    GameArenaScene* hall = openHall();
    ptc::game_entity game = hall->getGame();
    ArenaServerDialog* dialog = ArenaServerDialog::create({{2, true}, {4, true}, {9, true}}, game);
    ASSERT_NE(nullptr, dialog);
    dialog->show();
    pump.frames(2);
    const auto rows = dialog->getRows();
    ASSERT_EQ(3u, rows.size());
    // A key puts the list in key mode, as the user meets it: the first one
    // after a touch lights the focused row where it is, a later one moves
    // it down.
    FocusManager::setFocus(rows[0]);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    pump.frames(2);
    cocos2d::ui::Widget* focusedRow = FocusManager::getFocusedWidget();
    ASSERT_TRUE(focusedRow == rows[0] || focusedRow == rows[1]) << "the focus stays in the list";
    ASSERT_TRUE(focusedRow->isHighlighted()) << "the focused row is lit";
    captureTo(ARENA_SERVER_SCREENSHOT, 3);

    // The focused row wears the press highlight, the last one the list's
    // own background; both away from any text.
    const cocos2d::Vec2 lit = pointIn(focusedRow, 0.75f, 0.5f);
    const cocos2d::Vec2 plain = pointIn(rows[2], 0.75f, 0.5f);
    const Pixel focused = at(lit.x, lit.y);
    const Pixel other = at(plain.x, plain.y);
    const int difference = std::abs(focused[0] - other[0]) + std::abs(focused[1] - other[1]) +
                           std::abs(focused[2] - other[2]);
    EXPECT_GT(difference, 30) << "focused " << focused[0] << "," << focused[1] << "," << focused[2];

    // The panel stands out from the shaded hall around it.
    const cocos2d::Vec2 panel = pointIn(dialog->getContent(), 0.02f, 0.5f);
    const Pixel inside = at(panel.x, panel.y);
    const Pixel outside = at(40, 540);
    EXPECT_FALSE(nearColour(inside, outside, 8)) << "panel and shade look alike";

    // The title bar across the top of the panel differs from the panel body.
    const cocos2d::Vec2 bar = pointIn(dialog->getContent(), 0.05f, 0.97f);
    EXPECT_FALSE(nearColour(at(bar.x, bar.y), inside, 4)) << "no title bar";
}

// The hall after its offer (对手已找到) was given up by keys, against the
// local service: 开始挑战 is drawn lit, not the button beside it, and the
// arrows walk on over what the hall shows: three Rights reach 对战记录 of
// the record's page, which is then the one drawn lit.
TEST_F(ArenaGiveUpWindow, AfterAGiveUpByKeysTheHallDrawsItsLitButtonAndTheArrowsWalkOverWhatItShows) {
    GameArenaScene* hall = openRankedHall();
    ASSERT_FALSE(HasFatalFailure());
    giveUpTheOfferByKeys(hall);
    ASSERT_FALSE(HasFatalFailure());
    captureTo(ARENA_GIVE_UP_SCREENSHOT, 3);
    EXPECT_GT(litMinusPlain(hall->getStartButton(), hall->getReselectButton()), 40)
        << "开始挑战 is not drawn lit after the give-up";

    cocos2d::ui::Button* history = hall->getMyInfoPage()->getHistoryButton();
    for (int i = 0; i < 3; ++i) stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), history) << "Right ×3 did not walk to 对战记录";
    captureTo(ARENA_GIVE_UP_SCREENSHOT, 3);
    EXPECT_GT(litMinusPlain(history, hall->getStartButton()), 40) << "对战记录 is not drawn lit";
}

}  // namespace
}  // namespace arena_test
