// The spectator panel's entries as a spectator meets them: the list for a
// watched room or single game, the picture quality and its SVIP level, and
// the questions before leaving the watched game.
#include "MenuTestSupport.h"

#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenuBitrateItem.h"
#include "ingame/GameRoomObserveManageDialog.h"
#include "ingame/GameUserInfoDialog.h"
#include "ingame/ObserveMenu.h"
#include "ingame/ObserveMenuImpl.h"
#include "ingame/ObserveMenuLayout.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using namespace cocos2d;
using namespace ingame_test;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

namespace {

// Time that watch() lets pass after the opening key, so that the panel has unfolded before a case
// touches its entries.
constexpr float kUnfoldSeconds = 0.3f;

// Fixture for cases that work inside the open panel. Each watch() builds a new menu over a new
// record, and the helpers find entries by class name, so a case does not depend on their
// positions.
class ObserveEntriesTest : public MenuTest {
protected:
    // The watching state is global and would carry over into the next case, so it is put back to 0
    // before the base fixture goes.
    void TearDown() override {
        Global::setOvserveState(0);
        MenuTest::TearDown();
    }
    // The spectator menu where the game scene puts it, opened by a key.
    void watch(const GameKind& kind, bool open = true) {
        // Dialogs and the former menu go first, because useGame() rebuilds the record that the
        // former menu was created on. Calling watch() again in one case therefore starts clean,
        // but pointers to the earlier menu, its entries and its lists are no longer valid.
        closeDialogs();
        page->removeAllChildren();
        useGame(kind);
        eye = ObserveMenu::create(param.get());
        eye->setAnchorPoint(Vec2(0.5f, 0.5f));
        eye->setPosition(Vec2(128, 970));
        page->addChild(eye);
        pump.frames(1);
        if (open) {
            // Space stands for any key here: the closed menu opens on the release of the key that
            // was pressed last.
            stroke(KeyCode::KEY_SPACE);
            pump.advance(kUnfoldSeconds);
        }
        // Cleared last, so that a case sees only the commands and announcements that its own
        // actions cause, not those of building and opening the menu.
        sent.clear();
        order.clear();
    }
    ObserveMenuLayout* content() const {
        // The content is the child tagged 1 inside the panel. The cast is unchecked, so a change
        // to these tags or to the content's class must be followed here.
        return static_cast<ObserveMenuLayout*>(eye->getChildByTag(ObserveMenu::kPanelTag)->getChildByTag(1));
    }
    GMenu* entries() const { return content()->getList(); }
    ui::Widget* entryOf(const std::string& cls) const {
        // Goes through the main list only; entries of a submenu such as the quality levels are not
        // found. Null when no entry has the class.
        for (auto* item : entries()->getItems()) {
            if (classOf(item) == cls) return item;
        }
        return nullptr;
    }
    // Opens the quality list by focusing its entry.
    GMenu* qualities() {
        auto* bitrate = static_cast<GMenuItem*>(entryOf("GameMenuBitrate"));
        // Focus alone unfolds the submenu, without a click; the frame after it lets the list
        // appear. The result is null when no submenu came up.
        FocusManager::setFocus(bitrate);
        pump.frames(1);
        return dynamic_cast<GMenu*>(bitrate->getSubMenu());
    }
    std::vector<bool> ticks(GMenu* list) const {
        std::vector<bool> shown;
        // One flag for each level in list order, read from the visibility of the tick node that
        // each level carries whether ticked or not.
        for (auto* item : list->getItems()) shown.push_back(item->getChildByTag(GameMenuBitrateItem::kTickTag)->isVisible());
        return shown;
    }
    std::string qualityShown() const {
        // The entry's last label holds the current quality, after the entry's own title. No label
        // at all reads as an empty text.
        const auto texts = textsOf(entryOf("GameMenuBitrate"));
        return texts.empty() ? "" : texts.back();
    }

    ObserveMenu* eye = nullptr;
};

} // namespace

// Covers which entries are listed, how the list and the panel grow with them, and that the focus
// wraps around. The room game differs from the single game by its room entry in place of the
// player entry, and by the video entry that the record switch adds.
TEST_F(ObserveEntriesTest, AWatchedSingleGameListsSevenEntriesARecordableRoomEight) {
    struct Case {
        const char* name;
        GameKind kind;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"a single game", GameKind{1, 1, false, false, false, -1, 1},
         names({"GameMenuChangeOne", "GameMenuBitrate", "GameMenuChatMessage", "GameMenuPlayerInfo",
                "GameMenuGameDetail", "GameMenuObserveList", "GameMenuExitObserve"})},
        {"a room game that may be recorded", GameKind{3, 1, false, false, true, -1, 4},
         names({"GameMenuChangeOne", "GameMenuBitrate", "GameMenuChatMessage", "GameMenuObserveRoomGame",
                "GameMenuSaveVideo", "GameMenuGameDetail", "GameMenuObserveList", "GameMenuExitObserve"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch(c.kind);
        EXPECT_EQ(entriesOf(entries()), c.entries);
        // A row is 70 high and the panel adds 168 around the list: seven entries give 490 and 658,
        // eight give 560 and 728.
        const float rows = 70.0f * static_cast<float>(c.entries.size());
        EXPECT_EQ(entries()->getContentSize(), Size(621, rows));
        EXPECT_EQ(content()->getContentSize(), Size(621, rows + 168));
        // Up from the first entry leads to the last, so the list can be walked in a circle.
        EXPECT_EQ(entries()->getItems().front()->getUpFocusWidget(), entries()->getItems().back());
    }
}

// The menu stays closed here: the header follows the record even while the panel is folded away.
// The name has 30 characters, of which a to v, the first 22, remain before the dots.
TEST_F(ObserveEntriesTest, TheHeaderCutsALongGameNameAfterTwentyTwoCharacters) {
    watch(GameKind{1, 1, false, false, false, -1, 1}, false);
    // This is a copy of the game information, so the new name reaches the record only through
    // setGameInfo().
    auto info = param->getGameInfo();
    info.mutable_game().set_game_name("abcdefghijklmnopqrstuvwxyz0123");
    param->setGameInfo(info);
    // The header reads the record again on a timer of 5 seconds; a little more than that makes
    // sure that one refresh has run.
    pump.advance(5.1);
    auto texts = textsOf(content()->getChildByTag(ObserveMenuLayout::kBackgroundTag));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "abcdefghijklmnopqrstuv..."), texts.end());
}

TEST_F(ObserveEntriesTest, TheQualityListOrdersItsLevelsAndTicksTheOneInUse) {
    // Set before watch(), so that the menu is built with the quality already chosen. Value 2
    // belongs to the third level in the list, not to the one at index 2 by coincidence of order:
    // value 3 is at index 1 and value 1 at index 3.
    UserProfile::getInstance()->setOptionVideoQuality(2);
    watch(GameKind{1, 1, false, false, false, -1, 1});
    EXPECT_EQ(qualityShown(), Utils::getString("game_menu_bitrate_biaoqing"));
    GMenu* levels = qualities();
    ASSERT_NE(levels, nullptr) << "focus opens the levels";
    EXPECT_EQ(entriesOf(levels), names({"GameMenuBitrateAuto", "GameMenuBitrateGaoqing", "GameMenuBitrateBiaoqing",
                                        "GameMenuBitrateLiuchang"}));
    // Four levels of 70 make the height of 280. The list starts at x 626, 5 to the right of the
    // 621 wide entry.
    EXPECT_EQ(levels->getContentSize(), Size(250, 280));
    EXPECT_EQ(levels->getPosition(), Vec2(626, 70)) << "right of the entry, top edges level";
    EXPECT_EQ(ticks(levels), (std::vector<bool>{false, false, true, false}));

    // A value the table does not know: no text and no tick.
    UserProfile::getInstance()->setOptionVideoQuality(7);
    watch(GameKind{1, 1, false, false, false, -1, 1});
    EXPECT_EQ(qualityShown(), "");
    EXPECT_EQ(ticks(qualities()), (std::vector<bool>{false, false, false, false}));
}

// Two rounds over the same entry, first without and then with SVIP. Without it the choice must
// change nothing and lead to the purchase; with it the command goes out and the tick and text
// follow at once.
TEST_F(ObserveEntriesTest, HighDefinitionIsForSvipMembersOthersGetTheOffer) {
    UserProfile::getInstance()->setOptionVideoQuality(1);
    MyUser::setSvip(false);
    watch(GameKind{1, 1, false, false, false, -1, 1});
    GMenu* levels = qualities();
    ASSERT_NE(levels, nullptr);
    // Index 1 is the high definition level, second after the automatic one.
    touch(levels->getItems().at(1));
    EXPECT_TRUE(sentOf(kVideoQualityCommand).empty()) << "nothing is asked of the stream";
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* offer = messages()[0];
    EXPECT_EQ(messageOf(offer), Utils::getString("game_menu_bitrate_gaoqing_forbid"));
    EXPECT_EQ(buttonTitles(offer), (std::vector<std::string>{Utils::getString("common_cancel"),
                                                             Utils::getString("game_menu_move_game_buy_svip")}));
    // The offer opens with the focus on buying, unlike the leaving question, which opens on
    // cancel.
    EXPECT_EQ(FocusManager::getFocusedWidget(), static_cast<ui::Widget*>(offer->getButton(1)));
    pump.frames(2);
    // The panel closes a pass after the touch, hence the frames before this check.
    EXPECT_FALSE(eye->isMenuOpen()) << "the panel closes behind the offer";
    // Accepting must replace the offer with the purchase dialog, so that no message is left
    // beneath it.
    touch(offer->getButton(1));
    pump.frames(2);
    const auto purchases = shownOf<GameBuySVIPDialog>();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_TRUE(purchases[0]->isSvipOnly()) << "SVIP only";
    EXPECT_TRUE(messages().empty());
    closeDialogs();
    // The panel closed behind the offer, so it has to be opened again before its ticks can be
    // read. Quality 1 is still the one in use, which ticks the last level.
    stroke(KeyCode::KEY_SPACE);
    EXPECT_EQ(ticks(qualities()), (std::vector<bool>{false, false, false, true})) << "the tick stayed";

    MyUser::setSvip(true);
    watch(GameKind{1, 1, false, false, false, -1, 1});
    levels = qualities();
    touch(levels->getItems().at(1));
    const auto asked = sentOf(kVideoQualityCommand);
    ASSERT_EQ(asked.size(), 1u);
    // High definition is sent as value 3, although its row has index 1: the command carries the
    // quality value, not the position in the list.
    EXPECT_EQ(asked[0].value, 3);
    EXPECT_TRUE(messages().empty());
    pump.frames(2);
    EXPECT_TRUE(eye->isMenuOpen()) << "the panel and the list stay";
    // The same list object is still the submenu, so the choice updated the ticks in place and did
    // not rebuild the list.
    EXPECT_EQ(static_cast<GMenuItem*>(entryOf("GameMenuBitrate"))->getSubMenu(), levels);
    EXPECT_EQ(ticks(levels), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(qualityShown(), Utils::getString("game_menu_bitrate_gaoqing"));
}

// The first round covers the ways out of the question, the second the confirmed leaving. Neither B
// nor Escape may send the exit command.
TEST_F(ObserveEntriesTest, StoppingToWatchAsksFirstReportsThenLeaves) {
    watch(GameKind{1, 1, false, false, false, -1, 1});
    touch(entryOf("GameMenuExitObserve"));
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* question = messages()[0];
    EXPECT_EQ(messageOf(question), Utils::getString("game_menu_exit_observe_tips"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), static_cast<ui::Widget*>(question->getButton(0))) << "cancel";
    padStroke(kPadB);
    pump.frames(2);
    EXPECT_EQ(messages().size(), 1u) << "B does not close this question";
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_TRUE(messages().empty()) << "Escape does";
    EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty());

    watch(GameKind{1, 1, false, false, false, -1, 1});
    touch(entryOf("GameMenuExitObserve"));
    ASSERT_EQ(messages().size(), 1u);
    // Whatever was announced while the question opened is dropped, so that the list below holds
    // only what confirming sets off.
    order.clear();
    touch(messages()[0]->getButton(1));
    pump.frames(2);
    // The order counts: the announcement has to come before the exit command, since that command
    // ends the watching.
    EXPECT_EQ(order, (std::vector<std::string>{"ad_show", "GAMESCENE_STANDARD_EXITSCENE"}));
    // The report goes over the web API and arrives some frames later, so the case pumps until the
    // server has seen it. The comparison after it also proves that it was sent once.
    ASSERT_TRUE(pumpUntil([this] { return !requested("action_record", "action_id").empty(); }));
    EXPECT_EQ(requested("action_record", "action_id"), (std::vector<std::string>{"84"}));
}

// Both entries leave the watched game for another page and share one pattern: B answers no and
// sends nothing, button 1 sends the entry's command once. Here B does close the question, in
// contrast to the one asked by the exit entry.
TEST_F(ObserveEntriesTest, TheDetailPageAndTheWatchListAskFirstAndCloseOnB) {
    struct Case {
        const char* entry;
        const char* message;
        const char* command;
    };
    const Case cases[] = {
        {"GameMenuGameDetail", "game_menu_exit_enter_game_detail", "GAMESCENE_STANDARD_JUMP_TO_GAMEDETAIL"},
        {"GameMenuObserveList", "game_menu_exit_enter_obverse_list", "GAMESCENE_STANDARD_JUMP_TO_OBVERSE_LIST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        watch(GameKind{1, 1, false, false, false, -1, 1});
        touch(entryOf(c.entry));
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messageOf(messages()[0]), Utils::getString(c.message));
        padStroke(kPadB);
        pump.frames(2);
        EXPECT_TRUE(messages().empty()) << "B closes it";
        EXPECT_TRUE(sentOf(c.command).empty());

        // The second half needs a new menu with the panel open and an empty command list, so that
        // the count of one belongs to this confirmation alone.
        watch(GameKind{1, 1, false, false, false, -1, 1});
        touch(entryOf(c.entry));
        ASSERT_EQ(messages().size(), 1u);
        touch(messages()[0]->getButton(1));
        pump.frames(2);
        EXPECT_EQ(sentOf(c.command).size(), 1u);
        EXPECT_TRUE(messages().empty());
    }
}

// Of the three states only 2 lets the switch command out. The state is set before the menu is
// built, and the panel closes even when nothing was sent.
TEST_F(ObserveEntriesTest, AnotherGameOnlyWhileTheWatchedStreamRuns) {
    for (int state : {1, 2, 3}) {
        SCOPED_TRACE(state);
        Global::setOvserveState(state);
        watch(GameKind{1, 1, false, false, false, -1, 1});
        touch(entryOf("GameMenuChangeOne"));
        EXPECT_EQ(sentOf("GAMESCENE_STARNARD_SWITCH_OBVERSE").size(), state == 2 ? 1u : 0u);
        pump.frames(2);
        EXPECT_FALSE(eye->isMenuOpen()) << "the panel closes either way";
    }
}

TEST_F(ObserveEntriesTest, PlayerInformationShowsTheFirstSeatedPlayerOrSaysHeLeft) {
    watch(GameKind{1, 1, false, false, false, -1, 2});
    // No seat has been filled yet, so there is no player to show and the message takes the card's
    // place.
    touch(entryOf("GameMenuPlayerInfo"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messageOf(messages()[0]), Utils::getString("game_player_is_disconnect"));
    EXPECT_TRUE(shownOf<GameUserInfoDialog>().empty());

    watch(GameKind{1, 1, false, false, false, -1, 2});
    // Seating comes after watch(), because rebuilding the record would empty the seats again. Seat
    // 0 stays free, so the card must skip it and show the account in seat 1.
    seat({-1, 20002});
    touch(entryOf("GameMenuPlayerInfo"));
    const auto cards = shownOf<GameUserInfoDialog>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getAccountId(), 20002);
    EXPECT_FALSE(cards[0]->getAsMaster());
}

TEST_F(ObserveEntriesTest, RoomInformationOpensOnceThePlayersAreFresh) {
    watch(GameKind{3, 1, false, false, false, -1, 4});
    seat({20002, 30003});
    // The reply is scripted before the touch, since the touch is what sends the request.
    api.answerOnce("User", "get_users_info",
                   webapitest::WebApiReply::ok(R"("users_info":[{"id":20002,"nickname":"a"},{"id":30003,"nickname":"b"}])"));
    touch(entryOf("GameMenuObserveRoomGame"));
    EXPECT_TRUE(shownOf<GameRoomObserveManageDialog>().empty()) << "not before the answer";
    ASSERT_TRUE(pumpUntil([this] { return !shownOf<GameRoomObserveManageDialog>().empty(); }));
    EXPECT_EQ(shownOf<GameRoomObserveManageDialog>()[0]->getParam(), param.get());
    // Both players are asked for in one request, not one request each.
    EXPECT_EQ(requested("get_users_info", "account_ids").size(), 1u);
}

TEST_F(ObserveEntriesTest, TheVideoShortcutWorksOnlyWhileThePanelIsOpen) {
    // The record switch is on, so the video can be saved; only the closed panel keeps X from doing
    // it.
    watch(GameKind{1, 1, false, false, true, -1, 1}, false);
    padStroke(kPadX);
    EXPECT_TRUE(sentOf("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO").empty()) << "closed: X only opens the panel";
    EXPECT_TRUE(eye->isMenuOpen());
    // The panel needs time to unfold before the same button counts as the shortcut.
    pump.advance(kUnfoldSeconds);
    padStroke(kPadX);
    EXPECT_EQ(sentOf("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO").size(), 1u);
    pump.frames(2);
    EXPECT_FALSE(eye->isMenuOpen());
}

// The question before leaving opens on its default button, 取消, whether
// the entry was reached by the keys or touched: Return takes it, the
// question goes and the spectator goes on watching.
TEST_F(ObserveEntriesTest, TheLeavingQuestionOpensOnItsDefaultButtonAndReturnTakesIt) {
    for (bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by a touch");
        watch(GameKind{1, 1, false, false, false, -1, 1});
        ui::Widget* exitEntry = entryOf("GameMenuExitObserve");
        if (byKeys) {
            // Up from the top wraps to the last entry, the exit. The limit of ten exceeds the
            // seven rows, so a broken focus chain ends in the assertion below and not in an
            // endless loop.
            for (int i = 0; i < 10 && FocusManager::getFocusedWidget() != exitEntry; ++i) {
                stroke(KeyCode::KEY_UP_ARROW);
            }
            ASSERT_EQ(FocusManager::getFocusedWidget(), exitEntry);
            stroke(KeyCode::KEY_ENTER);
        } else {
            touch(exitEntry);
        }
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        DialogMessage* question = messages()[0];
        EXPECT_EQ(FocusManager::getFocusedWidget(), question->getButton(0)) << "取消 holds the focus";
        stroke(KeyCode::KEY_ENTER);
        pump.frames(2);
        EXPECT_TRUE(messages().empty()) << "Return took 取消";
        EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty()) << "still watching";
    }
}
