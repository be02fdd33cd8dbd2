// The achievements page as a user meets it: the server's tabs, a tab opened
// by resting on it or by a click and asked for once, another account's page,
// the ranking lines and their click, the personal tiles with their medal
// row and their dialog, and the rule picture.
#include <memory>

#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "TaskPageSupport.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "tasks/AchievementRankingItem.h"
#include "tasks/AchievementRankingListView.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/PersonalAchievementItem.h"
#include "tasks/PersonalAchievementListView.h"
#include "ui/AnyImageView.h"
#include "ui/BigDialog.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/HollowOutFrame.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIText.h"

namespace help_test {
namespace {

using webapi_test::descendantsOf;

// Builds one entry of achievement_level. score is where the level starts and next_score where the
// next one does, so a tile's span is their difference: Gold with 300 and 600 spans 300. count is
// the number of medals held at that level, shown in the medal row of the list's first item.
Json::Value level(const std::string& key, const std::string& title, int score, int count, int next) {
    Json::Value entry;
    entry["level"] = key;
    entry["title"] = title;
    entry["score"] = score;
    entry["count"] = count;
    entry["next_score"] = next;
    return entry;
}

// levelKey has to equal the level key of one of the level() entries, since the tile finds its
// title and span through it; "unknown" is used below for a medal that matches none. The picture
// addresses stay empty, so a tile downloads nothing unless a case sets an address afterwards.
Json::Value medal(const std::string& name, const std::string& levelKey, int score) {
    Json::Value entry;
    entry["back_image"] = "";
    entry["fore_image"] = "";
    entry["name"] = name;
    entry["level"] = levelKey;
    entry["score"] = score;
    return entry;
}

// The sum is the id with a 9 before it, so each line's score is different and can be told from its
// id: "20001" gives "920001". There is no rank field, as the place comes from the entry's position
// in rank_list.
Json::Value rankEntry(const std::string& id, const std::string& nickname, int vip, int svip, const std::string& userLevel,
                      const std::vector<std::string>& levels1to6) {
    Json::Value entry;
    entry["account_id"] = id;
    entry["sum_score"] = "9" + id;
    // The keys run from level1, one above the index. A shorter vector leaves the later keys out
    // altogether, which is how the fourth line of the ranking test comes to have no counts at all.
    for (size_t i = 0; i < levels1to6.size(); ++i) entry["level" + std::to_string(i + 1)] = levels1to6[i];
    // A reference into entry: the writes below create the nested object and land in the returned
    // value.
    Json::Value& account = entry["account_info"];
    account["id"] = id;
    account["nickname"] = nickname;
    account["avatar"] = "";
    account["level"] = userLevel;
    account["account_title_image"] = "";
    account["account_title_gif_image"] = "";
    account["vip_level"] = vip;
    account["svip_level"] = svip;
    account["faith_level"] = "0";
    account["faith_icon"] = "";
    return entry;
}

// Adds to the task page fixture what these cases share: finding the tab buttons, listing the types
// asked for, opening a tab and reaching the first rows of the lists.
class GameAchievementTest : public TaskPageFixture {
protected:
    // The items of the tab list are holders, and the buttons are their children. The order of the
    // list is kept, so an index matches the served order once the tabs that are not shown are left
    // out.
    std::vector<cocos2d::ui::Button*> tabsOf(GameAchievementScene* page) const {
        std::vector<cocos2d::ui::Button*> tabs;
        for (cocos2d::ui::Widget* holder : page->getTabList()->getItems()) {
            for (auto* button : webapi_test::childrenOf<cocos2d::ui::Button>(holder)) tabs.push_back(button);
        }
        return tabs;
    }
    // The types in the order they were asked for, repeats included, so one comparison checks which
    // lists were requested, how often and in what order.
    std::vector<std::string> typesAsked() const {
        std::vector<std::string> types;
        for (const auto& call : callsOf("achievement", "get_achievement_by_type")) types.push_back(call.param("type"));
        return types;
    }
    // Clicks the tab and waits until its answer, if one was asked for, is in.
    void openTab(cocos2d::ui::Button* tab) {
        click(tab);
        // These frames come before the wait so that a request started by the click is under way
        // when the waiting is checked; without them the wait could end before it began.
        pump.frames(2);
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
    }
    // The ranking list's first item, a row of the list itself. That is why the ranking lines start
    // at index 1.
    static cocos2d::Node* header(AchievementRankingListView* list) { return list->getChildByName("topLayout"); }
    // Item 0 holds the scores and the medal counts. It is there even when the request failed, so
    // it can be looked up without served content.
    static cocos2d::Node* countRow(PersonalAchievementListView* list) { return list->getItem(0); }
};

// Three tabs are served and two expected, because something_new is a type the page does not know.
// With no personal tab nothing is focused at the start, so the delay has nothing to run for until
// the test sets the focus itself.
TEST_F(GameAchievementTest, TheServersKnownTabsAreShownAndNothingOpensUntilFocusRestsOrAClick) {
    serveTabs({{"规则", "rule"}, {"周排行", "week_ranking"}, {"新玩法", "something_new"}});
    // An empty object is still a successful answer, so opening this tab is not a failure.
    serveAchievements("week_ranking", Json::Value(Json::objectValue));
    GameAchievementScene* page = openAchievements(10001);
    // The latest call is the one this page made; it must carry both the account and the login
    // token.
    const auto tabsCall = callsOf("achievement", "get_achievement_tabs").back();
    EXPECT_EQ("10001", tabsCall.param("account_id"));
    EXPECT_EQ(webapi_test::kToken, tabsCall.param("logintoken"));
    const auto tabs = tabsOf(page);
    ASSERT_EQ(2u, tabs.size());
    EXPECT_EQ("rule", tabs[0]->getName());
    EXPECT_EQ("规则", tabs[0]->getTitleText());
    EXPECT_EQ("week_ranking", tabs[1]->getName());
    for (auto* tab : tabs) EXPECT_FALSE(tab->isFocused()) << "no personal tab: no focus";
    // Longer than the 0.8 s rest, so a tab opened without focus would show up here.
    pump.advance(1.0);
    EXPECT_TRUE(typesAsked().empty());
    // The four possible contents are all hidden until a tab opens.
    for (cocos2d::Node* content : std::initializer_list<cocos2d::Node*>{
             page->getPersonalList(), page->getWeekRankingList(), page->getTotalRankingList(), page->getRuleImage()}) {
        EXPECT_FALSE(content->isVisible());
    }

    // Focus moving over both tabs within 0.8 s opens only the last, 0.8 s
    // after it was reached.
    FocusManager::setFocus(tabs[0]);
    pump.advance(0.5);
    FocusManager::setFocus(tabs[1]);
    // 1.0 s after the first tab got the focus but only 0.5 s after the second did. A delay that
    // was not started anew by the move would have asked for a list by now.
    pump.advance(0.5);
    EXPECT_TRUE(typesAsked().empty());
    // Brings the second tab to 0.9 s of rest, just past the 0.8 s.
    pump.advance(0.4);
    EXPECT_TRUE(waitForCalls("achievement", "get_achievement_by_type", 1));
    EXPECT_EQ(std::vector<std::string>{"week_ranking"}, typesAsked());
    EXPECT_TRUE(page->getWeekRankingList()->isVisible());
    EXPECT_FALSE(page->getRuleImage()->isVisible());
    // The opened tab's title turns green, and the one the focus only passed over stays grey.
    EXPECT_EQ(cocos2d::Color3B(35, 175, 55), tabs[1]->getTitleColor());
    EXPECT_EQ(cocos2d::Color3B(153, 153, 153), tabs[0]->getTitleColor());
    const auto byType = callsOf("achievement", "get_achievement_by_type").back();
    EXPECT_EQ("10001", byType.param("account_id"));
}

// A list counts as asked for once its request has gone out, whatever the answer. The personal tab
// is refused and the week ranking answers with an empty object, so both outcomes are covered.
TEST_F(GameAchievementTest, EachListIsAskedForOnceEvenAfterAFailure) {
    serveTabs({{"个人", "personal_achievement"}, {"周排行", "week_ranking"}, {"总排行", "total_ranking"}});
    serveAchievements("week_ranking", Json::Value(Json::objectValue));
    // The personal tab fails (no content served).
    GameAchievementScene* page = openAchievements(10001);
    const auto tabs = tabsOf(page);
    ASSERT_EQ(3u, tabs.size());
    EXPECT_EQ(tabs[0], FocusManager::getFocusedWidget()) << "the personal tab takes the focus";
    // The personal tab already has the focus, so resting past 0.8 s opens it without a click.
    pump.advance(0.9);
    ASSERT_TRUE(waitForCalls("achievement", "get_achievement_by_type", 1));
    EXPECT_TRUE(pumpUntilNoWaiting());
    EXPECT_TRUE(pumpUntil([&] { return !toasts().empty(); })) << "the refusal is toasted";
    // The list is shown even though its request was refused.
    EXPECT_TRUE(page->getPersonalList()->isVisible());
    // Four clicks, going to and fro twice. Only the first click on the week ranking may add a
    // request, which leaves two in total.
    for (int i = 0; i < 2; ++i) {
        openTab(tabs[1]);
        openTab(tabs[0]);
    }
    EXPECT_EQ((std::vector<std::string>{"personal_achievement", "week_ranking"}), typesAsked());
    EXPECT_EQ(1u, page->getPersonalList()->getItems().size()) << "the failed list keeps only its first row";
}

// Every label is looked up by name on the page of each account, and its visibility must equal
// whether the page belongs to the logged-in user. The ranking headers are checked without opening
// their tabs, since they are built with the page.
TEST_F(GameAchievementTest, AnotherAccountsPageHidesTheScoresAndTheOwnRank) {
    serveTabs({{"个人", "personal_achievement"}});
    for (int account : {10001, 10002}) {
        GameAchievementScene* page = openAchievements(account);
        const bool own = account == MyUser::getAccountId();
        for (const char* name : {"totalScoreTitle", "totalScore", "weeklyScoreTitle", "weeklyScore"}) {
            EXPECT_EQ(own, countRow(page->getPersonalList())->getChildByName(name)->isVisible()) << account << name;
        }
        for (AchievementRankingListView* list : {page->getWeekRankingList(), page->getTotalRankingList()}) {
            for (const char* name : {"myScore", "myRanking", "myScoreNum", "myRankingNum"}) {
                EXPECT_EQ(own, header(list)->getChildByName(name)->isVisible()) << account << name;
            }
        }
        // The tip belongs to the week list alone and does not depend on whose page it is.
        EXPECT_TRUE(header(page->getWeekRankingList())->getChildByName("tip")->isVisible());
        EXPECT_FALSE(header(page->getTotalRankingList())->getChildByName("tip")->isVisible());
        // Takes the page off again, so the next account's page is opened from the same starting
        // point.
        director()->popScene();
        pump.frames(2);
    }
}

// Each of the four entries carries its own edge case: both VIP kinds and both titles, no nickname
// and SVIP alone, a level that is not a number, and no medal keys at all.
TEST_F(GameAchievementTest, RankingLinesShowRankVipMedalsAndBadgeAndAClickOpensTheProfile) {
    serveTabs({{"总排行", "total_ranking"}});
    Json::Value content;
    content["my_score"] = "2310";
    content["my_rank"] = "未上榜";
    // A reference into content, so the entries and the picture addresses set through it are part
    // of what is served further down.
    Json::Value& list = content["rank_list"];
    list.append(rankEntry("20001", "疾风", 1, 1, "7", {"12", "0", "0", "3", "0", "0"}));
    list.append(rankEntry("20002", "", 0, 2, "123", {"0", "0", "0", "0", "0", "0"}));
    list.append(rankEntry("20003", "小明", 1, 0, "abc", {"1", "1", "1", "1", "1", "1"}));
    list.append(rankEntry("20004", "第四", 0, 0, "1", {}));
    // The first entry gets both an animated and a still title, to show which one wins; the third
    // gets only the still one.
    list[0]["account_info"]["account_title_gif_image"] = servePicture("title.gif", 100, 30, 200, 0, 0);
    list[0]["account_info"]["account_title_image"] = servePicture("title.png", 100, 30, 0, 200, 0);
    list[2]["account_info"]["account_title_image"] = servePicture("still.png", 100, 30, 0, 0, 200);
    serveAchievements("total_ranking", content);
    GameAchievementScene* page = openAchievements(10001);
    openTab(tabsOf(page)[0]);
    ASSERT_EQ(1u, callsOf("achievement", "get_achievement_by_type").size());
    AchievementRankingListView* ranking = page->getTotalRankingList();
    // The header row and four lines.
    ASSERT_EQ(5u, ranking->getItems().size());
    auto* myScore = dynamic_cast<cocos2d::Label*>(header(ranking)->getChildByName("myScoreNum"));
    auto* myRank = dynamic_cast<cocos2d::Label*>(header(ranking)->getChildByName("myRankingNum"));
    EXPECT_EQ("2310", myScore->getString());
    EXPECT_EQ("未上榜", myRank->getString()) << "the server's text as it is";

    std::vector<AchievementRankingItem*> lines;
    // Starts at 1 to pass over the header, which is not an AchievementRankingItem and must not be
    // cast to one.
    for (ssize_t i = 1; i < ranking->getItems().size(); ++i) {
        lines.push_back(static_cast<AchievementRankingItem*>(ranking->getItem(i)));
    }
    // The first three places have a picture of their own and no number. From the fourth on the
    // picture is shared, so the number is written on it.
    const char* const rankPictures[] = {"1st_ranking.png", "2nd_ranking.png", "3rd_ranking.png", "other_ranking.png"};
    const char* const rankNumbers[] = {"", "", "", "4"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(rankPictures[i], lines[i]->getRankIcon()->getFileName()) << i;
        EXPECT_EQ(rankNumbers[i], lines[i]->getRankLabel()->getString()) << i;
    }
    // Medal counts from the max medal down: level6 first.
    auto cellsOf = [](AchievementRankingItem* line) {
        std::vector<std::pair<std::string, std::string>> cells;
        auto* row = static_cast<cocos2d::ui::ListView*>(line->getChildByName("countInfo"));
        for (cocos2d::ui::Widget* cell : row->getItems()) {
            auto* picture = dynamic_cast<cocos2d::ui::ImageView*>(cell->getChildByName("medal"));
            auto* count = dynamic_cast<cocos2d::Label*>(cell->getChildByName("count"));
            cells.emplace_back(picture ? picture->getFileName() : "", count ? count->getString() : "");
        }
        return cells;
    };
    // The counts were 12 for level1 and 3 for level4. Counts of 0 get no cell, and the order is
    // reversed, so platinum comes before copper.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"platinum_achievement.png", "3"},
                                                                {"copper_achievement.png", "12"}}),
              cellsOf(lines[0]));
    // Six counts of "0" leave the row empty.
    EXPECT_TRUE(cellsOf(lines[1]).empty());
    EXPECT_EQ(6u, cellsOf(lines[2]).size());
    // Level badges: 15 per digit and 40.
    auto badgeWidth = [](AchievementRankingItem* line) {
        return line->getChildByName("levelBadge")->getContentSize().width;
    };
    // "7" has one digit: 15 + 40 = 55. "123" has three: 3 * 15 + 40 = 85.
    EXPECT_FLOAT_EQ(55, badgeWidth(lines[0]));
    EXPECT_FLOAT_EQ(85, badgeWidth(lines[1]));
    // The level "abc" is not a number and is shown as 0.
    EXPECT_EQ("0", static_cast<cocos2d::ui::Button*>(lines[2]->getChildByName("levelBadge"))->getTitleText());
    // VIP and SVIP together count as SVIP; an SVIP line without a nickname
    // or faith holds only the SVIP mark.
    EXPECT_EQ("svip_headimage_background.png", lines[0]->getHeadFrame()->getFileName());
    EXPECT_EQ(cocos2d::Color4B(255, 239, 65, 255), lines[0]->getNickname()->getTextColor());
    auto* baseInfo = static_cast<cocos2d::ui::ListView*>(lines[1]->getChildByName("baseInfo"));
    // Exactly one item: the empty nickname and the faith level 0 add none, so the mark is at index
    // 0.
    ASSERT_EQ(1u, baseInfo->getItems().size());
    EXPECT_EQ("svip_icon.png", static_cast<cocos2d::ui::ImageView*>(baseInfo->getItem(0))->getFileName());
    // VIP without SVIP gets the VIP frame, and the last line, with neither, the general one.
    EXPECT_EQ("vip_headimage_background.png", lines[2]->getHeadFrame()->getFileName());
    EXPECT_EQ("user_general_headimage_background.png", lines[3]->getHeadFrame()->getFileName());
    // The animated title first, else the still one, else none.
    auto asked = [](AnyImageView* view) {
        return view->getRequestUrl().empty() ? view->getPendingUrl() : view->getRequestUrl();
    };
    EXPECT_NE(std::string::npos, asked(lines[0]->getTitleFrame()).find("title.gif")) << asked(lines[0]->getTitleFrame());
    EXPECT_NE(std::string::npos, asked(lines[2]->getTitleFrame()).find("still.png")) << asked(lines[2]->getTitleFrame());
    EXPECT_FALSE(lines[3]->getTitleFrame()->isVisible());
    // The total list titles its scores as totals; the lines show the sums.
    auto* plateTitle = dynamic_cast<cocos2d::Label*>(lines[0]->getChildByName("personalScore")->getChildByName("weekScoreTitle"));
    EXPECT_EQ(Utils::getString("game_achievement_total_score_in_ranking"), plateTitle->getString());
    // "9" and the id 20001, as rankEntry put them together.
    EXPECT_EQ("920001", lines[0]->getScoreLabel()->getString());

    // This is the line without a nickname: its click must lead to the profile as well. The scene
    // may take some frames to appear, hence the wait.
    click(lines[1]);
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<UserProfileScene*>(director()->getRunningVirtualScene()); }));
}

// Follows one answer through the whole personal list: tiles laid out in rows of five, medal slots
// in the first row, each tile's progress within its level, then the focus outline and the dialog
// of the first tile.
TEST_F(GameAchievementTest, APersonalListShowsTilesMedalsScoresAndEachTilesDialog) {
    serveTabs({{"个人", "personal_achievement"}});
    Json::Value content;
    // Lowest first, as the server sends them.
    const Json::Value levels[] = {level("copper", "Copper", 0, 0, 100),   level("silver", "Silver", 100, 1, 300),
                                  level("gold", "Gold", 300, 5, 600),     level("platinum", "Platinum", 600, 0, 1000),
                                  level("diamond", "Diamond", 1000, 2, 1500), level("max", "Max", 1500, 0, 2000)};
    for (const Json::Value& entry : levels) content["achievement_level"].append(entry);
    // The scores are numbers here, unlike the strings of the ranking, and are expected as text in
    // the labels.
    content["accumulate_score"] = 2310;
    content["week_accumulate_score"] = 120;
    content["achievements"].append(medal("Alpha", "gold", 330));
    // With Alpha, Sixth and Lost these make seven medals, which fill one row of five and start a
    // second one.
    for (int i = 0; i < 4; ++i) content["achievements"].append(medal("B" + std::to_string(i), "silver", 150));
    content["achievements"].append(medal("Sixth", "max", 1600));  // the last level, a next score above 0
    content["achievements"].append(medal("Lost", "unknown", 50));  // a level the list does not name
    // Alpha alone has a picture to download, the one its dialog is compared with at the end.
    content["achievements"][0]["back_image"] = servePicture("alpha.png", 64, 64, 250, 120, 0);
    serveAchievements("personal_achievement", content);
    GameAchievementScene* page = openAchievements(10001);
    // The personal tab has the focus from the start, so the rest opens it and no click is needed.
    pump.advance(0.9);
    ASSERT_TRUE(waitForCalls("achievement", "get_achievement_by_type", 1));
    EXPECT_TRUE(pumpUntilNoWaiting());
    PersonalAchievementListView* list = page->getPersonalList();
    const auto& tiles = list->getTiles();
    ASSERT_EQ(7u, tiles.size());
    ASSERT_EQ(3u, list->getItems().size()) << "the counts, a row of five and a row of two";
    // Tiles stand 260 apart from 23 on: 23 + 4 * 260 = 1063 for the fifth. The sixth starts again
    // at 23 in the next row.
    const float xs[] = {23, 283, 543, 803, 1063, 23, 283};
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Item 0 is the count row, so tiles 0 to 4 belong to item 1 and the others to item 2.
        EXPECT_EQ(list->getItem(i < 5 ? 1 : 2), tiles[i]->getParent()) << i;
        EXPECT_EQ(cocos2d::Vec2(xs[i], 33), tiles[i]->getPosition()) << i;
    }

    // Slots from the highest level, none for a count of 0.
    std::vector<std::tuple<float, std::string, std::string>> slots;
    for (cocos2d::Node* child : countRow(list)->getChildren()) {
        // The row also holds the score labels, so the slots are picked out by name.
        if (child->getName() != "medalSlot") continue;
        auto* picture = webapi_test::childrenOf<cocos2d::ui::ImageView>(child).front();
        slots.emplace_back(child->getPositionX(), picture->getFileName(),
                           static_cast<cocos2d::Label*>(child->getChildByName("count"))->getString());
    }
    // Slots are 139 apart. Max, platinum and copper have a count of 0 and leave no gap: diamond is
    // at 0, gold at 139 and silver at 278.
    EXPECT_EQ((std::vector<std::tuple<float, std::string, std::string>>{{0, "diamond_achievement.png", "2"},
                                                                       {139, "gold_achievement.png", "5"},
                                                                       {278, "silver_achievement.png", "1"}}),
              slots);
    EXPECT_EQ("2310", static_cast<cocos2d::Label*>(countRow(list)->getChildByName("totalScore"))->getString());
    EXPECT_EQ("120", static_cast<cocos2d::Label*>(countRow(list)->getChildByName("weeklyScore"))->getString());

    // What each tile measures against.
    EXPECT_EQ("Gold", tiles[0]->getLevelTitle());
    // Alpha has 330 points and Gold starts at 300, which makes 30. Gold runs to 600, so the span
    // is 300.
    EXPECT_EQ(30, tiles[0]->getCurrent());
    EXPECT_EQ(300, tiles[0]->getSpan());
    EXPECT_EQ("Platinum", tiles[0]->getNextLevelTitle());
    EXPECT_EQ("Max", tiles[5]->getLevelTitle());
    // The next title is looked up among the levels, so it is empty here despite the next_score of
    // 2000.
    EXPECT_EQ("", tiles[5]->getNextLevelTitle()) << "nothing follows the last level";
    EXPECT_EQ("", tiles[6]->getLevelTitle());
    EXPECT_EQ(-1, tiles[6]->getSpan()) << "an unknown level has no bar";

    // The focused tile is outlined; a click opens its dialog with the
    // picture as it stands.
    FocusManager::setFocus(tiles[0]);
    // The outline is made of child nodes; the top line stands for it here. It must also go away
    // once the focus moves to another tile.
    EXPECT_TRUE(tiles[0]->getChildByName("topLine")->isVisible());
    FocusManager::setFocus(tiles[1]);
    EXPECT_FALSE(tiles[0]->getChildByName("topLine")->isVisible());
    // The dialog copies the picture as it stands: the tile's own is waited
    // for first, so both show the downloaded one.
    ASSERT_TRUE(pumpUntil([&] {
        return tiles[0]->getBackPicture()->getFileName().find("ImageCache") != std::string::npos;
    }));
    click(tiles[0]);
    BigDialog* dialog = nullptr;
    // The condition stores the dialog it finds, so the pointer is set whenever this passes.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shown<BigDialog>()) != nullptr; }));
    auto* title = dynamic_cast<cocos2d::ui::Text*>(dialog->getContentLayout()->getChildByTag(DialogPanel::kTagTitle));
    ASSERT_NE(nullptr, title);
    // The name and the level title are joined with nothing between them.
    EXPECT_EQ("AlphaGold", title->getString());
    EXPECT_EQ(tiles[0]->getBackPicture()->getFileName(),
              descendantsOf<cocos2d::ui::ImageView>(dialog->getContentLayout()->getChildByName("pictures")).front()->getFileName());
}

// Sets the experience directly on tiles made here and reads each dialog, so the limits can be
// tried without an answer from the server.
TEST_F(GameAchievementTest, TheExperienceBarAndCaptionFollowCurrentAndSpan) {
    // No tabs are needed: the page only serves as a running parent for the tiles.
    serveTabs({});
    openAchievements(10001);
    struct Case {
        // span is the width of the level. Above 0 there is a next level, 0 stands for the top
        // level, and a negative span means there is no bar.
        int current, span;
        float percent;
        bool barShown;
        const char* points;
        bool nextCaption;
    };
    // 30 of 120 is 25 percent. 200 of 120 is held at 100 and -10 at 0, while the text keeps the
    // real numbers. A span of 0 gives a full bar, not a division by zero, and the caption for the
    // top level. The last case hides the bar, so its points are null and are not read.
    const Case cases[] = {
        {30, 120, 25, true, "30/120", true},   {200, 120, 100, true, "200/120", true},
        {-10, 120, 0, true, "-10/120", true},  {0, 0, 100, true, "0/0", false},
        {5, 0, 100, true, "5/0", false},       {5, -40, 0, false, nullptr, false},
    };
    for (const Case& c : cases) {
        PersonalAchievementItem* tile = PersonalAchievementItem::create();
        tile->setAchievementName("Alpha");
        tile->setLevelTitle("Gold");
        tile->setExperience(c.current, c.span, "Platinum");
        // Gives the tile an owner; without one, a node from create() would be released while the
        // frames run.
        runningPage()->addChild(tile);
        BigDialog* dialog = tile->showDetailDialog();
        ASSERT_NE(nullptr, dialog);
        cocos2d::Node* content = dialog->getContentLayout();
        cocos2d::Node* experience = content->getChildByName("experience");
        auto* bar = static_cast<cocos2d::ui::LoadingBar*>(experience->getChildByName("bar"));
        EXPECT_EQ(c.barShown, experience->isVisible()) << c.current << "/" << c.span;
        // Percent and points are only compared while the bar is shown, since the case without one
        // has no text to compare with.
        if (c.barShown) {
            EXPECT_FLOAT_EQ(c.percent, bar->getPercent()) << c.current << "/" << c.span;
            EXPECT_EQ(c.points, static_cast<cocos2d::ui::Text*>(experience->getChildByName("points"))->getString());
        }
        const std::string caption = static_cast<cocos2d::Label*>(content->getChildByName("caption"))->getString();
        EXPECT_EQ(c.nextCaption ? Utils::formatLocalized("game_achievement_next_level", std::string("Platinum"))
                                : Utils::formatLocalized("game_achievement_top_level", std::string("Gold")),
                  caption)
            << c.current << "/" << c.span;
        // The dialog is closed and given a few frames to go before its tile is removed and the
        // next case opens another one.
        dialog->dismiss();
        pump.frames(3);
        tile->removeFromParent();
    }
}

// The touch that clicks a tab also gives it the focus, whose rest would
// click it again: a picture slower than the rest was asked for twice.
TEST_F(GameAchievementTest, AClickedTabIsNotOpenedAgainWhenTheFocusTheClickGaveItRests) {
    serveTabs({{"规则", "rule"}});
    Json::Value rule;
    // An address for which no picture is set up, so the picture is still not in when the focus
    // delay runs out.
    rule["image"] = pageUrl("/pictures/never-served.png");
    rule["type"] = 15;
    serveAchievements("rule", rule);
    GameAchievementScene* page = openAchievements(10001);
    openTab(tabsOf(page)[0]);
    // Twice the delay, so the rest of the focus that came with the click has certainly run out.
    pump.advance(2 * GameAchievementScene::kOpenDelay);
    EXPECT_TRUE(pumpUntilNoWaiting());
    // One request, from the click; the rest must not add a second one.
    EXPECT_EQ(typesAsked(), std::vector<std::string>{"rule"});
}

// The rule tab shows a picture instead of a list. The case checks the frame's size and when it is
// visible, that a loaded picture is not asked for again, and that a click hands type and param to
// the registered page.
TEST_F(GameAchievementTest, TheRulePictureIsFramedWhileFocusedAndAClickRunsItsAction) {
    serveTabs({{"规则", "rule"}});
    // The registry outlives the case: its page records into a list it shares.
    auto openedPages = std::make_shared<std::vector<std::string>>();
    const auto& opened = *openedPages;
    // The lambda holds its own share of the list, so the list stays valid for as long as the
    // registry keeps the lambda. The number has to match the rule's type below.
    registerPage(15, [openedPages](const PageParams& params) -> cocos2d::ZervaVirtualScene* {
        openedPages->push_back(params.json);
        return cocos2d::ZervaVirtualScene::create();
    });
    Json::Value rule;
    rule["image"] = servePicture("rule.png", 600, 400, 20, 60, 120);
    rule["type"] = 15;
    // A string with JSON in it, not a nested object: it must reach the page unchanged.
    rule["param"] = "{\"sub_id\":7}";
    serveAchievements("rule", rule);
    GameAchievementScene* page = openAchievements(10001);
    openTab(tabsOf(page)[0]);
    ASSERT_TRUE(page->getRuleImage()->isVisible());
    HollowOutFrame* frame = page->getRuleFrame();
    ASSERT_NE(nullptr, frame);
    // Both conditions are needed: the frame has taken the size of the 600 x 400 picture, and the
    // default picture has been replaced.
    ASSERT_TRUE(pumpUntil([&] {
        return frame->getContentSize().width == 600 && page->getRuleImage()->getFileName().find("default") == std::string::npos;
    }));
    EXPECT_EQ(cocos2d::Size(600, 400), frame->getContentSize());
    // Half of 600 x 400, which puts the frame round the middle of the picture.
    EXPECT_EQ(cocos2d::Vec2(300, 200), frame->getPosition());
    EXPECT_FALSE(frame->isVisible());
    FocusManager::setFocus(page->getRuleImage());
    EXPECT_TRUE(frame->isVisible());
    // Losing the focus hides the frame again.
    FocusManager::setFocus(tabsOf(page)[0]);
    EXPECT_FALSE(frame->isVisible());
    // The picture is in: another click of the tab asks for nothing.
    openTab(tabsOf(page)[0]);
    EXPECT_EQ(1u, callsOf("achievement", "get_achievement_by_type").size());

    // Type 15 leads to the page registered above, which records the params it was opened with.
    click(page->getRuleImage());
    ASSERT_TRUE(pumpUntil([&] { return !opened.empty(); }));
    EXPECT_EQ("{\"sub_id\":7}", opened.front());
}

}  // namespace
}  // namespace help_test
