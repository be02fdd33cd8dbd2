// The arena video scene as the user meets it: the rows of two videos, the
// empty state, the paging at the end of the list, and a cell opening the
// player on its row and taking the focus again on return.
#include <algorithm>
#include <string>
#include <vector>

#include "ArenaVideoTestSupport.h"
#include "arena/AreanVideoListGridView.h"
#include "arena/AreanVideoListItem.h"
#include "arena/AreanVideoListItemLayout.h"
#include "arena/ArenaVideoScene.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using arena_video_test::VideoPagesFixture;

class ArenaVideoSceneTest : public VideoPagesFixture {
protected:
    // The page counts go in before the scene exists, because its first request is answered from
    // them. Page n answers pages[n - 1] videos, so {20, 0} is a full first page and an empty
    // second, and {} makes even the first page empty.
    ArenaVideoScene* open(std::vector<int> pages) {
        edit([&](State& s) { s.arenaPages = pages; });
        ArenaVideoScene* page = push(ArenaVideoScene::create(12));
        EXPECT_TRUE(pumpUntil([&] { return page->getGrid()->getLoading() == nullptr; })) << "the first page came";
        return page;
    }
    // Null when the item at the index is not a row of video cells.
    static AreanVideoListItem* rowAt(ArenaVideoScene* page, int index) {
        return dynamic_cast<AreanVideoListItem*>(page->getGrid()->getList()->getItem(index));
    }
    // Scrolls to the end of the list and pumps `frames` frames.
    void scrollToEnd(ArenaVideoScene* page, int frames) {
        // The frame count decides what the caller can see: 5 frames look before paging is armed,
        // while 60 give an unwanted request time to be sent and counted.
        page->getGrid()->getList()->jumpToBottom();
        pump.frames(frames);
    }
};

TEST_F(ArenaVideoSceneTest, AGameWithoutVideosShowsTheEmptyStateAndAsksForNothingMore) {
    ArenaVideoScene* page = open({});
    AreanVideoListGridView* grid = page->getGrid();
    EXPECT_TRUE(grid->getEmptyPicture()->isVisible());
    EXPECT_TRUE(grid->getEmptyText()->isVisible());
    // The prepared rows exist even without a video, so their cells have to be hidden one by one.
    for (int r = 0; r < AreanVideoListGridView::kPreparedRows; ++r) {
        EXPECT_FALSE(rowAt(page, r)->getCell(0)->isVisible()) << "no empty frames over the empty state";
    }
    // An empty page that left paging on would send a second request within these frames.
    scrollToEnd(page, 60);
    EXPECT_EQ(calls("video", "fight_video_by_game").size(), 1u);
    const auto request = calls("video", "fight_video_by_game").front();
    EXPECT_EQ(request.param("game_id"), "12");
    EXPECT_EQ(request.param("rows"), "20");
    EXPECT_EQ(request.param("page"), "1");
    EXPECT_FALSE(request.has("fight_game_id"));
}

TEST_F(ArenaVideoSceneTest, ThreeVideosFillARowAndAHalfAndTheTitleNamesTheGame) {
    ArenaVideoScene* page = open({3});
    EXPECT_EQ(page->getTitle()->getString(), "拳皇97 " + Utils::getString("arena_video_listscene_title"));
    EXPECT_FALSE(page->getGrid()->getEmptyPicture()->isVisible());
    // Two cells to a row: videos 0 and 1 fill row 0, video 2 takes the first cell of row 1, and
    // the other prepared cells stay hidden.
    const bool shown[4][2] = {{true, true}, {true, false}, {false, false}, {false, false}};
    for (int r = 0; r < 4; ++r) {
        AreanVideoListItem* row = rowAt(page, r);
        ASSERT_NE(row, nullptr);
        for (int c = 0; c < 2; ++c) EXPECT_EQ(row->getCell(c)->isVisible(), shown[r][c]) << r << "," << c;
    }
    // The handler numbers fights page * 100 + i, so the third video of page 1 is 1 * 100 + 2 =
    // 102.
    EXPECT_EQ(rowAt(page, 1)->getCell(0)->getVideo().fight_id(), 102) << "the third video starts row 1";
    scrollToEnd(page, 60);
    EXPECT_EQ(calls("video", "fight_video_by_game").size(), 1u) << "a short page ends the paging";
    // The focus has to stop at the edges of the filled rows. Row 1 is the last one with a video,
    // so Down from it must not enter the hidden rows 2 and 3.
    EXPECT_EQ(rowAt(page, 0)->getCell(0)->getUpFocusWidget(), cocos2d::ui::Widget::INVALIDP);
    EXPECT_EQ(rowAt(page, 1)->getCell(0)->getDownFocusWidget(), cocos2d::ui::Widget::INVALIDP);
}

TEST_F(ArenaVideoSceneTest, ACellShowsTheNewMarkTheThumbsSumAndBothFightersScores) {
    // One cell takes the three records in turn, so the mark that the first record shows must be
    // hidden again by the second.
    AreanVideoListItemLayout* cell = AreanVideoListItemLayout::create();
    struct Case {
        int superscript;
        int inner;
        int outer;
        std::string thumbs;
    };
    // Only a superscript of exactly 1 shows the mark; 2 does not. The thumbs are a plain sum that
    // also takes a negative part: 3 + 4 = 7, and 10 + -1 = 9.
    const Case cases[] = {{1, 3, 4, "7"}, {0, 0, 0, "0"}, {2, 10, -1, "9"}};
    for (const Case& c : cases) {
        Json::Value json = arena_video_test::battleVideo(1, "录像");
        json["superscript"] = c.superscript;
        json["inner_thumb_up"] = c.inner;
        json["outer_thumb_up"] = c.outer;
        ptc::arena_video_entity video;
        ASSERT_TRUE(video.parse(arena_video_test::jsonText(json)));
        cell->setData(video);
        EXPECT_EQ(cell->getNewMark()->isVisible(), c.superscript == 1);
        EXPECT_EQ(cell->getThumbs()->getString(), c.thumbs);
        EXPECT_EQ(cell->getFighter(0).score->getString(), "1200");
        EXPECT_EQ(cell->getFighter(1).score->getString(), "1100");
        EXPECT_TRUE(cell->getVs()->isVisible());
    }
}

TEST_F(ArenaVideoSceneTest, AFullPageArmsPagingOnceAndAFurtherPageIsAppendedBelow) {
    struct Case {
        std::vector<int> pages;
        size_t rows;
        bool hasMore;
    };
    // The cursor counts rows, not videos: 40 videos make 20 rows, and an empty second page leaves
    // it at 10.
    const Case cases[] = {{{20, 20}, 20, true}, {{20, 0}, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The request log runs on through both cases, so each case counts from where it began.
        const size_t before = calls("video", "fight_video_by_game").size();
        const auto asked = [&] { return calls("video", "fight_video_by_game").size() - before; };
        ArenaVideoScene* page = open(c.pages);
        ASSERT_EQ(page->getGrid()->getRowCursor(), 10);
        // Paging arms only a while after the page came.
        scrollToEnd(page, 5);
        EXPECT_EQ(asked(), 1u) << "not at once";
        ASSERT_TRUE(pumpUntil([&] { return asked() >= 2; }));
        EXPECT_EQ(calls("video", "fight_video_by_game").back().param("page"), "2");
        // The request is logged before its answer reaches the list. The footer goes once the
        // answer is in, and only then do the cursor and the has-more flag hold their new values.
        ASSERT_TRUE(pumpUntil([&] { return page->getGrid()->getList()->getLoadMoreFooter() == nullptr; }));
        pump.frames(3);
        EXPECT_EQ(static_cast<size_t>(page->getGrid()->getRowCursor()), c.rows);
        EXPECT_EQ(page->getGrid()->getHasMore(), c.hasMore);
        scrollToEnd(page, 60);
        if (c.hasMore) {
            // Page 3 lies past the served counts and comes back empty, which ends the paging for
            // the first case as well.
            EXPECT_TRUE(pumpUntil([&] { return asked() >= 3; }));
        }
        scrollToEnd(page, 60);
        const auto all = calls("video", "fight_video_by_game");
        const auto pageTwos = std::count_if(all.begin() + static_cast<std::ptrdiff_t>(before), all.end(),
                                            [](const webapitest::WebApiRequest& r) { return r.param("page") == "2"; });
        EXPECT_EQ(pageTwos, 1) << "page 2 asked once";
        EXPECT_EQ(asked(), c.hasMore ? 3u : 2u) << "after a full page 2 the third; after an empty one nothing";
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ArenaVideoSceneTest, TheSecondCellPlaysItsRowFromIndexOneAndTakesTheFocusOnReturn) {
    // Four videos put fights 102 and 103 in row 1. The player's index counts within that row, so
    // the second cell gives 1 and not 3.
    ArenaVideoScene* page = open({4});
    AreanVideoListItemLayout* cell = rowAt(page, 1)->getCell(1);
    ASSERT_TRUE(cell->isVisible());
    click(pump, cell);
    PlayGameShortVideoScene* player = waitForPage<PlayGameShortVideoScene>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getIndex(), 1);
    EXPECT_EQ(player->currentFightVideo().fight_id(), 103) << "the row's second video";
    EXPECT_EQ(page->getGrid()->getEnteredCell(), cell);
    cocos2d::Director::getInstance()->popScene();
    // The player has to be off the stack before the focus is looked at, since the cell takes it
    // only on the way back.
    ASSERT_TRUE(pumpUntil([&] { return top() == page; }));
    EXPECT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == cell; }));
    EXPECT_EQ(calls("video", "fight_video_by_game").size(), 1u) << "coming back asks nothing again";
}

}  // namespace
