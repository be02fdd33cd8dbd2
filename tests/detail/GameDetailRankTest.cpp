// The rank preview of the detail page and the ranking dialog behind its
// "more" button, against the test web API: how many rows, when the page
// asks, what a row shows and where a press leads.
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCEventDispatcher.h"
#include "DetailTestSupport.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailRankDialog.h"
#include "detail/GameDetailRankGridView.h"
#include "detail/GameDetailScene.h"
#include "detail/GamedetailRankUserItem.h"
#include "extension/CCTableViewCell.h"
#include "profile/UserProfileScene.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using cocos2d::Director;
using cocos2d::Vec2;

// The module and action are used both to script answers and to count the calls, so the two cannot
// drift apart.
constexpr char kRankModule[] = "RankList";
constexpr char kRankAction[] = "get_ranklist_by_game_id_V20";

// A non-zero ret changes the message but keeps the list: rankAnswer(players(2), 5) is a refusal
// with two players in it, so a page that looked at the list alone would show them.
std::string rankAnswer(const std::vector<Json::Value>& players, int ret = 0) {
    Json::Value answer;
    answer["ret"] = ret;
    answer["msg"] = ret == 0 ? "ok" : "排行榜暂不可用";
    answer["data"]["up_time"] = 1766000000;
    // Set even without players, so that an empty ranking is sent as an empty array and not as
    // null.
    answer["data"]["list"] = Json::Value(Json::arrayValue);
    for (const Json::Value& player : players) answer["data"]["list"].append(player);
    return jsonText(answer);
}

// Accounts count from 100 and names from 1: players(3) gives the accounts 100, 101 and 102 with
// the names 玩家1 to 玩家3.
std::vector<Json::Value> players(int count) {
    std::vector<Json::Value> list;
    for (int i = 0; i < count; ++i) list.push_back(playerJson(100 + i, "玩家" + std::to_string(i + 1)));
    return list;
}

// Builds the record by decoding JSON, so tests that fill a row directly use the same playerJson as
// those that go through the service.
ptc::game_user_entity userOf(const Json::Value& json) {
    ptc::game_user_entity user;
    user.decode(json);
    return user;
}

template <class T>
T* runningDialog() {
    // The last match is taken when several are found, and null is returned when there is none, so
    // callers check before use.
    const std::vector<T*> found = descendantsOf<T>(Director::getInstance()->getRunningScene());
    return found.empty() ? nullptr : found.back();
}

// The tests on the page's panel open it with a scripted ranking, and may then trigger a second
// load to see whether the page asks for the ranking again.
class GameDetailRank : public DetailFixture {
protected:
    GameDetailLayer* openWithRanking(const std::string& answer) {
        // Has to be scripted before the page opens, because the page asks for the ranking as part
        // of its own loading.
        api.answerOnce(kRankModule, kRankAction, answer);
        // Counted before opening: a looping test has earlier calls in the list, so the wait below
        // is for one more than that and not for a fixed number.
        const size_t asked = callsOf(kRankModule, kRankAction).size();
        GameDetailLayer* layer = openPage(baseGame());
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The
        // layer is returned even if the wait fails.
        EXPECT_TRUE(pumpUntil([&] { return callsOf(kRankModule, kRankAction).size() > asked; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer;
    }
    // Uses the purchase event to load the shown page again without leaving it. A test that expects
    // a second rank request scripts its answer before calling this.
    void reload() {
        const size_t before = callsOf(kModule, kAction).size();
        api.answerOnce(kModule, kAction, answerOf(baseGame()));
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("buy_chargepoint_success_action");
        ASSERT_TRUE(pumpUntil([&] { return callsOf(kModule, kAction).size() > before; }));
        // The record, then the rank list when the page asks for one.
        ASSERT_TRUE(pumpUntilNoWaiting());
        // The rank request may start only after the record has been handled. These frames let it
        // begin, so that the second wait does not end before there is anything to wait for.
        pump.frames(2);
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    static std::vector<GamedetailRankUserItem*> rowsOf(GameDetailLayer* layer) {
        return descendantsOf<GamedetailRankUserItem>(layer->getRankBtn());
    }
    // The rows have buttons of their own under the same panel, so the right one is told by its
    // title. Null means the panel has no such button, which is what the tests expect below three
    // players.
    static cocos2d::ui::Button* moreButtonOf(GameDetailLayer* layer) {
        for (auto* button : descendantsOf<cocos2d::ui::Button>(layer->getRankBtn())) {
            if (button->getTitleText() == "查看完整排行") return button;
        }
        return nullptr;
    }
    // Goes back to the root scene, so that the next case of a loop opens a page of its own.
    void leave() {
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
};

TEST_F(GameDetailRank, ThePanelHasARowPerPlayerUpToThreeAndTheMoreButtonFromThree) {
    struct Case {
        int players;
        int rows;
        float height;  // 0: no panel
        bool more;
    };
    // A height is 73 plus 100 for each row, and 70 more with the button: 173 for one row, 273 for
    // two, and 73 + 300 + 70 = 443 for three. Ten players give the same panel as three.
    const Case cases[] = {{0, 0, 0, false}, {1, 1, 173, false}, {2, 2, 273, false}, {3, 3, 443, true},
                          {10, 3, 443, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players");
        GameDetailLayer* layer = openWithRanking(rankAnswer(players(c.players)));
        // Without players there is no panel at all, so the checks below would have nothing to
        // read.
        if (c.height == 0) {
            EXPECT_EQ(layer->getRankBtn(), nullptr);
            leave();
            continue;
        }
        ASSERT_NE(layer->getRankBtn(), nullptr);
        EXPECT_EQ(layer->getRankBtn()->getContentSize().height, c.height);
        EXPECT_EQ(layer->getRankBtn()->getTitle()->getString(), "玩家排行");
        const auto rows = rowsOf(layer);
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
        // Rows are placed down from here in steps of 100. With three rows 443 - 73 = 370 gives
        // 370, 270 and 170, the 70 of the button lying below them; with two rows it is 200 and
        // 100.
        const float rowsHeight = c.height - 73;
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_EQ(rows[i]->getTag(), i);
            EXPECT_EQ(rows[i]->getPositionY(), rowsHeight - 100 * i) << "row 0 on top";
        }
        // The focus links must hold in both directions between the last play button and the first
        // row, or a user who moves by focus could enter the panel and not get back. Left leads to
        // the carousel.
        EXPECT_EQ(rows[0]->getSelectButton()->getUpFocusWidget(), layer->getLastPlayBtn());
        EXPECT_EQ(layer->getLastPlayBtn()->getDownFocusWidget(), rows[0]->getSelectButton());
        EXPECT_EQ(rows[0]->getSelectButton()->getLeftFocusWidget(), layer->getCarousel()->getFrameButton());
        EXPECT_GT(layer->getRightColumnHeight(), static_cast<int>(c.height)) << "the column counts the panel";

        cocos2d::ui::Button* more = moreButtonOf(layer);
        // The button has to be there exactly when the case says so; a needless one fails as well
        // as a lacking one.
        ASSERT_EQ(more != nullptr, c.more);
        if (more) {
            pressWidget(more);
            GameDetailRankDialog* dialog = runningDialog<GameDetailRankDialog>();
            ASSERT_NE(dialog, nullptr);
            // With ten players the panel has three rows, yet the dialog holds ten, so the page
            // must keep the full answer and not the cut one.
            EXPECT_EQ(static_cast<int>(dialog->getGridView()->getRankList().size()), c.players)
                << "the dialog gets the whole list";
            dialog->dismiss();
            pump.frames(2);
        }
        leave();
    }
}

TEST_F(GameDetailRank, OncePanelStandsALaterLoadAsksNothingAndAddsNoSecondPanel) {
    GameDetailLayer* layer = openWithRanking(rankAnswer(players(2)));
    ASSERT_EQ(callsOf(kRankModule, kRankAction).size(), 1u);
    EXPECT_EQ(callsOf(kRankModule, kRankAction)[0].query, "m=RankList&a=get_ranklist_by_game_id_V20&game_id=7&logintoken=tok-1&deviceid=dev-1" +
                                    webapi_test::commonSuffix());
    GameDetailNormalRightBtn* panel = layer->getRankBtn();
    ASSERT_NE(panel, nullptr);
    // The record is loaded again, but the rank call count stays at 1: a standing panel is enough
    // to stop the question.
    reload();
    EXPECT_EQ(callsOf(kRankModule, kRankAction).size(), 1u);
    // The same pointer, so the panel was kept and not rebuilt with equal contents.
    EXPECT_EQ(layer->getRankBtn(), panel);
    EXPECT_EQ(rowsOf(layer).size(), 2u) << "one panel with its two rows";
}

TEST_F(GameDetailRank, AFailedOrEmptyAnswerAsksAgainOnTheNextLoad) {
    // Three ways to end without a panel: a good answer with no players, a refusal that still
    // carries two, and a body that cannot be read.
    const std::pair<const char*, std::string> firsts[] = {
        {"empty", rankAnswer({})},
        {"refused", rankAnswer(players(2), 5)},
        {"not JSON", webapitest::WebApiTestServer::malformed()},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        const size_t before = callsOf(kRankModule, kRankAction).size();
        GameDetailLayer* layer = openWithRanking(first);
        EXPECT_EQ(layer->getRankBtn(), nullptr);
        EXPECT_TRUE(toastTexts().empty()) << "a failed preview says nothing";
        api.answerOnce(kRankModule, kRankAction, rankAnswer(players(1)));
        reload();
        // One call from opening the page and one from the reload, on top of those of the earlier
        // cases.
        EXPECT_EQ(callsOf(kRankModule, kRankAction).size(), before + 2);
        ASSERT_NE(layer->getRankBtn(), nullptr);
        EXPECT_EQ(rowsOf(layer).size(), 1u);
        leave();
    }
}

TEST_F(GameDetailRank, ARowShowsTheRankTextOrThePlayTimeAndTheMembership) {
    // The expected look of one row: the time line, the picture of the ring round the avatar,
    // whether the VIP mark shows, and the colours of nickname and level.
    struct Case {
        const char* name;
        Json::Value player;
        std::string time;
        std::string ring;
        bool mark;
        cocos2d::Color4B nickname;
        cocos2d::Color3B level;
    };
    // Starts from the common player and overwrites the named fields, so each case spells out just
    // what makes it differ.
    auto with = [](int accountId, std::initializer_list<std::pair<const char*, Json::Value>> fields) {
        Json::Value player = playerJson(accountId, "星海猎手");
        for (const auto& [key, value] : fields) player[key] = value;
        return player;
    };
    const cocos2d::Color4B white = cocos2d::Color4B::WHITE;
    const cocos2d::Color4B yellow(255, 252, 66, 255);
    const cocos2d::Color3B gold(251, 227, 57);
    // A rank text wins over the play time, even without an account. Hours are cut, not rounded:
    // 5400 seconds are 1.5 hours and show as 1. The cases that leave the time alone show the 2
    // hours of the common player. SVIP changes ring and level colour only together with VIP; alone
    // it looks like a plain player.
    const Case cases[] = {
        {"rank text", with(5, {{"rank_str", "本周第一"}}), "本周第一", "user_general_headimage_background.png", false,
         white, cocos2d::Color3B::WHITE},
        {"rank text without an account", with(-1, {{"rank_str", "虚位以待"}}), "虚位以待",
         "user_general_headimage_background.png", false, white, cocos2d::Color3B::WHITE},
        {"no account", with(-1, {}), "游戏时长：0", "user_general_headimage_background.png", false, white,
         cocos2d::Color3B::WHITE},
        {"hours", with(5, {{"all_total_play_time", 5400}}), "游戏时长：1小时",
         "user_general_headimage_background.png", false, white, cocos2d::Color3B::WHITE},
        {"VIP 1", with(5, {{"vip", 1}, {"svip", 0}}), "游戏时长：2小时", "vip_headimage_background.png", true, yellow,
         cocos2d::Color3B::WHITE},
        {"VIP 2 and SVIP", with(5, {{"vip", 2}, {"svip", 1}}), "游戏时长：2小时", "svip_headimage_background.png",
         true, yellow, gold},
        {"SVIP without VIP", with(5, {{"vip", 0}, {"svip", 1}}), "游戏时长：2小时",
         "user_general_headimage_background.png", false, white, cocos2d::Color3B::WHITE},
    };
    // One row takes all the cases in turn, so setData has to undo what the record before had set.
    // The last case follows an SVIP and must come out plain again.
    GamedetailRankUserItem* row = GamedetailRankUserItem::create();
    root->addChild(row);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ptc::game_user_entity user = userOf(c.player);
        row->setData(user);
        const detail_player::PlayerLine& line = row->getPlayer();
        EXPECT_EQ(row->getPlayTimeText()->getString(), c.time);
        EXPECT_EQ(line.ring->getFileName(), c.ring);
        EXPECT_EQ(line.vipMark->isVisible(), c.mark);
        EXPECT_EQ(line.nickname->getTextColor(), c.nickname);
        EXPECT_EQ(row->getLevelBadge()->getTitleColor(), c.level);
        EXPECT_EQ(row->getLevelBadge()->getTitleText(), "3");
        // The name starts at 105; a visible mark, 32 wide with a gap of 8, moves it to 145.
        EXPECT_EQ(line.nickname->getPositionX(), c.mark ? 105 + 32 + 8 : 105);
        EXPECT_EQ(line.avatar->getFileName(), "user_default_avatar.png");
    }
}

TEST_F(GameDetailRank, ALongNicknameStaysOnOneLineWithinWhatTheMarksLeave) {
    GamedetailRankUserItem* row = GamedetailRankUserItem::create();
    root->addChild(row);
    // The badge's size has to be known beforehand, so that its room is taken off as soon as
    // setData runs and not when a picture arrives.
    FaithIconTable::store({[] {
        ptc::faith_icon_entity known;
        known.set_faith_icon(std::string("http://faith.test/known.png"));
        known.set_width(40);
        known.set_height(24);
        return known;
    }()});
    struct Case {
        int vip;
        int faith;
        float limit;
    };
    // Each mark costs the name 52, whichever it is: 286 without marks, 234 with one, 182 with
    // both.
    for (const Case& c : {Case{0, 0, 286}, Case{1, 0, 234}, Case{0, 2, 234}, Case{1, 2, 182}}) {
        // Forty wide letters overflow even the largest limit, so the label's width must equal the
        // limit exactly, and the height of 26 shows that it did not wrap.
        Json::Value player = playerJson(5, std::string(40, 'W'));
        player["vip"] = c.vip;
        player["faith_level"] = c.faith;
        player["faith_icon"] = "http://faith.test/known.png";
        row->setData(userOf(player));
        cocos2d::Label* name = row->getPlayer().nickname;
        EXPECT_EQ(name->getContentSize().width, c.limit) << "vip " << c.vip << " faith " << c.faith;
        EXPECT_EQ(name->getContentSize().height, 26);
    }
    // The same row again: the width forced on the long name must not stay on a short one.
    Json::Value shortName = playerJson(5, "短");
    row->setData(userOf(shortName));
    EXPECT_LT(row->getPlayer().nickname->getContentSize().width, 100) << "a short name after a long one";
    // The table is shared beyond this test, so its entry is removed for the tests that follow.
    FaithIconTable::clear();
}

TEST_F(GameDetailRank, ARowPressOpensThePlayersProfileAndAPlaceholderNone) {
    const size_t mark = analyticsMark();
    // Account -1 marks a place nobody holds. It comes first here, so the press that opens nothing
    // is tried while the page is still the running scene.
    GameDetailLayer* layer = openWithRanking(rankAnswer({playerJson(-1, "虚位以待"), playerJson(42, "星海猎手")}));
    const auto rows = rowsOf(layer);
    ASSERT_EQ(rows.size(), 2u);
    pressWidget(rows[0]->getSelectButton());
    // The layer's parent is its scene; finding it still running proves that nothing was pushed.
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), layer->getParent()) << "nobody's profile";
    pressWidget(rows[1]->getSelectButton());
    pump.frames(2);
    EXPECT_NE(dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Both presses are counted, the one on the placeholder too: the event is sent whether or not a
    // profile opens.
    EXPECT_EQ(analyticsSince(mark),
              (std::vector<std::string>{"GameDetailRankToUserProfile", "GameDetailRankToUserProfile"}));
}

// ----- the ranking dialog ----------------------------------------------------

class GameDetailRankDialogTest : public DetailFixture {
protected:
    // Feeds the dialog directly, without page or service. The dialog is left in the member so that
    // a test can dismiss it; a second call replaces the pointer, so the first dialog has to be
    // dismissed before.
    GameDetailRankGridView* show(const std::vector<Json::Value>& list) {
        std::vector<ptc::game_user_entity> ranking;
        for (const Json::Value& player : list) ranking.push_back(userOf(player));
        dialog = GameDetailRankDialog::create(ranking);
        dialog->show();
        pump.frames(2);
        return dialog->getGridView();
    }
    // The cell of the index, scrolled into view.
    static cocos2d::extension::TableViewCell* cellOf(GameDetailRankGridView* view, ssize_t index) {
        GridView* grid = view->getGrid();
        // The grid builds cells near the visible part, so one further down has to be scrolled in
        // before it can be fetched. Two cells share a row of 105: index 5 is in row 5 / 2 = 2,
        // which lies 210 from the top position.
        grid->setContentOffset(Vec2(0, grid->minContainerOffset().y + 105 * static_cast<float>(index / 2)));
        return grid->cellAtIndex(index);
    }
    template <class T>
    static T* partOf(cocos2d::extension::TableViewCell* cell, int tag) {
        // The parts hang under the cell's background, not under the cell, so two lookups by tag
        // are needed. A part of another type than T gives null.
        return dynamic_cast<T*>(cell->getChildByTag(GameDetailRankGridView::kBackgroundTag)->getChildByTag(tag));
    }
    GameDetailRankDialog* dialog = nullptr;
};

TEST_F(GameDetailRankDialogTest, AnEmptyRankingShowsThreeNoRankRows) {
    GameDetailRankGridView* view = show({});
    // The filling rows are in the list itself, not just drawn: an empty ranking comes back as
    // three records.
    ASSERT_EQ(view->getRankList().size(), 3u);
    for (ssize_t i = 0; i < 3; ++i) {
        cocos2d::extension::TableViewCell* cell = cellOf(view, i);
        ASSERT_NE(cell, nullptr);
        auto* background = cell->getChildByTag(GameDetailRankGridView::kBackgroundTag);
        // Finds the shared player widgets under a background that already exists, so the cell can
        // be read with the same names as a panel row.
        const detail_player::PlayerLine line = detail_player::PlayerLine::find(background, {});
        EXPECT_EQ(line.nickname->getString(), "暂无排名");
        EXPECT_EQ(partOf<cocos2d::ui::Text>(cell, GameDetailRankGridView::kTimeTag)->getString(), "游戏时长：0");
        EXPECT_EQ(partOf<cocos2d::ui::Button>(cell, GameDetailRankGridView::kLevelTag)->getTitleText(), "0");
        EXPECT_EQ(line.avatar->getFileName(), "user_default_avatar.png");
    }
}

TEST_F(GameDetailRankDialogTest, ElevenPlayersGiveTenCellsWithTheirPlaces) {
    GameDetailRankGridView* view = show(players(11));
    EXPECT_EQ(view->getRankList().size(), 11u);
    // The cells are capped, the list is not: the eleventh player stays in it without a cell.
    EXPECT_EQ(view->getGrid()->cellCount, 10);
    for (ssize_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        cocos2d::extension::TableViewCell* cell = cellOf(view, i);
        ASSERT_NE(cell, nullptr);
        // Places count from 1 and cells from 0, so cell 0 bears the picture gamedetail_rank_1.png.
        EXPECT_EQ(partOf<cocos2d::ui::ImageView>(cell, GameDetailRankGridView::kPlaceTag)->getFileName(),
                  "gamedetail_rank_" + std::to_string(i + 1) + ".png");
        // Cells fill the rows from left to right, which puts odd indexes in the right column. Just
        // those show the column line, and their row line starts at 0 instead of 2.
        const bool right = i % 2 == 1;
        EXPECT_EQ(cell->getChildByTag(GameDetailRankGridView::kColumnLineTag)->isVisible(), right);
        EXPECT_EQ(cell->getChildByTag(GameDetailRankGridView::kRowLineTag)->getPositionX(), right ? 0 : 2);
    }
}

TEST_F(GameDetailRankDialogTest, PlayTimeAndGenderDecideTheTimeText) {
    struct Case {
        long long seconds;
        int gender;
        std::string time;
        std::string icon;  // empty: hidden
        float timeX;
    };
    // The largest unit that fits is shown and the rest cut: 5400 seconds give 1 hour, 120 give 2
    // minutes, 59 stay seconds. Gender 2 and 1 have a picture each, 0 has none, and the text then
    // moves left by 32, from 245 to 213.
    const Case cases[] = {
        {5400, 2, "游戏时长：1小时", "boy_icon.png", 245},
        {120, 1, "游戏时长：2分钟", "game_female.png", 245},
        {59, 0, "游戏时长：59秒", "", 213},
    };
    std::vector<Json::Value> list;
    for (const Case& c : cases) {
        Json::Value player = playerJson(7, "星海猎手");
        // The cast names the JSON type outright; a bare long long can be ambiguous where
        // Json::Int64 is a different integer type.
        player["all_total_play_time"] = Json::Int64(c.seconds);
        player["gender"] = c.gender;
        list.push_back(player);
    }
    GameDetailRankGridView* view = show(list);
    // The players were added in the order of the cases, so one index serves both.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].time);
        cocos2d::extension::TableViewCell* cell = cellOf(view, static_cast<ssize_t>(i));
        ASSERT_NE(cell, nullptr);
        auto* time = partOf<cocos2d::ui::Text>(cell, GameDetailRankGridView::kTimeTag);
        auto* gender = partOf<cocos2d::ui::ImageView>(cell, GameDetailRankGridView::kGenderTag);
        EXPECT_EQ(time->getString(), cases[i].time);
        EXPECT_EQ(time->getPosition(), Vec2(cases[i].timeX, 20));
        EXPECT_EQ(gender->isVisible(), !cases[i].icon.empty());
        if (!cases[i].icon.empty()) {
            EXPECT_EQ(gender->getFileName(), cases[i].icon);
        }
    }
}

TEST_F(GameDetailRankDialogTest, APressOpensTheProfileAndClosesAPlaceholderPressOnlyCounts) {
    const size_t mark = analyticsMark();
    // An empty ranking is the simplest source of placeholders, since the dialog fills itself with
    // them.
    GameDetailRankGridView* placeholders = show({});
    // getChildByTag returns a plain node, while pressWidget needs a widget; the background is what
    // takes the press.
    auto* background = dynamic_cast<cocos2d::ui::Widget*>(
        cellOf(placeholders, 0)->getChildByTag(GameDetailRankGridView::kBackgroundTag));
    pressWidget(background);
    EXPECT_TRUE(dialog->isShowing()) << "a placeholder opens nothing";
    EXPECT_EQ(analyticsSince(mark), std::vector<std::string>{"GameDetailRankToUserProfile"});
    // The placeholder press left the dialog open, so it has to be closed before the next one is
    // shown.
    dialog->dismiss();
    pump.frames(2);

    GameDetailRankGridView* ranked = show(players(2));
    background = dynamic_cast<cocos2d::ui::Widget*>(cellOf(ranked, 1)->getChildByTag(GameDetailRankGridView::kBackgroundTag));
    pressWidget(background);
    pump.frames(2);
    EXPECT_NE(dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Counted from the same mark as before, so the two are the placeholder's press and the
    // player's.
    EXPECT_EQ(analyticsSince(mark).size(), 2u);
}

// ----- the faith badge -------------------------------------------------------

class FaithBadgeLayout : public DetailFixture {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, since the picture server and the rest of
        // the fixture must be there while this class uses them.
        DetailFixture::SetUp();
        // The pictures are 30, 50 and 70 wide, so a badge's width tells which of them arrived.
        pictures.setReply("/faith-a.png", testserver::HttpTestReply::text(200, pngOf(30, 20, 200, 40, 40)));
        pictures.setReply("/faith-b.png", testserver::HttpTestReply::text(200, pngOf(50, 20, 40, 40, 200)));
        testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, pngOf(70, 20, 40, 200, 40));
        // Long enough for a row to get its next record while this picture is still on its way,
        // which is the situation the reuse test needs.
        slow.delayMs = 300;
        pictures.setReply("/faith-slow.png", slow);
        ptc::faith_icon_entity known;
        // This address has a size in the table but no scripted picture: its layout has to come
        // from the table alone.
        known.set_faith_icon(pictures.url("/faith-known.png"));
        known.set_width(40);
        known.set_height(24);
        FaithIconTable::store({known});
    }
    void TearDown() override {
        FaithIconTable::clear();
        DetailFixture::TearDown();
    }
    // Waits until another view has the picture: the shared download has
    // then reached every view still listening for it.
    bool pumpUntilDelivered(const std::string& path, float width) {
        // The row under test must not react to the late picture, so it cannot tell when that has
        // come. This view can: its width turns into the expected one.
        AnyImageView* observer = AnyImageView::create(false);
        root->addChild(observer);
        observer->loadImage(pictures.url(path), nullptr, true);
        const bool delivered = pumpUntil([&] { return observer->getVirtualRendererSize().width == width; });
        // Some frames more, so that a row wrongly moved by the same delivery would show it before
        // the caller checks.
        pump.frames(3);
        observer->removeFromParent();
        return delivered;
    }
    ptc::game_user_entity faithful(const std::string& icon, int vip) const {
        Json::Value player = playerJson(5, "信仰");
        // The level is what gives the player a badge; the address decides whether its size is
        // known at once.
        player["faith_level"] = 3;
        player["faith_icon"] = pictures.url(icon);
        player["vip"] = vip;
        return userOf(player);
    }
};

TEST_F(FaithBadgeLayout, ABadgeOfUnknownSizePlacesTheNicknameOnceItsPictureIsIn) {
    GamedetailRankUserItem* row = GamedetailRankUserItem::create();
    // The parent keeps the row alive while frames are pumped; create() hands out an object that
    // nobody else holds.
    root->addChild(row);
    const detail_player::PlayerLine& line = row->getPlayer();

    row->setData(faithful("/faith-known.png", 0));
    EXPECT_EQ(line.faithIcon->getContentSize(), cocos2d::Size(40, 24));
    EXPECT_TRUE(line.faithDigits->isVisible());
    // 105 + 40 + 8 = 153, reached without pumping a single frame.
    EXPECT_EQ(line.nickname->getPositionX(), 105 + 40 + 8) << "a known size: at once";

    row->setData(faithful("/faith-a.png", 0));
    // The row was just laid out with a known badge. The new one has no size yet, so the digits go
    // and the name returns to 105 instead of keeping the old 153.
    EXPECT_FALSE(line.faithDigits->isVisible());
    EXPECT_EQ(line.nickname->getPositionX(), 105) << "where it stands without the badge until the picture";
    // The digits come back together with the size, which makes them the sign that the layout is
    // done.
    ASSERT_TRUE(pumpUntil([&] { return line.faithDigits->isVisible(); }));
    EXPECT_EQ(line.faithIcon->getContentSize(), cocos2d::Size(30, 20));
    EXPECT_EQ(line.nickname->getPositionX(), 105 + 30 + 8);
    // Half of the badge's 30 by 20.
    EXPECT_EQ(line.faithDigits->getPosition(), Vec2(15, 10)) << "the digits on the badge's centre";
}

TEST_F(FaithBadgeLayout, AReusedRowLaysItselfOutByItsNewRecordOnly) {
    GamedetailRankUserItem* row = GamedetailRankUserItem::create();
    root->addChild(row);
    const detail_player::PlayerLine& line = row->getPlayer();

    // A VIP's badge still on its way, then a plain player's unknown badge.
    row->setData(faithful("/faith-slow.png", 1));
    // Lets the download begin before the row is given its next record; otherwise there would be no
    // late picture to test.
    pump.frames(2);
    row->setData(faithful("/faith-b.png", 0));
    ASSERT_TRUE(pumpUntil([&] { return line.faithDigits->isVisible(); }));
    EXPECT_FALSE(line.vipMark->isVisible());
    // The badge stands where the VIP mark was, at 105 and not at 145: the layout done on arrival
    // must use the plain player's record, not the VIP's. The name follows at 105 + 50 + 8 = 163.
    EXPECT_EQ(line.faithIcon->getPositionX(), 105);
    EXPECT_EQ(line.nickname->getPositionX(), 105 + 50 + 8);

    // A slow badge, then one the table knows: the late picture moves nothing.
    row->setData(faithful("/faith-slow.png", 1));
    pump.frames(2);
    row->setData(faithful("/faith-known.png", 0));
    // 70 is the width of the slow picture, so the checks run after it has come. Had the row taken
    // it, the badge would be 70 wide and not 40.
    ASSERT_TRUE(pumpUntilDelivered("/faith-slow.png", 70));
    EXPECT_EQ(line.faithIcon->getContentSize(), cocos2d::Size(40, 24));
    EXPECT_EQ(line.nickname->getPositionX(), 105 + 40 + 8);

    row->setData(faithful("/faith-slow.png", 0));
    pump.frames(2);
    Json::Value plain = playerJson(5, "无徽章");
    // A player without a badge hides the icon, but the picture asked for before may still arrive.
    // It must neither show the icon again nor push the name away from 105.
    row->setData(userOf(plain));
    ASSERT_TRUE(pumpUntilDelivered("/faith-slow.png", 70));
    EXPECT_FALSE(line.faithIcon->isVisible());
    EXPECT_EQ(line.nickname->getPositionX(), 105) << "a hidden badge's late picture moves nothing";
}

}  // namespace
