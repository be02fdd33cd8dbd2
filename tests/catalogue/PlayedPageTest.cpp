// The played-games page: the timeline's days, its line for short lists, the
// current day following the focus, and the recommendations below it.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "catalogue/PlayListItemLayout.h"
#include "catalogue/PlayedLayer.h"
#include "catalogue/PlayedScene.h"
#include "catalogue/RecommendDataSource.h"
#include "catalogue/RecommendGameItemLayout.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailScene.h"
#include "extension/CCTableView.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace catalogue_test;
using cocos2d::Size;
using cocos2d::Vec2;
using webapitest::WebApiReply;

// Noon UTC, so that no time zone moves a game to another day.
constexpr long long kDayOne = 1767268800;
// The service's times are in seconds. Subtracting a multiple of this moves a game back by whole
// days and keeps it at noon.
constexpr long long kDay = 86400;

// Opens the played-games page with a list of its own and reads the tiles back by cell number. In
// both tables cell 0 is a margin, so the first game is cell 1 and the last of n games is cell n.
// Recommendations have to be answered before openPage() is called, since the page asks for them as
// it opens.
class PlayedPageTest : public CatalogueFixture {
protected:
    static Json::Value played(int id, long long endTime, int category = 1) {
        Json::Value record = game(id, "游戏" + std::to_string(id), category);
        // The cast picks one constructor of Json::Value; where Int64 is a plain long, a long long
        // fits none exactly and the call would be ambiguous.
        record["last_end_time"] = Json::Int64(endTime);
        record["screenshot"] = "";
        return record;
    }
    void answerLikes(const Json::Value& list) { api.answer("GameList", "guess_u_like", listAnswer(list)); }
    // The list answers a single request, so a test that opens the page repeatedly passes a list
    // each time. The recommendations are awaited in two steps, first until their request is out
    // and then until loading is over, and the last frames run before any tile is read.
    PlayedLayer* openPage(const Json::Value& list, bool waitForLikes = true) {
        api.answerOnce("GameList", "played_games", listAnswer(list));
        PlayedScene* scene = push(PlayedScene::create());
        EXPECT_TRUE(pumpUntil([&] { return !requestsOf("GameList", "played_games").empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        if (waitForLikes) {
            EXPECT_TRUE(pumpUntil([&] { return !requestsOf("GameList", "guess_u_like").empty(); }));
            EXPECT_TRUE(pumpUntil([&] { return !scene->getLayer()->isLoadingRecommendations(); }));
        }
        pump.frames(2);
        return scene->getLayer();
    }
    // Gives null both for a cell that is not on screen, as the table keeps no cell object for it,
    // and for a cell without a tile, such as the margin at index 0.
    static RecommendGameItemLayout* likeTile(PlayedLayer* layer, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = layer->getRecommendTable()->cellAtIndex(index);
        return cell ? dynamic_cast<RecommendGameItemLayout*>(cell->getChildByTag(RecommendDataSource::kTileTag))
                    : nullptr;
    }
};

TEST_F(PlayedPageTest, TheFirstGameOfEachDayCarriesTheDate) {
    answerLikes(Json::Value(Json::arrayValue));
    // Three games of one day, newest first, then one of the day before. Cells 1 and 4 therefore
    // start a day, while 2 and 3 continue it.
    Json::Value list(Json::arrayValue);
    list.append(played(11, kDayOne + 7200));
    list.append(played(12, kDayOne + 3600));
    list.append(played(13, kDayOne));
    list.append(played(14, kDayOne - kDay));
    PlayedLayer* layer = openPage(list);
    const std::string dayOne = Utils::formatDate(static_cast<int32_t>(kDayOne));
    const struct {
        ssize_t cell;
        bool head;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        PlayListItemLayout* tile = layer->tileAt(c.cell);
        ASSERT_NE(tile, nullptr) << c.cell;
        EXPECT_EQ(tile->getDateText()->isVisible(), c.head) << c.cell;
        EXPECT_EQ(tile->getTimelineDot()->isVisible(), c.head) << c.cell;
        EXPECT_EQ(tile->getDayMarker()->isVisible(), c.head) << c.cell;
        // On the first tile of a day the line starts at 24, after the dot, and is 463.5 wide,
        // which takes it to the right edge of the cell. The other tiles carry it across their full
        // 487, so it runs on without a gap.
        EXPECT_EQ(tile->getTimelineLine()->getPositionX(), c.head ? 24 : 0) << c.cell;
        EXPECT_EQ(tile->getTimelineLine()->getContentSize().width, c.head ? 463.5f : 487) << c.cell;
    }
    EXPECT_EQ(layer->tileAt(1)->getDateText()->getString(), dayOne);
    // A tile's node name holds its day even where the date is hidden.
    EXPECT_EQ(layer->tileAt(2)->getName(), dayOne);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tileAt(1)) << "the newest game has the focus";
    // Four games make cells 1 to 4, so 0 and 5 are the margins at the two ends, 85 wide instead of
    // 487.
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getPlayedTable(), 0), Size(85, 433));
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getPlayedTable(), 5), Size(85, 433));
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getPlayedTable(), 3), Size(487, 433));
    EXPECT_FALSE(layer->getEmptyImage()->isVisible());

    const auto sent = requestsOf("GameList", "played_games");
    ASSERT_EQ(sent.size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix. The order of the leading parameters is fixed by it, while whatever follows them is
    // left open.
    EXPECT_EQ(sent[0].query.rfind("m=GameList&a=played_games&logintoken=tok-1&deviceid=dev-1", 0), 0u)
        << sent[0].query;
}

// The last line is stretched to fill what the tiles leave free: 1725 for one game, 1238 for two.
// With three games of one day the last tile does not start a day, so its line begins further left
// and gets 25 more: 1920 - 974 - 195 + 25 = 776. From four games on the row is wide enough and the
// line keeps its usual 463.5.
TEST_F(PlayedPageTest, TheLastLineOfAShortListReachesAcrossTheScreen) {
    answerLikes(Json::Value(Json::arrayValue));
    const struct {
        int games;
        bool sameDay;
        float width;  // of the last tile's line
    } cases[] = {
        {1, false, 1920 - 195},
        {2, false, 1920 - 487 - 195},
        {3, true, 1920 - 2 * 487 - 195 + 25},
        {4, false, 463.5f},
    };
    for (const auto& c : cases) {
        Json::Value list(Json::arrayValue);
        // Either all games share one time, or each one lies a day before the previous and so
        // starts a day of its own.
        for (int i = 0; i < c.games; ++i) list.append(played(20 + i, kDayOne - (c.sameDay ? 0 : i * kDay)));
        PlayedLayer* layer = openPage(list);
        PlayListItemLayout* last = layer->tileAt(c.games);
        ASSERT_NE(last, nullptr) << c.games;
        EXPECT_EQ(last->getTimelineLine()->getContentSize(), Size(c.width, 3)) << c.games << " games";
        // The page is dropped before the next row opens its own, and the tile pointer of this
        // round goes with it.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// Games 1 and 2 share a day and game 3 has another, so the dots are on tiles 1 and 3. When the
// page opens the focus is on the first game, and its day is the current one.
TEST_F(PlayedPageTest, TheCurrentPointFollowsTheFocusedGamesDay) {
    answerLikes(Json::Value(Json::arrayValue));
    Json::Value list(Json::arrayValue);
    list.append(played(31, kDayOne + 60));
    list.append(played(32, kDayOne));
    list.append(played(33, kDayOne - kDay));
    PlayedLayer* layer = openPage(list);
    PlayListItemLayout* firstDay = layer->tileAt(1);
    PlayListItemLayout* secondDay = layer->tileAt(3);
    EXPECT_EQ(firstDay->getTimelineDot()->getFileName(), "played_timeline_current_point.png");
    FocusManager::setFocus(secondDay);
    pump.frames(1);
    EXPECT_EQ(secondDay->getTimelineDot()->getFileName(), "played_timeline_current_point.png");
    EXPECT_EQ(firstDay->getTimelineDot()->getFileName(), "played_timeline_normal_point.png");
    // The second tile has no dot of its own. Focusing it must light the dot on the first tile,
    // where its day begins, and turn the other day's dot back.
    FocusManager::setFocus(layer->tileAt(2));
    pump.frames(1);
    EXPECT_EQ(firstDay->getTimelineDot()->getFileName(), "played_timeline_current_point.png");
    EXPECT_EQ(secondDay->getTimelineDot()->getFileName(), "played_timeline_normal_point.png");
}

TEST_F(PlayedPageTest, ATileBeyondTheScreenEdgeComesIntoView) {
    answerLikes(Json::Value(Json::arrayValue));
    Json::Value list(Json::arrayValue);
    // Eight games leave enough tiles after the fourth for the table to scroll further. Cell 4
    // starts at 85 + 3 * 487 = 1546 and ends at 2033, past the screen width of 1920.
    for (int i = 0; i < 8; ++i) list.append(played(40 + i, kDayOne - i * kDay));
    PlayedLayer* layer = openPage(list);
    PlayListItemLayout* beyond = layer->tileAt(4);
    ASSERT_NE(beyond, nullptr);
    ASSERT_GE(NodeUtils::getWorldFrame(beyond).right, 1920);
    FocusManager::setFocus(beyond);
    // The table glides to its new place, so time has to pass before the tile is measured. It comes
    // to rest with its right edge 90 inside the screen.
    pump.advance(1.0);
    EXPECT_NEAR(NodeUtils::getWorldFrame(beyond).right, 1830, 1);
}

TEST_F(PlayedPageTest, AnEmptyListShowsItsTipAndGivesTheFocusToTheFirstRecommendation) {
    Json::Value likes(Json::arrayValue);
    likes.append(game(51, "推荐一"));
    likes.append(game(52, "推荐二"));
    answerLikes(likes);
    PlayedLayer* layer = openPage(Json::Value(Json::arrayValue));
    // The two cells left are the margins, so the table is not empty even without games. Code that
    // counts cells has to allow for them.
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getPlayedTable()), 2);
    EXPECT_EQ(layer->tableCellSizeForIndex(layer->getPlayedTable(), 1), Size(85, 433));
    EXPECT_TRUE(layer->getEmptyImage()->isVisible());
    EXPECT_TRUE(layer->getEmptyTips()->isVisible());
    EXPECT_EQ(layer->getEmptyTips()->getString(), Utils::getString("played_list_empty_tips"));
    // With no played game to focus, the first recommendation gets the focus, which is cell 1 of
    // the lower table.
    EXPECT_EQ(FocusManager::getFocusedWidget(), likeTile(layer, 1));
}

TEST_F(PlayedPageTest, ARefusedListShowsTheServicesMessage) {
    answerLikes(Json::Value(Json::arrayValue));
    // Queued directly rather than through openPage(), which would supply a successful list and
    // then wait for recommendations.
    api.answerOnce("GameList", "played_games", WebApiReply::failure(3, "请稍后再试"));
    push(PlayedScene::create());
    ASSERT_TRUE(pumpUntil([] { return !dialogsOf<Toast>().empty(); }));
    EXPECT_EQ(webapi_test::textOf(dialogsOf<Toast>()[0]), "请稍后再试");
}

// The first game has both levels, VIP 3 and SVIP 1, and the SVIP picture wins. Its name starts at
// 45 to leave room for the mark, against 10 for the game without one.
TEST_F(PlayedPageTest, AnSvipGameShowsItsMarkBeforeTheName) {
    answerLikes(Json::Value(Json::arrayValue));
    Json::Value list(Json::arrayValue);
    Json::Value svip = played(61, kDayOne);
    svip["vip_level"] = 3;
    svip["svip_level"] = 1;
    list.append(svip);
    list.append(played(62, kDayOne));
    PlayedLayer* layer = openPage(list);
    EXPECT_EQ(layer->tileAt(1)->getVipMark()->getFileName(), "svip_icon.png");
    EXPECT_EQ(layer->tileAt(1)->getNameText()->getPositionX(), 45);
    EXPECT_FALSE(layer->tileAt(2)->getVipMark()->isVisible());
    EXPECT_EQ(layer->tileAt(2)->getNameText()->getPositionX(), 10);
}

// Covers both tables with a plain and an arcade game in each. Category 1 leads to the detail page
// and category 2 to the start dialog, whichever table the game stands in.
TEST_F(PlayedPageTest, GamesOpenTheirDetailPageAndArcadeGamesTheirStart) {
    Json::Value likes(Json::arrayValue);
    likes.append(game(71, "推荐", 1));
    likes.append(game(72, "推荐街机", 2));
    answerLikes(likes);
    Json::Value list(Json::arrayValue);
    list.append(played(81, kDayOne, 1));
    list.append(played(82, kDayOne, 2));
    PlayedLayer* layer = openPage(list);

    layer->tileAt(1)->getClickEventListener()(layer->tileAt(1));
    pump.frames(2);
    ASSERT_NE(dynamic_cast<GameDetailScene*>(top()), nullptr);
    EXPECT_EQ(static_cast<GameDetailScene*>(top())->getGameId(), 81);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    layer->tileAt(2)->getClickEventListener()(layer->tileAt(2));
    pump.frames(2);
    std::vector<ArcadeGameDialog*> choices = dialogsOf<ArcadeGameDialog>();
    ASSERT_EQ(choices.size(), 1u) << "an arcade game never opens the detail page from the timeline";
    // Choosing to play alone starts the game at once, with the id of the clicked tile and mode 2,
    // the mode of a start alone.
    choices[0]->getSingleButton()->getClickEventListener()(choices[0]->getSingleButton());
    pump.frames(2);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].gameId, 82);
    EXPECT_EQ(static_cast<int>(starts[0].gameMode), 2);

    // A touch on a recommended arcade game only offers the start.
    RecommendGameItemLayout* arcade = likeTile(layer, 2);
    ASSERT_NE(arcade, nullptr);
    // A real touch this time, not a direct call of the listener. The point is given in the tile's
    // own coordinates, near the middle of a cell of 357 by 225, and converted to the screen.
    tap(arcade->convertToWorldSpace(Vec2(180, 110)));
    pump.frames(2);
    // The one start is the earlier one from the timeline; the touch must not add another.
    EXPECT_EQ(starts.size(), 1u) << "no start without a choice";
    ASSERT_EQ(dialogsOf<ArcadeGameDialog>().size(), 1u);
    // The dialog is closed before the next click, so that the detail page is opened from the page
    // itself with nothing left over it.
    dialogsOf<ArcadeGameDialog>()[0]->dismiss();
    pump.frames(2);
    RecommendGameItemLayout* plain = likeTile(layer, 1);
    plain->getClickEventListener()(plain);
    pump.frames(2);
    ASSERT_NE(dynamic_cast<GameDetailScene*>(top()), nullptr);
    EXPECT_EQ(static_cast<GameDetailScene*>(top())->getGameId(), 71);
}

// Both names have twelve characters. Without a mark ten are kept before the dots, with a mark
// eight, as the name then starts further right, at 63. The count is in characters, not in bytes,
// of which each of these takes three in UTF-8.
TEST_F(PlayedPageTest, RecommendationsShortenTheirNamesAndShowTheirDiscount) {
    Json::Value likes(Json::arrayValue);
    Json::Value plain = game(91, "一二三四五六七八九十甲乙");
    Json::Value price;
    price["origin_coin"] = 100;
    price["raw_coin"] = 80;
    plain["chargepoints"].append(price);
    likes.append(plain);
    Json::Value vip = game(92, "一二三四五六七八九十甲乙");
    vip["vip_level"] = 1;
    likes.append(vip);
    answerLikes(likes);
    PlayedLayer* layer = openPage(Json::Value(Json::arrayValue));
    RecommendGameItemLayout* first = likeTile(layer, 1);
    RecommendGameItemLayout* second = likeTile(layer, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getNameText()->getString(), "一二三四五六七八九十...");
    EXPECT_EQ(second->getNameText()->getString(), "一二三四五六七八...");
    EXPECT_EQ(second->getNameText()->getPositionX(), 63);
    EXPECT_TRUE(first->getDiscountLabel()->isVisible());
    // 80 of 100 coins leaves eight tenths of the price, so the text is filled with 8.0. The second
    // game has no price points and shows no label.
    EXPECT_EQ(first->getDiscountLabel()->getString(), Utils::formatLocalized("game_discount_lab", 8.0));
    EXPECT_FALSE(second->getDiscountLabel()->isVisible());
    // Refilled with the second game, the first tile shows no discount.
    ptc::like_game_entity record;
    record.decode(vip);
    // The table reuses its tiles, so setData() must hide the label and its background when the new
    // record has no discount, not merely leave them alone.
    first->setData(record);
    EXPECT_FALSE(first->getDiscountLabel()->isVisible());
    EXPECT_FALSE(first->getDiscountBackground()->isVisible());
    // The margin before the first recommendation is 69 wide, narrower than the timeline's 85, and
    // tiles follow at 357 each.
    EXPECT_EQ(layer->getRecommendations()->tableCellSizeForIndex(layer->getRecommendTable(), 0), Size(69, 225));
    EXPECT_EQ(layer->getRecommendations()->tableCellSizeForIndex(layer->getRecommendTable(), 1), Size(357, 225));
}

}  // namespace
