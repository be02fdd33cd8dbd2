// The video grids as the user meets them: the centre's grid of each tab
// type, a challenge ranking, a game's video list and a detail page's video
// grid, against the test web API on a pumped director.
#include <string>
#include <vector>

#include "VideoListTestSupport.h"
#include "arena/ArenaVideoScene.h"
#include "arena/MyArenaVideoScene.h"
#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "ui/AdvertQueue.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/LabelFadeout.h"
#include "ui/LoadingDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameChallengeVideoGridView.h"
#include "video/GameChallengeVideoListItem.h"
#include "video/GameChallengeVideoScene.h"
#include "video/GameDetailVideoGridView.h"
#include "video/GameDetailVideoListItemLayout.h"
#include "video/GameShortVideoGridView.h"
#include "video/GameShortVideoListItem.h"
#include "video/GameShortVideoScene.h"
#include "video/GameVideoListGridView.h"
#include "video/GameVideoListItemLayout.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using cocos2d::Vec2;
using video_test::VideoListFixture;

constexpr int kKeyA = 1004;

template <class Page>
Page* topAs() {
    // Gives null when the running scene is of another type, so the tests use it both to wait for a
    // page and to show that none was opened.
    return dynamic_cast<Page*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
}

Vec2 centreOf(cocos2d::Node* node) {
    const WorldFrame frame = NodeUtils::getWorldFrame(node);
    return Vec2(frame.centerX, frame.centerY);
}

template <class Grid>
void scrollToEnd(Grid* grid, int times) {
    // Jumps to the end without animation, then reports the scroll by hand several times with no
    // frame in between. That is the burst in which a grid could ask for the same page twice.
    GridView* view = grid->getGridView();
    view->setContentOffset(Vec2(0, view->maxContainerOffset().y), false);
    for (int i = 0; i < times; ++i) grid->scrollViewDidScroll(view);
}

ptc::tab_entity tabOf(const std::string& type) {
    ptc::tab_entity tab;
    // The title is just the type again; the type is what the grid sends to the service and what
    // decides where a click leads.
    tab.set_title(type);
    tab.set_type(type);
    return tab;
}

class VideoGridTest : public VideoListFixture {
protected:
    // A centre grid of one tab type on the root page, its first page in.
    GameVideoListGridView* grid(const std::string& type) {
        GameVideoListGridView* made = GameVideoListGridView::create(0, nullptr, nullptr, tabOf(type));
        made->setPosition(Vec2(496, 112));
        root->addChild(made);
        // The custom_made answer leaves the video list empty and fills the arena list, so either
        // one counts as loaded. EXPECT is used because a function that returns a value cannot use
        // ASSERT.
        EXPECT_TRUE(pumpUntil([&] { return made->getVideos() || made->getArenaVideos(); }));
        pump.frames(2);
        return made;
    }
    size_t cells(GameVideoListGridView* shown) {
        // Asks the grid as the table's data source, so advert slots that were dropped are not
        // counted.
        return static_cast<size_t>(shown->numberOfCellsInTableView(shown->getGridView()));
    }
};

TEST_F(VideoGridTest, PagesOfTwelveContinueUntilAShortPageAndAScrollBurstSendsOneRequest) {
    // The type new has no entry in the tables and so gets the default 30 videos, which come as
    // pages of 12, 12 and 6.
    GameVideoListGridView* shown = grid("new");
    EXPECT_EQ(cells(shown), 12u);
    EXPECT_EQ(shown->getNextPage(), 2);
    scrollToEnd(shown, 5);
    ASSERT_TRUE(pumpUntil([&] { return cells(shown) == 24; }));
    pump.frames(3);
    std::vector<webapitest::WebApiRequest> pages = videoCalls("share_video_center");
    // The five scroll reports in a row must lead to page 2 alone; together with the first page
    // that makes two requests.
    ASSERT_EQ(pages.size(), 2u) << "one request per page, however often the grid scrolls";
    EXPECT_EQ(pages[1].param("page"), "2");
    EXPECT_EQ(pages[1].param("rows"), "12");
    EXPECT_EQ(pages[1].param("type"), "new");
    scrollToEnd(shown, 3);
    ASSERT_TRUE(pumpUntil([&] { return cells(shown) == 30; }));
    // The third page brings 6 entries where 12 were asked for, and this is what ends the paging.
    // The scrolls that follow must leave the request count at 3.
    EXPECT_FALSE(shown->getHasMore());
    scrollToEnd(shown, 3);
    pump.frames(5);
    EXPECT_EQ(videoCalls("share_video_center").size(), 3u) << "a short page ends the paging";
}

TEST_F(VideoGridTest, AGridThatGoesWhileItsPageIsOnTheWayCancelsIt) {
    // The answer is held back for 300 ms so that the grid can be removed while its request is
    // still open.
    api.answerOnce("video", "share_video_center", webapitest::WebApiReply::ok("\"video_list\":[]").delayed(300));
    GameVideoListGridView* shown = GameVideoListGridView::create(0, nullptr, nullptr, tabOf("new"));
    root->addChild(shown);
    // Waits until the server has the request. Removing the grid earlier would not test an answer
    // that is on its way.
    ASSERT_TRUE(pumpUntil([&] { return !videoCalls("share_video_center").empty(); }));
    // The spinner stands over the grid until the answer comes.
    EXPECT_FALSE(webapi_test::descendantsOf<LoadingDialog>(shown).empty());
    shown->removeFromParent();
    // Runs to twice the delay, so a late answer would have arrived by now and met the freed grid.
    pump.advance(0.6);
    pump.frames(5);
    // Nothing reached the freed grid; a new one loads as usual.
    GameVideoListGridView* again = grid("new");
    EXPECT_EQ(cells(again), 12u);
}

TEST_F(VideoGridTest, OnlyAnEmptyFirstPageShowsTheEmptyTips) {
    edit([](Tables& t) {
        // Zero entries make the first page of hot empty. Twelve entries fill the first page of new
        // exactly, so that grid still asks for page 2 and gets an empty list.
        t.entriesByType["hot"] = 0;
        t.entriesByType["new"] = 12;
    });
    GameVideoListGridView* empty = grid("hot");
    EXPECT_TRUE(empty->getEmptyImage()->isVisible());
    EXPECT_TRUE(empty->getEmptyText()->isVisible());

    GameVideoListGridView* full = grid("new");
    scrollToEnd(full, 1);
    ASSERT_TRUE(pumpUntil([&] { return !full->getHasMore(); })) << "an empty second page ends the paging";
    // One request for hot and two for new. The call log covers the whole test, not a single grid.
    EXPECT_EQ(videoCalls("share_video_center").size(), 3u);
    EXPECT_EQ(cells(full), 12u);
    EXPECT_FALSE(full->getEmptyImage()->isVisible()) << "an empty later page shows no empty tips";
}

TEST_F(VideoGridTest, AdvertSlotsTakeQueuedRecordsOrAreDroppedAndOtherListsLeaveTheGridAlone) {
    // Positions 2 and 5 of each page come with the id -1. With no advert queued, 12 entries shrink
    // to 10 cells.
    edit([](Tables& t) { t.advertSlots = {2, 5}; });
    GameVideoListGridView* hot = grid("hot");
    EXPECT_EQ(cells(hot), 10u) << "both slots dropped with an empty queue";
    // The page is measured by the 12 entries received, not the 10 cells left; otherwise a page
    // with dropped slots would look short and end the paging.
    EXPECT_EQ(hot->getNextPage(), 2) << "the slots count for a full page";

    AdvertRecord advert;
    advert.picture = "http://127.0.0.1:1/advert.png";
    advert.headline = "广告标题";
    advert.second_line = "广告第二行";
    pushAdvertRecord(advert);
    GameVideoListGridView* fast = grid("fast");
    // One queued record for two slots: position 2 takes it and position 5 is dropped, so 12
    // entries give 11 cells.
    ASSERT_EQ(cells(fast), 11u);
    const ptc::short_video_entity& filled = (*fast->getVideos())[2];
    // The advert borrows the fields of a video: its headline stands as the game name and its
    // second line as the video name.
    EXPECT_EQ(filled.short_game_name(), "广告标题");
    EXPECT_EQ(filled.video_name(), "广告第二行");
    // Flow code 3 arrives without any input once the advert is in the grid; the key press below
    // adds code 4. Comparing the whole list also catches a code reported twice.
    ASSERT_TRUE(pumpUntil([&] { return advertFlows() == std::vector<int>{3}; }));

    GameVideoListItemLayout* item = fast->itemAt(2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParts().cornerText->getString(), Utils::getString("ad_lab_vip_not_at_tips"));
    FocusManager::setFocus(item);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    ASSERT_TRUE(pumpUntil([&] { return advertFlows() == std::vector<int>{3, 4}; }));
    EXPECT_EQ(topAs<PlayGameShortVideoScene>(), nullptr) << "an advert opens nothing";

    // A list that appended its page itself; then another list announces one.
    GameVideoListGridView* byGame = grid("bygame");
    // The page number is noted before the event, since a grid that took the event for its own
    // would move on to a further page.
    const int next = byGame->getNextPage();
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("infolist_update");
    pump.frames(3);
    EXPECT_EQ(byGame->getNextPage(), next);
    EXPECT_EQ(hot->getNextPage(), 2);
    EXPECT_EQ(cells(hot), 10u);
}

TEST_F(VideoGridTest, AClickOpensWhatTheTabTypeLeadsTo) {
    struct Case {
        const char* type;
        std::function<bool()> opened;
    };
    // The first two types open the same kind of scene from different data: hot from the video
    // list, custom_made from the arena list.
    const std::vector<Case> cases = {
        {"hot", [] { return topAs<PlayGameShortVideoScene>() != nullptr; }},
        {"custom_made", [] { return topAs<PlayGameShortVideoScene>() != nullptr; }},
        {"fight_video", [] { return topAs<ArenaVideoScene>() != nullptr; }},
        {"rayman_challenge", [] { return topAs<GameChallengeVideoScene>() != nullptr; }},
        {"bygame", [] { return topAs<GameShortVideoScene>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameVideoListGridView* shown = grid(c.type);
        // The second cell is used, so a click that opened the first entry whatever the cell would
        // not go unseen for bygame, where the list is compared too.
        GameVideoListItemLayout* item = shown->itemAt(1);
        ASSERT_NE(item, nullptr);
        FocusManager::setFocus(item);
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil(c.opened));
        if (std::string(c.type) == "bygame") {
            // The game's videos: by score, then by time, videos only.
            ASSERT_EQ(shown->getGameVideos().size(), 7u);
            EXPECT_EQ(shown->getGameVideos()[0].id(), 300);
            // Ids from 300 are by score and ids from 400 by time, so index 3 is the first entry
            // after the three by score.
            EXPECT_EQ(shown->getGameVideos()[3].id(), 400);
        }
        // The opened page must go before the next case. The first two cases wait for the same
        // scene type, so a page left on top would satisfy the second at once.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
        ASSERT_TRUE(pumpUntilNoWaiting());
        // Takes the grid off the root page so that the next case's grid does not share the place
        // and the focus with it.
        shown->removeFromParent();
    }
}

TEST_F(VideoGridTest, ATouchReleasedBelowTheBandOpensNothingButTheGamepadDoes) {
    GameVideoListGridView* shown = grid("hot");
    GameVideoListItemLayout* item = shown->itemAt(0);
    ASSERT_NE(item, nullptr);
    const Vec2 down = centreOf(item);
    touchDown(down);
    // The grid stands at y 112, so a release at 100 falls below it although the touch began on the
    // cell.
    touchUp(Vec2(down.x, 100));
    pump.frames(2);
    EXPECT_EQ(topAs<PlayGameShortVideoScene>(), nullptr);

    plugPad();
    FocusManager::setFocus(item);
    // A pad press has no release point, so the check on the band must not hold it back.
    padStroke(kKeyA);
    EXPECT_TRUE(pumpUntil([] { return topAs<PlayGameShortVideoScene>() != nullptr; }));
}

TEST_F(VideoGridTest, AFocusedCellBelowTheBandComesUpIntoIt) {
    GameVideoListGridView* shown = grid("new");
    // The focus near the end asks for the next page; its answer refilling
    // the table in the middle of the scroll is not what this case looks at.
    api.answerOnce("video", "share_video_center", webapitest::WebApiReply::dropped());
    // With three cells to a row, index 6 is the first cell of the third row.
    GameVideoListItemLayout* low = shown->itemAt(6);
    ASSERT_NE(low, nullptr);
    // If the row already stood inside the band, no scroll would be needed and the check after it
    // would prove nothing.
    ASSERT_LE(NodeUtils::getWorldFrame(low).bottom, 112) << "the third row starts below the grid's band";
    FocusManager::setFocus(low);
    pump.advance(1.0);
    // The grid's lower edge is at 112, so the cell comes to rest 44 above it.
    EXPECT_NEAR(NodeUtils::getWorldFrame(low).bottom, 156, 1);
}

TEST_F(VideoGridTest, TheRankingShowsPlacesOneToTwentyTimesAndPagesOfTen) {
    // The second argument is the stage and has to reach the service as the stage parameter,
    // checked below.
    GameChallengeVideoScene* scene = push(GameChallengeVideoScene::create("rayman_challenge", 3, "第三关"));
    GameChallengeVideoGridView* ranking = scene->getGrid();
    ASSERT_TRUE(pumpUntil([&] { return ranking->getVideos() != nullptr; }));
    pump.frames(2);
    EXPECT_EQ(ranking->getVideos()->size(), 10u);
    const auto first = videoCalls("compete_video_by_type");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].param("stage"), "3");
    EXPECT_EQ(first[0].param("rows"), "10");
    GameChallengeVideoListItem* top = ranking->itemAt(0);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getRank()->isVisible());
    // The 12.5 seconds come from the fixture's video record; the text must go through the same
    // localised format.
    EXPECT_EQ(top->getTime()->getLabel()->getString(), Utils::formatLocalized("gamevideo_challenge_senconds", 12.5));

    for (int page = 2; page <= 3; ++page) {
        scrollToEnd(ranking, 3);
        // The ranking has 25 entries by default, so the pages of ten bring it to 20 and then 25.
        // The last page holds 5 and ends the paging.
        ASSERT_TRUE(pumpUntil([&] { return ranking->getVideos()->size() >= static_cast<size_t>(page == 2 ? 20 : 25); }));
        pump.frames(2);
    }
    EXPECT_FALSE(ranking->getHasMore());
    // Scroll to the end so the last places' cells exist.
    GridView* view = ranking->getGridView();
    view->setContentOffset(Vec2(0, view->maxContainerOffset().y), false);
    pump.frames(2);
    // Both sides of the limit: index 19 is place 20 and still shows its place, index 20 is place
    // 21 and shows none, and index 24 is the last entry.
    for (int index : {19, 20, 24}) {
        GameChallengeVideoListItem* item = ranking->itemAt(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_EQ(item->getRank()->isVisible(), index < 20) << index;
    }
    EXPECT_EQ(videoCalls("compete_video_by_type").size(), 3u);
}

TEST_F(VideoGridTest, AGameVideoListLoadsFurtherPagesOnlyAfterAFullOneAndNeverOnAProfile) {
    struct Case {
        const char* name;
        int records;
        bool profile;
        size_t requests;
    };
    edit([](Tables& t) {
        // Page 2 of ten then holds the remaining 5 videos by score and nothing by time, enough for
        // the list to grow.
        t.byScore = 15;
        t.byTime = 0;
    });
    // A list of 9 is shorter than a page of ten and asks for nothing. A list of 10 is a full page
    // and asks for page 2. The profile list has 12 and would ask if its length alone decided.
    for (const Case& c : {Case{"nine records", 9, false, 0}, Case{"ten records", 10, false, 1},
                          Case{"a profile", 12, true, 0}}) {
        SCOPED_TRACE(c.name);
        // The scene gets the address of this list and appends later pages to it, so the list has
        // to live until the scene is gone.
        std::vector<ptc::short_video_entity> list;
        for (int i = 0; i < c.records; ++i) {
            ptc::short_video_entity entry;
            entry.parse(catalogue_test::CatalogueFixture::compact(video(200 + i, "录像")));
            list.push_back(entry);
        }
        // The call log grows across the cases, so each case compares against the count it started
        // from.
        const size_t before = videoCalls("share_video_list_by_game_id").size();
        GameShortVideoScene* scene = push(c.profile ? GameShortVideoScene::create(&list, "TA的视频")
                                                    : GameShortVideoScene::create(&list));
        GameShortVideoGridView* shown = scene->getGrid();
        scrollToEnd(shown, 3);
        pump.frames(5);
        if (c.requests) {
            ASSERT_TRUE(pumpUntil([&] { return list.size() > static_cast<size_t>(c.records); }));
        }
        const auto calls = videoCalls("share_video_list_by_game_id");
        EXPECT_EQ(calls.size() - before, c.requests);
        if (c.requests) {
            EXPECT_EQ(calls.back().param("page"), "2");
            EXPECT_EQ(calls.back().param("rows"), "10");
        }
        GameShortVideoListItem* item = shown->itemAt(0);
        ASSERT_NE(item, nullptr);
        // A profile's cells name the game in place of the author, since all its videos belong to
        // one player. The first entry has the id 200, hence the nickname with 200.
        EXPECT_EQ(item->getAuthor()->getLabel()->getString(), c.profile ? "测试游戏" : "玩家200");
        // Leaves the scene and runs a few frames before the list goes out of scope at the end of
        // this pass.
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
    }
}

TEST_F(VideoGridTest, AMergedPageKeepsTheFirstVisibleRowOfAGameVideoList) {
    edit([](Tables& t) {
        // Thirty videos by score make page 2 a full ten, so the list doubles from 10 to 20.
        t.byScore = 30;
        t.byTime = 0;
    });
    std::vector<ptc::short_video_entity> list;
    for (int i = 0; i < 10; ++i) {
        ptc::short_video_entity entry;
        entry.parse(catalogue_test::CatalogueFixture::compact(video(200 + i, "录像")));
        list.push_back(entry);
    }
    GameShortVideoScene* scene = push(GameShortVideoScene::create(&list));
    GameShortVideoGridView* shown = scene->getGrid();
    GridView* view = shown->getGridView();
    // Scrolled by the mouse wheel once the first cell's scroll into view has
    // ended: no cell keeps the focus.
    FocusManager::setFocus(nullptr);
    pump.advance(1.0);
    view->setContentOffset(Vec2(0, view->maxContainerOffset().y), false);
    // The lowest offset is the one that shows the top, and it sinks as rows are added. The
    // distance from it, not the raw offset, tells which rows are on screen.
    const float fromTop = view->getContentOffset().y - view->minContainerOffset().y;
    // At distance 0 a grid that jumped back to the top would pass as well, so the list has to be
    // truly scrolled.
    ASSERT_GT(fromTop, 0);
    shown->scrollViewDidScroll(view);
    ASSERT_TRUE(pumpUntil([&] { return list.size() == 20; }));
    pump.frames(2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y - view->minContainerOffset().y, fromTop)
        << "the rows on screen stay where they were";
}

TEST_F(VideoGridTest, TheArenaEntryOfAProfileListOpensThatPlayersArenaVideos) {
    std::vector<ptc::short_video_entity> list(2);
    // The value -2 in the id, game id and convert time makes this entry the way to the arena
    // videos and not a video. The account id says whose videos to open.
    list[0].set_id(-2);
    list[0].set_account_id(77);
    list[0].set_game_id(-2);
    list[0].set_convert_time(-2);
    list[1].parse(catalogue_test::CatalogueFixture::compact(video(5, "录像")));
    GameShortVideoScene* scene = push(GameShortVideoScene::create(&list, "TA的视频"));
    GameShortVideoListItem* placeholder = scene->getGrid()->itemAt(0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->getTitle()->getLabel()->getString(), Utils::getString("ta_arena_video_placeholder"));
    FocusManager::setFocus(placeholder);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    MyArenaVideoScene* arena = nullptr;
    // The predicate stores the scene as it finds it, so the pointer checked below is the one that
    // ended the wait.
    ASSERT_TRUE(pumpUntil([&] { return (arena = topAs<MyArenaVideoScene>()) != nullptr; }));
    EXPECT_EQ(arena->getAccountId(), 77);
    EXPECT_FALSE(arena->isFromShortVideos());
}

TEST_F(VideoGridTest, TheDetailGridLinksItsCellsToTheDetailPageAndPagesByTwentyFour) {
    edit([](Tables& t) {
        t.byScore = 15;
        t.byTime = 12;
    });
    auto* up = cocos2d::ui::Button::create();
    auto* left = cocos2d::ui::Button::create();
    auto* right = cocos2d::ui::Button::create();
    for (auto* button : {up, left, right}) root->addChild(button);
    GameDetailVideoGridView* detail = GameDetailVideoGridView::create(up, left, right, nullptr);
    detail->setPosition(Vec2(300, 150));
    root->addChild(detail);
    // This grid does not load by itself in this test: the game id goes in with the first request.
    detail->requestNextPage(41);
    ASSERT_TRUE(pumpUntil([&] { return detail->getVideos() != nullptr; }));
    pump.frames(2);
    // A non-video and 15 by score, 12 by time: the page is full.
    EXPECT_EQ(detail->getVideos()->size(), 28u);
    // The 28 entries reach the 24 asked for, so the grid moves on to page 2, though only one
    // request has been sent so far.
    EXPECT_EQ(detail->getNextPage(), 2);
    const auto calls = videoCalls("share_video_list_by_game_id");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].param("rows"), "24");
    EXPECT_EQ(calls[0].param("game_id"), "41");

    // Rows hold three cells, so 0, 3 and 6 begin a row. Cell 1 also leads to the left button and
    // not to cell 0, because cell 0 holds the advert.
    for (int index : {0, 1, 3, 6}) EXPECT_EQ(detail->itemAt(index)->getLeftFocusWidget(), left) << index;
    for (int index : {2, 5, 8}) EXPECT_EQ(detail->itemAt(index)->getRightFocusWidget(), right) << index;
    for (int index : {0, 1, 2}) EXPECT_EQ(detail->itemAt(index)->getUpFocusWidget(), up) << index;
    // Inside the grid the way up goes one row back: 4 - 3 = 1.
    EXPECT_EQ(detail->itemAt(4)->getUpFocusWidget(), detail->itemAt(1));
    // A middle cell gets no link of its own to the left; the links to the page's buttons are for
    // the edges.
    EXPECT_EQ(detail->itemAt(4)->getLeftFocusWidget(), nullptr);

    // The non-video is drawn as an advert.
    GameDetailVideoListItemLayout* advert = detail->itemAt(0);
    ASSERT_NE(advert, nullptr);
    EXPECT_TRUE(advert->getParts().cornerText->isVisible());
    EXPECT_FALSE(advert->getParts().rightText->isVisible());
    // The cell shows both thumb counts added up: 3 inner and 4 outer make 7.
    EXPECT_EQ(detail->itemAt(1)->getParts().rightText->getString(), "7");
}

TEST_F(VideoGridTest, AnEmptyDetailGridBlocksTheWayDownFromTheVideoTab) {
    edit([](Tables& t) {
        // With no videos by score the service also leaves out the leading non-video, so the grid
        // gets a truly empty answer.
        t.byScore = 0;
        t.byTime = 0;
    });
    auto* up = cocos2d::ui::Button::create();
    root->addChild(up);
    GameDetailVideoGridView* detail = GameDetailVideoGridView::create(up, nullptr, nullptr, nullptr);
    root->addChild(detail);
    detail->requestNextPage(41);
    ASSERT_TRUE(pumpUntil([&] { return detail->getVideos() != nullptr; }));
    EXPECT_TRUE(detail->getEmptyImage()->isVisible());
    // INVALIDP is a set value, unlike a null link, and it keeps the focus from moving down into a
    // grid without cells.
    EXPECT_EQ(up->getDownFocusWidget(), cocos2d::ui::Widget::INVALIDP);
}

}  // namespace
