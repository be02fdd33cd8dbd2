// The fight history page as the user meets it: its rows filled from the
// service's answer, the empty and failed states, the focus keeping the row
// in view, and the row's pop-up with its keys and its profile button.
#include <ctime>
#include <string>
#include <vector>

#include "ArenaVideoTestSupport.h"
#include "arena/ArenaHistoryItemLayout.h"
#include "arena/ArenaHistoryScene.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using arena_video_test::match;
using arena_video_test::VideoPagesFixture;
using cocos2d::EventKeyboard;

// 2019-06-15 12:00 in the local zone: a match of an earlier year.
long long earlierYear() {
    // tm counts years from 1900 and months from 0, so 119 and 5 mean June 2019. The result is in
    // seconds, the unit in which the matches get their time.
    std::tm t{};
    t.tm_year = 119;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies. Noon is far enough from
    // midnight that an hour either way would not change the date.
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

class ArenaHistoryTest : public VideoPagesFixture {
protected:
    ArenaHistoryScene* open() {
        // The arena id comes first and the game id second; the request of the empty history shows
        // them as fight_game_id 3 and game_id 12.
        ArenaHistoryScene* page = push(ArenaHistoryScene::create(3, 12));
        // An ASSERT cannot be used in a function that returns a value, so a page that never
        // finishes loading is reported here and the test carries on.
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }
    static ArenaHistoryItemLayout* rowAt(ArenaHistoryScene* page, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = page->getTable()->cellAtIndex(index);
        // The table has cells just for the rows near its visible part, so a row scrolled far away
        // gives null, as does a cell without a row in it.
        return cell ? dynamic_cast<ArenaHistoryItemLayout*>(cell->getChildByTag(ArenaHistoryScene::kRowTag)) : nullptr;
    }
    static ArenaHistoryItemLayout::Popup* popupOf(ArenaHistoryItemLayout* row) {
        // The pop-up is a child of its row. The loop returns at the first one found, and null
        // means that none is open, which is how the tests see it close.
        for (ArenaHistoryItemLayout::Popup* popup : webapi_test::childrenOf<ArenaHistoryItemLayout::Popup>(row)) {
            return popup;
        }
        return nullptr;
    }
    // Must run before open(), since the page asks for its history as it loads. Row i shows the
    // rival with id 500 + i, so row 1 belongs to 501, the id the profile test looks for.
    void serveMatches(int count) {
        edit([count](State& s) {
            for (int i = 0; i < count; ++i) {
                s.history.append(match(500 + i, "对手" + std::to_string(i), 1, 1000, 10, Utils::getTime()));
            }
        });
    }
};

TEST_F(ArenaHistoryTest, AnEmptyHistoryShowsTheEmptyStateWithoutHeadersFrameOrFocus) {
    ArenaHistoryScene* page = open();
    ASSERT_EQ(calls("Fight", "fight_game_detail").size(), 1u);
    const auto request = calls("Fight", "fight_game_detail").front();
    EXPECT_EQ(request.param("fight_game_id"), "3");
    EXPECT_EQ(request.param("game_id"), "12");
    // No cell at all, not even the bottom margin that a filled list has after its rows.
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 0);
    EXPECT_TRUE(page->getEmptyPicture()->isVisible());
    EXPECT_TRUE(page->getEmptyText()->isVisible());
    EXPECT_EQ(page->getEmptyText()->getString(), Utils::getString("pay_history_empty_tips"));
    EXPECT_FALSE(page->getListFrame()->isVisible());
    for (cocos2d::ui::Text* header : page->getHeaders()) EXPECT_FALSE(header->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), nullptr);
}

TEST_F(ArenaHistoryTest, AFailedAnswerLeavesTheListUnloadedAndSaysWhy) {
    struct Case {
        int ret;
        std::string toast;
    };
    // An empty toast in this table means the general connection message, whose wording comes from
    // the string resources.
    const Case cases[] = {{7, "busy(7)"}, {arena_video_test::kDropped, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        edit([&](State& s) {
            // One real match goes out with the failing code, so a page that used the list in spite
            // of the code would show an entry.
            s.history.append(match(1, "甲", 1, 1000, 5, Utils::getTime()));
            s.historyRet = c.ret;
        });
        ArenaHistoryScene* page = open();
        const std::string http = Utils::getString("common_http_error");
        // The message has a placeholder that is filled in at run time, so just the text before the
        // '%' is compared. Without a '%', find gives npos and substr takes the whole string.
        EXPECT_TRUE(waitForToastStarting(c.toast.empty() ? http.substr(0, http.find('%')) : c.toast));
        EXPECT_TRUE(page->getEntries().empty());
        EXPECT_FALSE(page->getEmptyPicture()->isVisible()) << "a failure is no empty history";
        EXPECT_TRUE(page->getListFrame()->isVisible());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
        // The served state outlives the page and each case appends to it, so the history is
        // emptied again. The code needs no reset, as the next case sets its own.
        edit([](State& s) { s.history = Json::Value(Json::arrayValue); });
    }
}

TEST_F(ArenaHistoryTest, RowsShowTheOutcomeTheScoresAndTheDateOfEachMatch) {
    const long long now = Utils::getTime();
    struct Case {
        int result;
        int myScore;
        int changed;
        long long when;
        const char* icon;
        std::string change;
        bool thisYear;
    };
    // Result 1 is a win and 3 a draw; 2, 0 and -1 all get the losing icon. A change of zero or
    // more is joined with " + ", giving "1000 + 25", while a negative one brings its own sign,
    // giving "1000-7".
    const Case cases[] = {
        {1, 1000, 25, now, "arenahistory_win_icon.png", "1000 + 25", true},
        {3, 1000, 0, now, "arenahistory_draw_icon.png", "1000 + 0", true},
        {2, 1000, -7, earlierYear(), "arenahistory_lose_icon.png", "1000-7", false},
        {0, 980, -20, now, "arenahistory_lose_icon.png", "980-20", true},
        {-1, 960, -20, earlierYear(), "arenahistory_lose_icon.png", "960-20", false},
    };
    edit([&](State& s) {
        for (const Case& c : cases) s.history.append(match(600, "对手", c.result, c.myScore, c.changed, c.when));
    });
    ArenaHistoryScene* page = open();
    const ssize_t n = static_cast<ssize_t>(std::size(cases));
    // Five matches make six cells: indexes 0 to 4 are rows 123 high, and index 5 is the margin, 5
    // high.
    ASSERT_EQ(page->numberOfCellsInTableView(page->getTable()), n + 1) << "the rows and a bottom margin";
    EXPECT_EQ(page->tableCellSizeForIndex(page->getTable(), n).height, 5);
    EXPECT_EQ(page->tableCellSizeForIndex(page->getTable(), 0).height, 123);
    for (cocos2d::ui::Text* header : page->getHeaders()) EXPECT_TRUE(header->isVisible());
    EXPECT_FALSE(page->getEmptyPicture()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), rowAt(page, 0)) << "the first row takes the focus";
    for (ssize_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.change);
        ArenaHistoryItemLayout* row = rowAt(page, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getResultIcon()->getFileName(), c.icon);
        EXPECT_EQ(row->getScoreChange()->getString(), c.change);
        EXPECT_EQ(row->getRivalScore()->getString(), "1500");
        const std::string year = Utils::formatYear(static_cast<int32_t>(c.when));
        // The year must be found exactly when the match is not of this year: both sides are true
        // for 2019 and both false for a match of today.
        EXPECT_EQ(row->getDate()->getString().find(year) != std::string::npos, !c.thisYear) << row->getDate()->getString();
        if (!c.thisYear) {
            EXPECT_EQ(row->getDate()->getString(), "2019-06-15");
        }
        // The last match is index 4, although the margin cell still follows it.
        EXPECT_EQ(row->getSeparator()->isVisible(), i != n - 1) << "no separator under the last row";
    }
}

TEST_F(ArenaHistoryTest, AReusedRowFollowsTheMembershipOfEachEntryItShows) {
    // One row object is filled again and again, as the table does when it reuses cells. It has no
    // parent, so under cocos2d's rules for create() it lasts until the next frame clears the
    // autorelease pool; no frame may be pumped in this test.
    ArenaHistoryItemLayout* row = ArenaHistoryItemLayout::create();
    Json::Value svip = match(1, "金色", 1, 1000, 1, Utils::getTime());
    svip["op_vip_level"] = 3;
    svip["op_svip_level"] = 2;
    Json::Value vip = svip;
    vip["op_svip_level"] = 0;
    Json::Value plain = svip;
    plain["op_vip_level"] = 0;  // SVIP without VIP is no membership
    struct Case {
        Json::Value entry;
        const char* frame;
        bool icon;
        cocos2d::Color3B colour;
    };
    // The plain entry comes again after the SVIP one, which shows that the frame, the icon, the
    // colour and the shifted name are all undone and not just set.
    const Case cases[] = {{plain, "user_general_headimage_background.png", false, cocos2d::Color3B::WHITE},
                          {svip, "svip_headimage_background.png", true, cocos2d::Color3B(255, 252, 66)},
                          {plain, "user_general_headimage_background.png", false, cocos2d::Color3B::WHITE},
                          {vip, "vip_headimage_background.png", true, cocos2d::Color3B(255, 252, 66)}};
    const float iconWidth = row->getMembershipIcon()->getContentSize().width;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        ptc::arena_history_entity entry;
        ASSERT_TRUE(entry.decode(c.entry));
        row->setData(0, false, entry);
        EXPECT_EQ(row->getHeadFrame()->getFileName(), c.frame);
        EXPECT_EQ(row->getMembershipIcon()->isVisible(), c.icon);
        EXPECT_EQ(row->getNameText()->getTextColor(), cocos2d::Color4B(c.colour));
        // The name starts at 365.5 and moves right by the icon's width and a gap of 8 when the
        // icon shows. An icon 40 wide would put it at 413.5.
        EXPECT_FLOAT_EQ(row->getNameText()->getPositionX(), c.icon ? 365.5f + iconWidth + 8 : 365.5f);
        EXPECT_FLOAT_EQ(row->getMembershipIcon()->getContentSize().width, iconWidth) << "the icon keeps its size";
    }
}

TEST_F(ArenaHistoryTest, MovingTheFocusOffTheListScrollsTheRowBackIntoView) {
    serveMatches(12);
    ArenaHistoryScene* page = open();
    ArenaHistoryItemLayout* focused = nullptr;
    // Down until a row below the list's lower edge took the focus.
    for (int i = 0; i < 7; ++i) keyStroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    focused = dynamic_cast<ArenaHistoryItemLayout*>(FocusManager::getFocusedWidget());
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return std::abs(NodeUtils::getWorldFrame(focused).bottom - 154) < 1; }))
        << NodeUtils::getWorldFrame(focused).bottom;
    // Up again until a row above the upper edge took it.
    for (int i = 0; i < 6; ++i) keyStroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    focused = dynamic_cast<ArenaHistoryItemLayout*>(FocusManager::getFocusedWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(pumpUntil([&] {
        const float top = NodeUtils::getWorldFrame(focused).top;
        // The row lines up with the upper edge unless the list reaches the end of its travel
        // first, so standing at the minimum offset is accepted too.
        return std::abs(top - 796) < 1 ||
               std::abs(page->getTable()->getContentOffset().y - page->getTable()->minContainerOffset().y) < 1;
    })) << NodeUtils::getWorldFrame(focused).top;
    // Bringing a row into view must not push the list past either end; the half unit allows for
    // rounding.
    EXPECT_GE(page->getTable()->getContentOffset().y, page->getTable()->minContainerOffset().y - 0.5f);
    EXPECT_LE(page->getTable()->getContentOffset().y, page->getTable()->maxContainerOffset().y + 0.5f);
}

TEST_F(ArenaHistoryTest, ThePopUpClosesOnItsKeysAndOnlyThenBLeavesThePage) {
    serveMatches(3);
    ArenaHistoryScene* page = open();
    ArenaHistoryItemLayout* row = rowAt(page, 1);
    ASSERT_NE(row, nullptr);
    plugPad();
    struct Close {
        const char* how;
        std::function<void()> press;
    };
    const Close closes[] = {
        {"B", [this] { pressB(); }},
        {"escape", [this] { keyStroke(EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"up", [this] { keyStroke(EventKeyboard::KeyCode::KEY_UP_ARROW); }},
        {"down", [this] { keyStroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW); }},
        {"D-pad up", [this] { padStroke(1010); }},
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.how);
        webapi_test::touchCentre(pump, row);
        // Looked up anew on every turn, because the pop-up of the turn before is gone by then.
        ArenaHistoryItemLayout::Popup* popup = popupOf(row);
        ASSERT_NE(popup, nullptr);
        // The focus reaches the pop-up's button some frames after the touch. The key is pressed
        // after that, so it meets a pop-up that is ready for it.
        ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == popup->getButton(); }));
        close.press();
        pump.frames(2);
        EXPECT_EQ(popupOf(row), nullptr);
        EXPECT_EQ(top(), page) << "only the pop-up closed";
        EXPECT_EQ(FocusManager::getFocusedWidget(), row) << "the focus is back on its row";
    }
    // With no pop-up left to take it, the same key now goes to the page.
    pressB();
    EXPECT_TRUE(pumpUntil([&] { return top() != page; })) << "a second B leaves the page";
}

TEST_F(ArenaHistoryTest, ThePopUpsButtonOpensTheRivalsProfile) {
    serveMatches(2);
    ArenaHistoryScene* page = open();
    ArenaHistoryItemLayout* row = rowAt(page, 1);
    ASSERT_NE(row, nullptr);
    FocusManager::setFocus(row);
    keyStroke(EventKeyboard::KeyCode::KEY_ENTER);
    ArenaHistoryItemLayout::Popup* popup = popupOf(row);
    ASSERT_NE(popup, nullptr);
    // Without this wait the second Enter could still land on the row and not on the button.
    ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == popup->getButton(); }));
    keyStroke(EventKeyboard::KeyCode::KEY_ENTER);
    UserProfileScene* profile = waitForPage<UserProfileScene>();
    ASSERT_NE(profile, nullptr);
    // Row 1 was served with rival 501, so the profile is that of the row's rival and not the
    // user's own.
    EXPECT_EQ(profile->getAccountId(), 501);
    // The row may still be used here, since the history page stays on the stack under the profile.
    EXPECT_EQ(popupOf(row), nullptr);
}

}  // namespace
