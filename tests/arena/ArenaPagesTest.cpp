// The hall's three pages on their own over the running page, as the halls
// make them: the user's record with its identity block and figures, the
// ranking page by page, and the battle videos with their more-videos entry,
// keys and scrolling; and the arena list's row of cards.
#include "ArenaTestSupport.h"

#include <functional>

#include "2d/CCLabelAtlas.h"
#include "arena/ArenaHistoryScene.h"
#include "arena/ArenaListItemLayout.h"
#include "arena/ArenaListScene.h"
#include "arena/ArenaRankItem.h"
#include "core/LanguageManager.h"
#include "arena/ArenaUserInfo.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "arena/GameAreanVideoListItemLayout.h"
#include "arena/GameArenaScene.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "profile/UserProfileScene.h"
#include "ui/ProcessWidget.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/LoopDisplayLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"

namespace arena_test {
namespace {

using webapi_test::touchCentre;

// Carries only the two ids the pages send with their requests; they turn up there as game_id 12
// and fight_game_id 3.
ptc::game_entity arenaGame() {
    ptc::game_entity game;
    game.set_game_id(kGameId);
    game.set_fight_game_id(kFightGameId);
    return game;
}

std::string frameOf(cocos2d::ui::ImageView* image) { return image->getFileName(); }

class ArenaPagesTest : public ArenaFixture {
protected:
    // MyUser and FaithIconTable are static and outlive a test, so membership and badge are put
    // back here. Account id, avatar, title image and membership levels are not covered: a test
    // that sets those resets them itself at its end.
    void TearDown() override {
        MyUser::setVip(false);
        MyUser::setSvip(false);
        MyUser::setFaithLevel(0);
        MyUser::setFaithIcon("");
        FaithIconTable::clear();
        ArenaFixture::TearDown();
    }
    cocos2d::Node* stage() { return cocos2d::Director::getInstance()->getRunningVirtualScene(); }

    // The ranking page with the hall's tab buttons as neighbours.
    AreanRankLayout* rankPage() {
        // Each call makes new tabs and overwrites the members. The former tabs stay on the stage
        // unless the caller removes them first, which matters to tests that build several pages.
        for (auto** tab : {&myInfoTab, &rankTab, &videoTab}) {
            *tab = cocos2d::ui::Button::create();
            stage()->addChild(*tab);
        }
        // The page gets its own tab first and its two neighbours last: rows link up to rankTab,
        // left to myInfoTab and right to videoTab.
        auto* page = AreanRankLayout::create(rankTab, arenaGame(), nullptr, myInfoTab, videoTab);
        stage()->addChild(page);
        return page;
    }
    // Lists the rows in display order, so index 0 is first place. The cast skips list items that
    // are not ranking rows, while the placeholders shown before the first answer are rows too and
    // are counted.
    std::vector<ArenaRankItem*> rowsOf(AreanRankLayout* page) {
        std::vector<ArenaRankItem*> rows;
        for (cocos2d::ui::Widget* item : page->getList()->getItems()) {
            if (auto* row = dynamic_cast<ArenaRankItem*>(item)) rows.push_back(row);
        }
        return rows;
    }
    // Waits until the ranking's answers number `count` (a failed one too).
    bool rankAnswered(AreanRankLayout* page, size_t count) {
        // The server has logged the call before the page has dealt with the answer, so both waits
        // are needed. `count` is the total since the test began, not the number of new calls.
        return waitForCalls("fight_game_rank", count) && pumpUntil([page] { return !page->isLoading(); });
    }

    cocos2d::ui::Button* myInfoTab = nullptr;
    cocos2d::ui::Button* rankTab = nullptr;
    cocos2d::ui::Button* videoTab = nullptr;
};

// ----- my record -----------------------------------------------------------

TEST_F(ArenaPagesTest, TheIdentityBlockFollowsTheMembershipAndTheFaithBadge) {
    // SVIP counts only together with VIP, so the last row looks like a plain user. A shown mark
    // moves the name from 173 to 215 and turns it yellow.
    const struct {
        bool vip, svip;
        const char* frame;
        bool markShown;
        float nameX;
        cocos2d::Color3B colour;
    } cases[] = {
        {false, false, "user_general_headimage_background.png", false, 173, cocos2d::Color3B::WHITE},
        {true, true, "svip_headimage_background.png", true, 215, cocos2d::Color3B(255, 252, 66)},
        {true, false, "vip_headimage_background.png", true, 215, cocos2d::Color3B(255, 252, 66)},
        {false, true, "user_general_headimage_background.png", false, 173, cocos2d::Color3B::WHITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        // The page is not put on the stage: everything checked here is already laid out when
        // create returns.
        auto* page = ArenaUserSelftInfoLayout::create(nullptr);
        EXPECT_EQ(c.frame, frameOf(page->getHeadFrame()));
        EXPECT_EQ(c.markShown, page->getVipIcon()->isVisible());
        EXPECT_FLOAT_EQ(c.nameX, page->getNickname()->getPositionX());
        EXPECT_EQ(c.colour, cocos2d::Color3B(page->getNickname()->getTextColor()));
        EXPECT_FALSE(page->getFaithIcon()->isVisible()) << "faith level 0: no badge";
    }

    // A faith icon the table knows is laid out before its picture comes.
    MyUser::setVip(false);
    // SVIP is still set from the last case, but without VIP it shows no mark, so the badge takes
    // the place at 173 where the name would start.
    MyUser::setFaithLevel(7);
    MyUser::setFaithIcon("https://faith.zerva.test/7.png");
    ptc::faith_icon_entity entry;
    entry.set_faith_icon("https://faith.zerva.test/7.png");
    entry.set_width(40);
    entry.set_height(30);
    // Stored before the page is made, so that the 40 by 30 size is known at layout time without
    // the picture.
    FaithIconTable::store({entry});
    auto* page = ArenaUserSelftInfoLayout::create(nullptr);
    EXPECT_TRUE(page->getFaithIcon()->isVisible());
    EXPECT_FLOAT_EQ(173, page->getFaithIcon()->getPositionX());
    EXPECT_FLOAT_EQ(40, page->getFaithIcon()->getContentSize().width);
    EXPECT_TRUE(page->getFaithLevelLabel()->isVisible());
    EXPECT_EQ("7", page->getFaithLevelLabel()->getString());
    // Half the badge's width of 40, so the level stands in its middle.
    EXPECT_FLOAT_EQ(20, page->getFaithLevelLabel()->getPositionX());
    // The name moves right by the badge's 40 plus a gap of 8, from 173 to 221.
    EXPECT_FLOAT_EQ(173 + 48, page->getNickname()->getPositionX());
}

TEST_F(ArenaPagesTest, TheFiguresShowCountsFromZeroKeepTheLastRankAndTheHistoryOpensTheLatestArena) {
    auto* page = ArenaUserSelftInfoLayout::create(nullptr);
    stage()->addChild(page);
    for (int tag = 0; tag < ArenaUserSelftInfoLayout::kCardCount; ++tag) {
        EXPECT_EQ("-", page->getCard(tag)->valueLabel->getString());
    }
    // The history needs the ids that come with the first setArenaInfo; until then a press must
    // leave the same scene running.
    auto* before = cocos2d::Director::getInstance()->getRunningVirtualScene();
    touchCentre(pump, page->getHistoryButton());
    pump.frames(2);
    EXPECT_EQ(before, cocos2d::Director::getInstance()->getRunningVirtualScene()) << "inert before the first fill";

    // The rows build on each other and their order matters. A negative score shows "-", while 0 is
    // a real score. An empty rank keeps the one shown last: the second row still shows the first's
    // "12", the fourth the third's "3".
    const struct {
        int score;
        const char* rank;
        const char* shownScore;
        const char* shownRank;
    } fills[] = {{0, "12", "0", "12"}, {-1, "", "-", "12"}, {-7, "3", "-", "3"}, {55, "", "55", "3"}};
    // Each fill gets an id of its own, 31 to 34, so that the history opened at the end tells which
    // fill it used.
    int fightGameId = 30;
    for (const auto& f : fills) {
        SCOPED_TRACE(f.score);
        ptc::fight_myrecord_entity record;
        record.set_score(f.score);
        record.set_rank_str(f.rank);
        ptc::game_entity game;
        game.set_game_id(kGameId);
        game.set_fight_game_id(++fightGameId);
        page->setArenaInfo(record, game);
        EXPECT_EQ(f.shownScore, page->getCard(0)->valueLabel->getString());
        EXPECT_EQ(f.shownRank, page->getCard(1)->valueLabel->getString());
        EXPECT_EQ("-", page->getCard(2)->valueLabel->getString()) << "absent counts read -1";
    }
    touchCentre(pump, page->getHistoryButton());
    pump.frames(2);
    auto* history = dynamic_cast<ArenaHistoryScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(nullptr, history);
    // The last fill's id, 34; one remembered from an earlier fill would differ.
    EXPECT_EQ(fightGameId, history->getFightGameId());
    EXPECT_EQ(kGameId, history->getGameId());
}

TEST_F(ArenaPagesTest, TheHistoryButtonsPlateStandsClearOfTheCardsAboveIt) {
    auto* page = ArenaUserSelftInfoLayout::create(nullptr);
    const cocos2d::Rect button = page->getHistoryButton()->getBoundingBox();
    EXPECT_GE(button.getMinY(), 0);
    for (int tag = 0; tag < ArenaUserSelftInfoLayout::kCardCount; ++tag) {
        SCOPED_TRACE(tag);
        // Strictly greater: a card whose lower edge just touched the top of the button would fail.
        EXPECT_GT(page->getCard(tag)->getBoundingBox().getMinY(), button.getMaxY());
    }
}

// ----- ranking -------------------------------------------------------------

TEST_F(ArenaPagesTest, AShortFirstPageFillsThePlaceholdersWithMedalsThenDigitsAndEndsPaging) {
    // Seven players against the 20 rows asked for: a page that is not full is taken as the last.
    serveRanking(7);
    AreanRankLayout* page = rankPage();
    EXPECT_EQ(10u, rowsOf(page).size()) << "placeholders until the first page";
    page->requestPage(1);
    EXPECT_TRUE(page->getLoadingIndicator()->isVisible());
    ASSERT_TRUE(rankAnswered(page, 1));
    const auto rows = rowsOf(page);
    // The answer reuses the ten placeholders and drops the three left over.
    ASSERT_EQ(7u, rows.size());
    // Index i stands for place i + 1. Places 1 to 3 show a medal picture, as in
    // gamedetail_rank_1.png for i = 0; from i = 3 on the digits show, starting with "4".
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i < 3, rows[i]->getPlacePicture()->isVisible());
        EXPECT_EQ(i >= 3, rows[i]->getPlaceDigits()->isVisible());
        if (i < 3) {
            EXPECT_EQ("gamedetail_rank_" + std::to_string(i + 1) + ".png", frameOf(rows[i]->getPlacePicture()));
        } else {
            EXPECT_EQ(std::to_string(i + 1), rows[i]->getPlaceDigits()->getString());
        }
        EXPECT_EQ(myInfoTab, rows[i]->getLeftFocusWidget());
        EXPECT_EQ(videoTab, rows[i]->getRightFocusWidget());
    }
    // Only the first row leads up to the tab; the row below it has no such link set.
    EXPECT_EQ(rankTab, rows[0]->getUpFocusWidget());
    EXPECT_EQ(nullptr, rows[1]->getUpFocusWidget());
    // Nothing in the test sets the focus: the first page's answer moves it to the first row.
    EXPECT_EQ(rows[0], FocusManager::getFocusedWidget());
    EXPECT_FALSE(page->getEmptyTip()->isVisible());
    EXPECT_FALSE(page->hasMorePages());
    const auto asked = callsOf("fight_game_rank").back();
    EXPECT_EQ("1", asked.param("page"));
    EXPECT_EQ("20", asked.param("rows"));
    EXPECT_EQ("3", asked.param("fight_game_id"));
    // A short page ends paging: the hall's next call sends nothing.
    page->requestPage(1);
    pump.frames(5);
    EXPECT_EQ(1u, callsOf("fight_game_rank").size());

    // The row opens its player's profile.
    touchCentre(pump, rows[2]);
    pump.frames(2);
    auto* profile = dynamic_cast<UserProfileScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(nullptr, profile);
}

TEST_F(ArenaPagesTest, AnEmptyOrFailedFirstPage) {
    {
        SCOPED_TRACE("no player");
        serveRanking(0);
        AreanRankLayout* page = rankPage();
        page->requestPage(1);
        ASSERT_TRUE(rankAnswered(page, 1));
        EXPECT_TRUE(rowsOf(page).empty());
        EXPECT_TRUE(page->getEmptyPicture()->isVisible());
        EXPECT_TRUE(page->getEmptyTip()->isVisible());
        // Taken away so that the second block's page is alone on the stage.
        page->removeFromParent();
    }
    {
        SCOPED_TRACE("dropped");
        serveRanking(30, 1);
        // Clears what the first block left on screen, so the toast check below speaks only for the
        // dropped answer.
        clearScreen();
        AreanRankLayout* page = rankPage();
        page->requestPage(1);
        // Two, because the first block's call is in the same log.
        ASSERT_TRUE(rankAnswered(page, 2));
        EXPECT_EQ(10u, rowsOf(page).size()) << "the placeholders stay";
        EXPECT_FALSE(page->getEmptyTip()->isVisible());
        EXPECT_TRUE(toasts().empty()) << "a transport failure is silent";
        // A failed first page ends the asking as a short one does: another request from the hall
        // sends nothing, and the count stays at 2.
        page->requestPage(1);
        pump.frames(5);
        EXPECT_EQ(2u, callsOf("fight_game_rank").size()) << "no retry";
    }
}

TEST_F(ArenaPagesTest, APageLeftBeforeItsAnswerCancelsTheRequest) {
    serveRanking(7);
    {
        // The delay is shared with the server, which answers on its own thread, hence the lock.
        // The inner scope frees it before the page sends its request.
        std::lock_guard<std::mutex> lock(serverMutex);
        // Long enough for the page to be removed while its request is still open.
        rankDelayMs = 400;
    }
    AreanRankLayout* page = rankPage();
    page->requestPage(1);
    ASSERT_TRUE(waitForCalls("fight_game_rank", 1));
    EXPECT_TRUE(page->isLoading());
    page->removeFromParent();  // the last reference: the page goes now
    // The answer that still comes finds no page to call back.
    EXPECT_TRUE(pumpUntilAnswered());
}

TEST_F(ArenaPagesTest, FortyPlayersLoadOverThreePagesAndTheSecondPageJumpsToRowTwentyOne) {
    // Forty players make two full pages of 20. A full page never says that it is the last, so a
    // third, empty answer is needed to end the paging.
    serveRanking(40);
    AreanRankLayout* page = rankPage();
    page->requestPage(1);
    ASSERT_TRUE(rankAnswered(page, 1));
    ASSERT_EQ(20u, rowsOf(page).size());
    EXPECT_TRUE(page->hasMorePages());
    // The hall reloads: page 2 is asked for once, the ranking does not
    // start over.
    page->requestPage(1);
    page->requestPage(1);
    ASSERT_TRUE(waitForCalls("fight_game_rank", 2));
    ASSERT_TRUE(pumpUntil([&] { return rowsOf(page).size() == 40u; }));
    pump.frames(2);
    EXPECT_EQ("2", callsOf("fight_game_rank")[1].param("page"));
    const auto rows = rowsOf(page);
    // Row 21, the first of the new page, also leads up to the tab, so the tab can be reached
    // without walking back through the first 20 rows.
    EXPECT_EQ(rankTab, rows[20]->getUpFocusWidget());
    EXPECT_EQ(nullptr, rows[21]->getUpFocusWidget());
    EXPECT_EQ("21", rows[20]->getPlaceDigits()->getString());
    // Row 21 stands at the view's bottom.
    ZervaListView* list = page->getList();
    // The row's y inside the container plus the container's own offset is its place in the view; 0
    // is the bottom edge, allowing one unit for rounding.
    EXPECT_NEAR(0, rows[20]->getPositionY() + list->getInnerContainerPosition().y, 1);
    // The served accounts count up from 5000, so index 2 is 5002. Adding page 2 must not write
    // over the rows already there.
    EXPECT_EQ(5002, rows[2]->getRecord().account_id()) << "the rows of page 1 keep their players";

    // Scrolling to the end asks for page 3, which is empty: paging ends.
    pump.advance(2);
    list->jumpToBottom();
    ASSERT_TRUE(waitForCalls("fight_game_rank", 3));
    ASSERT_TRUE(pumpUntil([page] { return !page->hasMorePages(); }));
    pump.advance(2);
    // A second trip to the end must leave the count at 3, now that the empty page has ended the
    // paging.
    list->jumpToBottom();
    pump.advance(2);
    EXPECT_EQ(3u, callsOf("fight_game_rank").size());
    EXPECT_EQ(40u, rowsOf(page).size());
    // The empty tip belongs to an empty first page; an empty later one only ends the paging.
    EXPECT_FALSE(page->getEmptyTip()->isVisible());
}

// After a match the hall reads its ranking again from the first page, over
// the rows it shows: they take the new players in place, the rows past the
// new ranking go, and the focus stays on its row (or on the last row left
// when its own went); paging starts over.
TEST_F(ArenaPagesTest, AReloadReadsTheFirstPageAgainOverTheRowsShownAndKeepsTheFocus) {
    // With 25 players the reload fills 20 rows and row 3 is still there. With 7 players row 30 is
    // gone, so the focus goes to index 6, the last of the seven.
    const struct {
        const char* name;
        int focused;  // the row holding the focus before the reload
        int total;    // players after the match
        int focusedAfter;
    } cases[] = {
        {"a row kept keeps the focus", 3, 25, 3},
        {"a row gone hands it to the last row left", 30, 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveRanking(40);
        AreanRankLayout* page = rankPage();
        page->requestPage(1);
        ASSERT_TRUE(rankAnswered(page, 1));
        // Both pages are loaded first, so that the reload has 40 rows to shrink from and the
        // paging a position to go back from.
        page->requestPage(2);
        ASSERT_TRUE(rankAnswered(page, 2));
        ASSERT_EQ(40u, rowsOf(page).size());
        FocusManager::setFocus(rowsOf(page)[c.focused]);
        // The call log runs on through both cases, so the counts below are relative to this one.
        const size_t asked = callsOf("fight_game_rank").size();

        // Changed between loading and reloading, as a match would change the ranking under a hall
        // that is already open.
        serveRanking(c.total);
        page->reload();
        ASSERT_TRUE(rankAnswered(page, asked + 1));
        EXPECT_EQ("1", callsOf("fight_game_rank").back().param("page"));
        const auto rows = rowsOf(page);
        // A reload brings one page, so no more than 20 rows may be left, however many were shown.
        ASSERT_EQ(static_cast<size_t>(std::min(c.total, 20)), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(5000 + static_cast<int>(i), rows[i]->getRecord().account_id()) << "row " << i;
        }
        EXPECT_EQ(rows[c.focusedAfter], FocusManager::getFocusedWidget());
        EXPECT_EQ(c.total > 20, page->hasMorePages());
        if (c.total > 20) {
            // This must ask for page 2 again, not page 3, which shows that the paging was reset.
            // With 25 players it adds the remaining 5 to the 20 rows.
            page->requestPage(1);
            ASSERT_TRUE(rankAnswered(page, asked + 2));
            EXPECT_EQ("2", callsOf("fight_game_rank").back().param("page"));
            EXPECT_EQ(static_cast<size_t>(c.total), rowsOf(page).size());
        }
        page->removeFromParent();
        // rankPage is about to overwrite these pointers, so the old tabs have to leave the stage
        // while they can still be reached.
        for (auto* tab : {myInfoTab, rankTab, videoTab}) tab->removeFromParent();
    }
}

// The player's own row wears his face and title as he has them now: changed
// while the ranking shows, or while another page covers it; the others keep
// the ranking's.
TEST_F(ArenaPagesTest, ThePlayersOwnRowWearsTheFaceAndTitleHeChangedSince) {
    constexpr int kOwnPlace = 2;  // account 5002
    // The row is recognised as the player's own by its account id. Served accounts start at 5000,
    // which puts 5002 at index 2.
    MyUser::setAccountId(5000 + kOwnPlace);
    serveRanking(7);
    AreanRankLayout* page = rankPage();
    page->requestPage(1);
    ASSERT_TRUE(rankAnswered(page, 1));
    const auto rows = rowsOf(page);
    // A picture still on its way is known by its pending address and one already taken up by its
    // request address, so the check does not depend on a finished download.
    auto pictureOf = [](AnyImageView* view) {
        return view->getPendingUrl().empty() ? view->getRequestUrl() : view->getPendingUrl();
    };
    // rfind from position 0 tests for a prefix, so an address with something appended to it still
    // counts. The title frame must be visible too, as an address alone would not show that the
    // title is worn.
    auto wears = [&](ArenaRankItem* row, const std::string& face, const std::string& title) {
        return pictureOf(row->getAvatar()).rfind(face, 0) == 0 && row->getTitleFrame()->isVisible() &&
               pictureOf(row->getTitleFrame()).rfind(title, 0) == 0;
    };
    // The second change follows on the same rows, so it has to replace the first one's pictures,
    // not merely fill empty ones. It also swaps a PNG title for a GIF.
    const struct {
        const char* name;
        bool covered;
        std::string face;
        std::string title;
    } changes[] = {
        {"on screen", false, "https://faces.zerva.test/new.png", "https://titles.zerva.test/crown.png"},
        {"while covered", true, "https://faces.zerva.test/newer.png", "https://titles.zerva.test/wings.gif"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.covered) cocos2d::Director::getInstance()->pushScene(cocos2d::ZervaVirtualScene::create());
        pump.frames(2);
        // Face and title change inside one update, and the row must pick up both from it.
        MyUser::beginUpdate();
        MyUser::setAvatar(c.face);
        MyUser::setAccountTitleImage(c.title);
        MyUser::endUpdate();
        pump.frames(2);
        // The covered case is checked only after coming back: a change made while the ranking was
        // hidden must show on return.
        if (c.covered) {
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
        EXPECT_TRUE(wears(rows[kOwnPlace], c.face, c.title));
        EXPECT_FALSE(rows[kOwnPlace + 1]->getTitleFrame()->isVisible()) << "another player's row keeps his";
    }
    // The fixture's TearDown does not touch these three, so they are reset here to keep them out
    // of later tests.
    MyUser::setAvatar("");
    MyUser::setAccountTitleImage("");
    MyUser::setAccountId(-1);
}

// The player's own row wears the membership he holds now, as the hall's
// record does, whatever the ranking's copy says: an SVIP bought since shows
// the SVIP mark at once; the others keep the ranking's (all plain here).
TEST_F(ArenaPagesTest, ThePlayersOwnRowWearsTheMembershipHeHoldsNow) {
    constexpr int kOwnPlace = 2;  // account 5002
    MyUser::setAccountId(5000 + kOwnPlace);
    // Set before the ranking is served, so that the player's membership and the ranking's plain
    // copy differ from the start.
    MyUser::setVip(true);
    MyUser::setVipLevel(1);
    serveRanking(7);
    AreanRankLayout* page = rankPage();
    page->requestPage(1);
    ASSERT_TRUE(rankAnswered(page, 1));
    const auto rows = rowsOf(page);
    // The row after the player's own is read too, so the list must reach at least that far.
    ASSERT_GT(rows.size(), static_cast<size_t>(kOwnPlace + 1));
    // The holdings are applied in turn to the same rows without a new request: VIP, then SVIP on
    // top, then neither. The last step shows that mark, frame and name position are also taken
    // back.
    const struct {
        bool vip, svip;
        const char* mark;  // none: hidden
        const char* frame;
    } holdings[] = {
        {true, false, "vip_icon.png", "vip_headimage_background.png"},
        {true, true, "svip_icon.png", "svip_headimage_background.png"},
        {false, false, nullptr, "user_general_headimage_background.png"},
    };
    for (const auto& held : holdings) {
        SCOPED_TRACE(held.frame);
        MyUser::beginUpdate();
        MyUser::setVip(held.vip);
        MyUser::setSvip(held.svip);
        // The level goes with the flag, so that both say the same about the SVIP held.
        MyUser::setSvipLevel(held.svip ? 1 : 0);
        MyUser::endUpdate();
        pump.frames(2);
        ArenaRankItem* own = rows[kOwnPlace];
        EXPECT_EQ(held.frame, frameOf(own->getHeadFrame()));
        EXPECT_EQ(held.mark != nullptr, own->getVipIcon()->isVisible());
        if (held.mark) {
            EXPECT_EQ(held.mark, frameOf(own->getVipIcon()));
            // The name starts 8 beyond the mark's right edge, the mark itself starting at 166. It
            // follows the picture's real width, so the two marks may differ in size.
            EXPECT_FLOAT_EQ(own->getNickname()->getPositionX(), 166 + own->getVipIcon()->getContentSize().width + 8);
            EXPECT_EQ(cocos2d::Color3B(255, 252, 66), cocos2d::Color3B(own->getNickname()->getTextColor()));
        } else {
            // With the mark gone the name returns to 166, where the mark stood.
            EXPECT_FLOAT_EQ(own->getNickname()->getPositionX(), 166);
        }
        EXPECT_FALSE(rows[kOwnPlace + 1]->getVipIcon()->isVisible()) << "another player's row keeps the ranking's";
        EXPECT_EQ("user_general_headimage_background.png", frameOf(rows[kOwnPlace + 1]->getHeadFrame()));
    }
    // TearDown clears the membership flags but not the levels or the account id.
    MyUser::setVipLevel(0);
    MyUser::setSvipLevel(0);
    MyUser::setAccountId(-1);
}

// Score patterns that want a text show their keys instead of reading a
// number as an address.
TEST_F(ArenaPagesTest, ScorePatternsOfAnotherKindShowTheirKeys) {
    // Both patterns take text where the row has numbers to give, so neither may be filled in.
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
        R"(<resources><string name="arena_rank_total">积分：%s</string>)"
        R"(<string name="arena_rank_ninja_ghost_total_lab">忍魂：%s%s</string></resources>)"));
    ArenaRankItem* row = ArenaRankItem::create();
    stage()->addChild(row);
    ptc::arena_rank_entity record;
    record.set_score(900);
    // Above zero, so that the ninja ghost pattern is used as well; with 0 the line would end after
    // the score and only one key would show.
    record.set_star_num(5);
    record.set_faith_level(0);
    row->setData(4, record);
    EXPECT_EQ(row->getScore()->getString(), "arena_rank_totalarena_rank_ninja_ghost_total_lab");
}

TEST_F(ArenaPagesTest, ARowShowsMembershipSexAndTheNinjaGhostsOnItsScoreLine) {
    ArenaRankItem* row = ArenaRankItem::create();
    stage()->addChild(row);
    // As on the player's own page, SVIP without VIP has the plain frame and no mark. Genders 1 and
    // 2 show the icon, which pushes the score from 237 to 269; gender 0 hides it. The ghosts are
    // added to the line only when there are some.
    const struct {
        int vip, svip, gender, stars;
        const char* frame;
        float scoreX;
        bool sexShown;
        const char* line;
    } cases[] = {
        {2, 0, 0, 0, "vip_headimage_background.png", 237, false, "积分：900"},
        {1, 1, 1, 5, "svip_headimage_background.png", 269, true, "积分：900  忍魂：5"},
        {0, 3, 2, 0, "user_general_headimage_background.png", 269, true, "积分：900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        ptc::arena_rank_entity record;
        record.set_vip_level(c.vip);
        record.set_svip_level(c.svip);
        record.set_gender(c.gender);
        record.set_star_num(c.stars);
        record.set_score(900);
        record.set_faith_level(0);
        // One row takes all three records, so each call must also undo the one before: in the
        // third case the ghosts and the VIP mark of the second have to go.
        row->setData(4, record);
        EXPECT_EQ(c.frame, frameOf(row->getHeadFrame()));
        EXPECT_EQ(c.vip > 0, row->getVipIcon()->isVisible());
        EXPECT_FLOAT_EQ(c.scoreX, row->getScore()->getPositionX());
        EXPECT_EQ(c.sexShown, row->getSexIcon()->isVisible());
        EXPECT_EQ(c.line, row->getScore()->getString());
        EXPECT_FALSE(row->getFaithBadge()->isVisible());
        const cocos2d::Color3B name = cocos2d::Color3B(row->getNickname()->getTextColor());
        EXPECT_EQ(c.vip > 0 ? cocos2d::Color3B(255, 252, 66) : cocos2d::Color3B::WHITE, name);
    }
}

// ----- videos --------------------------------------------------------------

class ArenaVideoPageTest : public ArenaPagesTest {
protected:
    AreanVideoLayout* videoPage() {
        pages = cocos2d::ui::PageView::create();
        pages->setContentSize(cocos2d::Size(666, 740));
        pages->setPosition(cocos2d::Vec2(1164, 122));
        // Two empty pages stand in front, so that the video page has index 2, its place in the
        // hall, and a step left has somewhere to go.
        for (int i = 0; i < 2; ++i) pages->addPage(cocos2d::ui::Layout::create());
        // Only the tabs the video page is given are made here; myInfoTab stays null.
        for (auto** tab : {&rankTab, &videoTab}) {
            *tab = cocos2d::ui::Button::create();
            stage()->addChild(*tab);
        }
        auto* page = AreanVideoLayout::create(videoTab, arenaGame(), pages, rankTab);
        pages->addPage(page);
        stage()->addChild(pages);
        pages->setCurrentPageIndex(2);
        return page;
    }
    // Asks for the first page and waits until the answer has been dealt with. `calls` is the
    // running total for the test. A failed assertion ends only this helper, as a gtest ASSERT
    // returns from the function it stands in, and the test itself goes on.
    void load(AreanVideoLayout* page, size_t calls) {
        page->loadPage(1);
        ASSERT_TRUE(waitForCalls("fight_video_by_game", calls));
        ASSERT_TRUE(settled());
    }
    // The table has cells only for the rows in view, so an index scrolled out gives null. The tag
    // picks one of the widgets a cell holds; the cast is unchecked, so the tag must belong to a
    // widget.
    static cocos2d::ui::Widget* widgetAt(AreanVideoLayout* page, ssize_t idx, int tag) {
        cocos2d::extension::TableViewCell* cell = page->getTable()->cellAtIndex(idx);
        return cell ? static_cast<cocos2d::ui::Widget*>(cell->getChildByTag(tag)) : nullptr;
    }
    cocos2d::ui::PageView* pages = nullptr;
};

TEST_F(ArenaVideoPageTest, ExactlyTenVideosAddTheMoreVideosEntry) {
    // The page asks for 10 videos, and only an answer of exactly 10 gets one cell more, at index
    // 10. With 11 there are 11 cells and each is a video, so the cell count alone does not tell
    // the last two cases apart.
    const struct {
        int videos;
        ssize_t cells;
        bool empty;
    } cases[] = {{0, 0, true}, {9, 9, false}, {10, 11, false}, {11, 11, false}};
    size_t calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.videos);
        serveVideos(c.videos);
        AreanVideoLayout* page = videoPage();
        // Every round adds one call to the same log, so the expected total goes up by one each
        // time.
        load(page, ++calls);
        EXPECT_EQ(c.cells, page->numberOfCellsInTableView(page->getTable()));
        EXPECT_EQ(c.empty, page->getEmptyPicture()->isVisible());
        EXPECT_EQ(c.empty, page->getEmptyText()->isVisible());
        // An empty answer counts as loaded as well: the page number is 1 even with no videos.
        EXPECT_EQ(1, page->getLoadedPage());
        EXPECT_EQ("拳皇97", page->getGameName());
        if (c.videos == 10) {
            cocos2d::extension::TableView* table = page->getTable();
            // Cell 10 exists only while it is in view, so the table is moved to one end and, if
            // the cell is not there, to the other.
            table->setContentOffset(table->maxContainerOffset(), false);
            if (!table->cellAtIndex(10)) table->setContentOffset(table->minContainerOffset(), false);
            auto* more = widgetAt(page, 10, AreanVideoLayout::kMoreTag);
            ASSERT_NE(nullptr, more);
            EXPECT_TRUE(more->isVisible());
            // A cell carries both the video row and the more-videos entry, and shows one of them.
            EXPECT_FALSE(widgetAt(page, 10, AreanVideoLayout::kRowTag)->isVisible());
            EXPECT_EQ(rankTab, more->getLeftFocusWidget());
        }
        pages->removeFromParent();
    }
    const auto asked = callsOf("fight_video_by_game").back();
    EXPECT_EQ("10", asked.param("rows"));
    EXPECT_EQ("12", asked.param("game_id"));
    EXPECT_EQ("3", asked.param("fight_game_id"));
}

TEST_F(ArenaVideoPageTest, ALoadedPageIsNotAskedAgainAndAFailedOneIs) {
    // The second argument makes the answer an error: one toast comes up and the loaded page stays
    // 0, which is what lets the next call ask again.
    serveVideos(3, 5);
    AreanVideoLayout* page = videoPage();
    load(page, 1);
    EXPECT_EQ(0, page->getLoadedPage());
    EXPECT_EQ(1u, toasts().size());
    serveVideos(3);
    load(page, 2);
    EXPECT_EQ(1, page->getLoadedPage());
    // Page 1 is loaded by now, so this sends nothing and the count stays at the two calls before
    // it.
    page->loadPage(1);
    pump.frames(5);
    EXPECT_EQ(2u, callsOf("fight_video_by_game").size());
}

TEST_F(ArenaVideoPageTest, RowsLinkUpToTheTabAndLeftGoesOnePageBack) {
    serveVideos(10);
    AreanVideoLayout* page = videoPage();
    load(page, 1);
    auto* first = widgetAt(page, 0, AreanVideoLayout::kRowTag);
    auto* second = widgetAt(page, 1, AreanVideoLayout::kRowTag);
    EXPECT_EQ(videoTab, first->getUpFocusWidget());
    // Unlike the ranking's rows, a video row names the one above it as its up neighbour, and only
    // the first leads to the tab.
    EXPECT_EQ(first, second->getUpFocusWidget());
    EXPECT_EQ(rankTab, second->getLeftFocusWidget());

    auto* row = static_cast<GameAreanVideoListItemLayout*>(first);
    EXPECT_EQ("vip_headimage_background.png", frameOf(row->getFighter(0).head.frame));
    EXPECT_EQ("user_general_headimage_background.png", frameOf(row->getFighter(1).head.frame))
        << "SVIP without VIP is plain";
    EXPECT_FALSE(row->getFighter(1).head.titleFrame->isVisible()) << "no still title: hidden, the GIF loaded";
    EXPECT_EQ("100", row->getFighter(0).score->getString());

    FocusManager::setFocus(second);
    pump.frames(2);
    // The key goes through the focused row, not through a direct call, so this covers the way from
    // the row to its page: the index goes from 2 to 1.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    pump.advance(1);
    EXPECT_EQ(1, pages->getCurrentPageIndex());
    // The handler is called directly this time, with the pages standing at the first, where one
    // step back would give an index below 0.
    pages->setCurrentPageIndex(0);
    page->onLeftKey();
    pump.frames(2);
    EXPECT_EQ(0, pages->getCurrentPageIndex()) << "the first page stays";
}

TEST_F(ArenaVideoPageTest, FocusingARowNearTheBottomScrollsItIntoViewButNotPastTheEnd) {
    serveVideos(10);
    AreanVideoLayout* page = videoPage();
    // At the screen's origin the fourth row lies low enough to need scrolling; at the position
    // videoPage gives, it would stand 122 higher.
    pages->setPosition(cocos2d::Vec2::ZERO);
    load(page, 1);
    cocos2d::extension::TableView* table = page->getTable();
    // The table's top rows show; the fourth row's bottom lies low on screen.
    auto* row = widgetAt(page, 3, AreanVideoLayout::kRowTag);
    ASSERT_NE(nullptr, row);
    const float before = table->getContentOffset().y;
    const WorldFrame frame = NodeUtils::getWorldFrame(row);
    // Only a row this low is scrolled up, so the test stops here if the layout no longer puts one
    // there.
    ASSERT_LE(frame.bottom, 122);
    // Called directly with the row on both sides, so the result does not depend on where the focus
    // was.
    page->onItemFocusChanged(row, row);
    pump.advance(1);
    // The offset grows by what lifts the row's bottom to 179, plus 30, cut to a whole number. For
    // example, a bottom of 100 and an offset of -500 give 179 - 100 - 500 + 30 = -391. The table's
    // greatest offset caps it, so the content is not pulled past its end.
    const float expected =
        std::min(static_cast<float>(static_cast<int>(179 - frame.bottom + before + 30)), table->maxContainerOffset().y);
    EXPECT_FLOAT_EQ(expected, table->getContentOffset().y);
    page->onItemFocusChanged(row, widgetAt(page, 0, AreanVideoLayout::kRowTag));
    pump.advance(1);
    EXPECT_FLOAT_EQ(expected, table->getContentOffset().y) << "only the widget gaining the focus moves the table";
}

// ----- arena list ----------------------------------------------------------

class ArenaListTest : public ArenaPagesTest {
protected:
    ArenaListScene* openList(int arenas, int status = 1, int roomType = 0) {
        std::vector<Json::Value> list;
        // Ids count up from 20. The table has a spacer in front, so the arena made with i is the
        // card at i + 1: card 2 is arena 21.
        for (int i = 0; i < arenas; ++i) list.push_back(arenaRecord(20 + i, "擂台" + std::to_string(i), status, roomType));
        serveArenas(list);
        auto* scene = ArenaListScene::create();
        open(scene);
        return scene;
    }
};

TEST_F(ArenaListTest, TheRowIsNarrowedAndCentredUpToFourArenas) {
    // The width is 147 plus 443 for each arena: 590 for one, 1919 for four. Five would need 2362
    // and are held to the screen's 1920. The row is centred with what is left, so 590 starts at
    // (1920 - 590) / 2 = 665.
    const struct {
        int arenas;
        float width;
        float x;
    } cases[] = {{0, 147, 886.5f}, {1, 590, 665}, {4, 1919, 0.5f}, {5, 1920, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arenas);
        ArenaListScene* scene = openList(c.arenas);
        EXPECT_FLOAT_EQ(c.width, scene->getTable()->getViewSize().width);
        EXPECT_FLOAT_EQ(c.x, scene->getTable()->getPositionX());
        EXPECT_NE(nullptr, scene->getCarousel()) << "the carousel comes with every answer";
        // The two extra cells are the spacers at the ends, which are there even with no arena.
        EXPECT_EQ(c.arenas + 2, scene->numberOfCellsInTableView(scene->getTable()));
        if (c.arenas == 0) {
            EXPECT_EQ(nullptr, scene->getFocusMemory());
        } else {
            ArenaListItemLayout* firstCard = scene->cardAt(1);
            ASSERT_NE(nullptr, firstCard);
            EXPECT_EQ(firstCard, FocusManager::getFocusedWidget());
            // The first card is its own left neighbour, so a press on Left keeps the focus there.
            EXPECT_EQ(firstCard, firstCard->getLeftFocusWidget());
        }
        if (c.arenas == 1) {
            EXPECT_EQ(nullptr, scene->cardAt(1)->getRightFocusWidget()) << "only the left is pinned";
        }
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ArenaListTest, ACardOpensItsHallOrAnswersWithATip) {
    // Statuses 2 and 3 answer with a tip, and 3 also wears an overlay. Status 4, and status 1 with
    // room type 2, give neither tip nor hall. Only status 1 with room type 0 opens the hall.
    const struct {
        int status;
        int roomType;
        const char* tip;
        bool hall;
    } cases[] = {
        {2, 0, "该擂台已关闭", false},
        {3, 0, "该擂台即将开放，敬请期待", false},
        {1, 2, nullptr, false},
        {1, 0, nullptr, true},
        {4, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        // Joins both numbers in the trace, since status 1 occurs twice: 12 is status 1 with room
        // type 2.
        SCOPED_TRACE(c.status * 10 + c.roomType);
        clearScreen();
        ArenaListScene* scene = openList(2, c.status, c.roomType);
        // The second card is used because the first has the focus on opening; the focus coming
        // back here can only be the list's memory of the tap.
        ArenaListItemLayout* second = scene->cardAt(2);
        EXPECT_EQ(c.status == 3, second->getStatusOverlay()->isVisible());
        touchCentre(pump, second);
        ASSERT_TRUE(settled());
        std::vector<std::string> tips = toasts();
        if (c.tip) {
            ASSERT_EQ(1u, tips.size());
            EXPECT_EQ(c.tip, tips[0]);
        } else {
            EXPECT_TRUE(tips.empty());
        }
        auto* hall = dynamic_cast<GameArenaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        EXPECT_EQ(c.hall, hall != nullptr);
        if (hall) {
            // Taken while the hall is open, so that a reload caused by coming back would show as
            // one more call.
            const size_t lists = callsOf("fight_hall").size();
            const auto asked = callsOf("fight_game_record").back();
            EXPECT_EQ("21", asked.param("game_id")) << "the card's own arena";
            EXPECT_EQ("121", asked.param("fight_game_id"));
            cocos2d::Director::getInstance()->popScene();
            pump.frames(3);
            EXPECT_EQ(second, FocusManager::getFocusedWidget()) << "back on the card that opened it";
            EXPECT_EQ(lists, callsOf("fight_hall").size()) << "no reload";
        }
        // Memory goes by the status alone: with room type 2 no hall opens, yet the card is still
        // remembered.
        const bool remembered = c.status == 1;
        EXPECT_EQ(remembered, scene->getFocusMemory() == second);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// However the hall is left, the list's cards take taps again: a player's
// Escape, and a page popped by its own button.
TEST_F(ArenaListTest, BackFromAHallTheCardsOpenItAgain) {
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"escape", [this] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"pop", [] { cocos2d::Director::getInstance()->popScene(); }},
    };
    ArenaListScene* scene = openList(2);
    // The second round puts an Escape after a pop, so each way of leaving is followed by a tap
    // that has to work.
    for (int round = 0; round < 2; ++round) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.how) + " round " + std::to_string(round));
            // Looked up again on every pass, as a table view may hand a position to another cell.
            ArenaListItemLayout* card = scene->cardAt(2);
            ASSERT_NE(nullptr, card);
            touchCentre(pump, card);
            ASSERT_TRUE(pumpUntil([] {
                return dynamic_cast<GameArenaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            })) << "the tap opens the hall";
            ASSERT_TRUE(settled());
            way.leave();
            // The same list scene must be running again before the next tap, otherwise the tap
            // would land on the hall being left.
            ASSERT_TRUE(pumpUntil([scene] { return cocos2d::Director::getInstance()->getRunningVirtualScene() == scene; }));
            pump.frames(2);
        }
    }
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
}

TEST_F(ArenaListTest, FocusScrollsTheRowSoTheCardLandsAtTheEdgesAndTheRedDotFollowsTheName) {
    std::vector<Json::Value> list;
    // Only the first arena asks for the red dot.
    for (int i = 0; i < 8; ++i) list.push_back(arenaRecord(20 + i, "擂台" + std::to_string(i), 1, 0, i == 0 ? 1 : 0));
    // A long name makes the dot's place depend on the measured text.
    list[0]["game_name"] = "一个名字特别特别长的擂台";
    serveArenas(list);
    auto* scene = ArenaListScene::create();
    open(scene);
    ArenaListItemLayout* first = scene->cardAt(1);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->getRedDot()->isVisible());
    // The dot stands half the name's width beyond 205, with a gap of 12: a name 300 wide puts it
    // at 150 + 205 + 12 = 367.
    EXPECT_FLOAT_EQ(first->getNameText()->getContentSize().width / 2 + 205 + 12, first->getRedDot()->getPositionX());
    EXPECT_FALSE(scene->cardAt(2)->getRedDot()->isVisible());

    // The first card cut at the left: focusing it brings its left edge to 85.
    cocos2d::extension::TableView* table = scene->getTable();
    // The first card has held the focus since the list opened; it is taken away so that giving it
    // back is a real change, which is what scrolls the row.
    FocusManager::setFocus(nullptr);
    table->setContentOffset(cocos2d::Vec2(-190, 0), false);
    pump.frames(2);
    // Fetched again because the table may have reassigned its cells while moving.
    first = scene->cardAt(1);
    ASSERT_NE(nullptr, first);
    // Makes sure that the card really is cut; one fully in view would not test the scrolling.
    ASSERT_LT(NodeUtils::getWorldFrame(first).left, 0);
    FocusManager::setFocus(first);
    pump.advance(1);
    EXPECT_NEAR(85, NodeUtils::getWorldFrame(first).left, 1);
    // The last card cut at the right: its right edge lands at 1830.
    table->setContentOffset(cocos2d::Vec2(-1601, 0), false);
    pump.frames(2);
    // Eight arenas fill the indices 1 to 8, after the front spacer at 0.
    ArenaListItemLayout* last = scene->cardAt(8);
    ASSERT_NE(nullptr, last);
    ASSERT_GE(NodeUtils::getWorldFrame(last).right, 1920);
    FocusManager::setFocus(last);
    pump.advance(1);
    EXPECT_NEAR(1830, NodeUtils::getWorldFrame(last).right, 1);
}

TEST_F(ArenaListTest, AFailedListLeavesOnlyTheSpacersAndIsSilentForTheSignInCodes) {
    // A plain error and a dropped answer show one toast each; the two sign-in codes show none.
    const struct {
        int ret;
        size_t toasts;
    } cases[] = {{7, 1}, {-1024, 0}, {100000005, 0}, {kDropped, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        // The toast count below is absolute, so the previous case's toast has to be gone.
        clearScreen();
        // An arena is sent along with the error code, and it must be ignored: the table stays at
        // its 2 spacers where a good answer would give 3 cells.
        serveArenas({arenaRecord(20, "擂台", 1, 0)}, c.ret);
        auto* scene = ArenaListScene::create();
        open(scene);
        EXPECT_EQ(c.toasts, toasts().size());
        EXPECT_EQ(2, scene->numberOfCellsInTableView(scene->getTable()));
        // The carousel is made only from a good answer; an empty but successful list does get one.
        EXPECT_EQ(nullptr, scene->getCarousel());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

}  // namespace
}  // namespace arena_test
