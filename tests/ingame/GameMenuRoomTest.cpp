// The room entries of the in-game menu: the seat count, the room sub-list
// with one row per seat and what a row does for the room master, another
// seated player and someone without a seat; the operation-picture choice.
#include "MenuTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "game/GSEventData.h"
#include "http/HttpTestServer.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuRoomManageItem.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GameUserInfoDialog.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "renderer/CCImage.h"

using namespace cocos2d;
using namespace ingame_test;
using webapi_test::messageOf;

namespace {

// The account of the second player in these tests. The profile answer below spells it out again as
// the id 20002, so the two have to change together.
constexpr int kOther = 20002;

// What a seat row shows.
struct SeatRow {
    // File name of the row's image whose name starts with "game_room_". It stays empty when the
    // row has no such image, so a missing picture fails the comparison instead of crashing.
    std::string seatPicture;
    std::string name;
    std::string mark;  // empty: no VIP mark
    // Visibility of the badge node itself. It says nothing about whether the badge's picture has
    // been loaded.
    bool faith = false;
};

// Finds the parts of a row by node type and file name, among the direct children alone. When
// several children match, the last one wins. The row must not be null, and row() below gives null
// for an entry of another type.
SeatRow readRow(GameMenuRoomManageItem* row) {
    SeatRow seen;
    for (auto* child : row->getChildren()) {
        if (auto* image = dynamic_cast<ui::ImageView*>(child)) {
            const std::string& file = image->getFileName();
            if (file.rfind("game_room_", 0) == 0) seen.seatPicture = file;
            // A mark counts while it is visible, so a row may keep hidden mark images and still
            // read as having none.
            if ((file == "vip_icon.png" || file == "svip_icon.png") && image->isVisible()) seen.mark = file;
        }
        if (auto* name = dynamic_cast<LabelFadeout*>(child)) seen.name = name->getLabel()->getString();
        if (dynamic_cast<AnyImageView*>(child)) seen.faith = child->isVisible();
    }
    return seen;
}

class GameMenuRoomTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The closing 4 gives the room its four seats: with two players the count reads "2/4", and
        // the list has the seat rows 1 to 4.
        useGame(GameKind{3, 1, false, false, false, -1, 4});
    }
    void TearDown() override {
        // The table is reached through static calls and outlives the test. An icon size stored by
        // one test would otherwise still be known in the next one and change how its badges are
        // laid out.
        FaithIconTable::clear();
        MenuTest::TearDown();
    }
    // Opens the menu and the room sub-list by focusing the room entry.
    GMenu* openRoomList() {
        // The sub-list is read one frame after the focus change. The result is null when no
        // sub-list opened or when it is not a GMenu, so callers assert on it before they touch a
        // row.
        openMenu();
        auto* room = static_cast<GMenuItem*>(entry("GameMenuRoomManage"));
        FocusManager::setFocus(room);
        pump.frames(1);
        return dynamic_cast<GMenu*>(room->getSubMenu());
    }
    GameMenuRoomManageItem* row(GMenu* list, int index) {
        // The list begins with the chat and the invite entry, hence the 2. Index 0 is the header
        // row of the room and 1 to 4 are the seats: index 4 reads item 6, the last of the seven.
        return dynamic_cast<GameMenuRoomManageItem*>(list->getItems().at(static_cast<size_t>(index + 2)));
    }
    std::string countText() {
        // The count is taken as the last text of the entry. An entry without texts gives an empty
        // string, which fails the comparison with "2/4" cleanly.
        const auto texts = textsOf(entry("GameMenuRoomManage"));
        return texts.empty() ? "" : texts.back();
    }
    bool fullSignShown(GMenu* list) {
        for (auto* child : row(list, 0)->getChildren()) {
            // The sign has no name to look for, so it is recognised as the sprite at x 315 in the
            // header row. A sign that is not found also reads as not shown, so this number has to
            // follow when the sign moves.
            if (dynamic_cast<Sprite*>(child) && child->getPositionX() == 315) return child->isVisible();
        }
        return false;
    }
    void roomChanged() {
        // Changing the seats alone is not the signal; this event tells the menu to read the room
        // again. The dispatcher runs its listeners before it returns, so the tests check the rows
        // directly afterwards without a frame in between.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kNotifyEvent,
                                                                           GSEventData::create(6, {}));
    }
};

} // namespace

TEST_F(GameMenuRoomTest, TheRoomListHasSevenRowsAndFollowsTheRoom) {
    // Accounts are given in seat order. The other player takes seat 0 and row 1, the local player
    // seat 1 and row 2, which is why row 2 carries the "my" picture in the table below.
    seat({kOther, kMe});
    GMenu* rooms = openRoomList();
    ASSERT_NE(rooms, nullptr) << "focus opens the room list";
    EXPECT_EQ(entriesOf(rooms),
              (std::vector<std::string>{"GameMenuRoomManageChatItem", "GameMenuRoomInviteItem", "GameMenuRoomManageItem",
                                        "GameMenuRoomManageItem", "GameMenuRoomManageItem", "GameMenuRoomManageItem",
                                        "GameMenuRoomManageItem"}));
    EXPECT_EQ(rooms->getContentSize(), Size(365, 490));
    EXPECT_EQ(rooms->getPosition(), Vec2(626, 70)) << "beside the entry, top edges level";
    EXPECT_EQ(countText(), "2/4");
    EXPECT_FALSE(fullSignShown(rooms));

    struct Expected {
        const char* picture;
        const char* name;
    };
    // The local player's row shows game_room_my.png in place of the numbered picture. A free seat
    // keeps its own number and shows "--" as the name.
    const Expected seats[] = {{"game_room_p1.png", "player0"},
                              {"game_room_my.png", "player1"},
                              {"game_room_p3.png", "--"},
                              {"game_room_p4.png", "--"}};
    // Starts at 1 because row 0 is the header; the table counts from 0, so row 3 is compared with
    // seats[2].
    for (int index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        const SeatRow seen = readRow(row(rooms, index));
        EXPECT_EQ(seen.seatPicture, seats[index - 1].picture);
        EXPECT_EQ(seen.name, seats[index - 1].name);
        EXPECT_TRUE(seen.mark.empty());
        EXPECT_FALSE(seen.faith);
    }

    // Two more join: the count, the full sign and the rows follow.
    seat({-1, -1, 30003, 40004});
    // The two -1 entries leave the players already there in place: the count goes from 2 to 4. Row
    // 3 then reads "player2", a name built from the seat index and not from the account 30003.
    roomChanged();
    EXPECT_EQ(countText(), "4/4");
    EXPECT_TRUE(fullSignShown(rooms));
    EXPECT_EQ(readRow(row(rooms, 3)).name, "player2");
    EXPECT_EQ(readRow(row(rooms, 4)).seatPicture, "game_room_p4.png");

    // A second activation opens no second list.
    auto* room = static_cast<GMenuItem*>(entry("GameMenuRoomManage"));
    // The list is already open through the focus, so activating the entry reports false and must
    // not add another one.
    EXPECT_FALSE(room->activate());
    int subLists = 0;
    // Each comparison adds 0 or 1, so the sum is the number of children that carry the sub-menu
    // tag.
    for (auto* child : room->getChildren()) subLists += child->getTag() == GMenuItem::SUB_MENU_TAG;
    EXPECT_EQ(subLists, 1);
}

// Every case runs through the same four touches: the header, the player's own row, the other
// player's row and the free row 4. A touch closes the menu, so it is opened anew before the next
// one.
TEST_F(GameMenuRoomTest, RowsOpenTheRoomACardOrTheMoveQuestionByTheLocalSeat) {
    struct Case {
        const char* name;
        std::vector<int> seats;
        bool svip;
        // header: the room dialog's edit right; -1: no dialog
        int headerCanEdit;
        int ownRow;             // row of the local player, -1: none
        int otherRow;           // a row of another player
        bool otherAsMaster;
        const char* moveQuestion;  // null: a free row does nothing
    };
    // In the two master cases the local account is seated first. The edit right needs both
    // conditions: the master without SVIP gets 0, and so does the seated player who has SVIP but
    // is not the master.
    const Case cases[] = {
        {"the room master with SVIP", {kMe, kOther}, true, 1, 1, 2, true,
         "game_menu_room_manage_sureto_swap_pos_by_master"},
        {"the room master without", {kMe, kOther}, false, 0, 1, 2, true,
         "game_menu_room_manage_sureto_swap_pos_by_master"},
        {"another seated player", {kOther, kMe}, true, 0, 2, 1, false, "game_menu_room_manage_sureto_swap_pos"},
        {"no seat", {kOther}, true, -1, -1, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the page and the game back to the start, because the last case leaves the loop body
        // early and the others end with a menu or dialog behind them. Otherwise shownOf() and
        // messages() could count leftovers of the case before.
        closeDialogs();
        page->removeAllChildren();
        useGame(GameKind{3, 1, false, false, false, -1, 4});
        seat(c.seats);
        MyUser::setSvip(c.svip);

        // An ASSERT inside this lambda returns from the lambda alone; the test itself goes on and
        // fails at the checks that follow.
        auto activate = [this](int index) {
            GMenu* rooms = openRoomList();
            ASSERT_NE(rooms, nullptr);
            touch(row(rooms, index));
        };
        activate(0);
        const auto rooms = shownOf<GameRoomManageDialog>();
        if (c.headerCanEdit < 0) {
            EXPECT_TRUE(rooms.empty());
        } else {
            ASSERT_EQ(rooms.size(), 1u);
            EXPECT_EQ(rooms[0]->getCanEdit(), c.headerCanEdit == 1);
        }
        // The menu slides out over kSlideSeconds and is removed after that. The extra 0.1 s puts
        // the check safely past the end of the slide.
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        EXPECT_EQ(menu(), nullptr) << "the menu closes in every case";
        closeDialogs();

        // The player's own card is never opened as master, not even for the master, who would
        // otherwise get master actions against himself.
        if (c.ownRow > 0) {
            activate(c.ownRow);
            const auto cards = shownOf<GameUserInfoDialog>();
            ASSERT_EQ(cards.size(), 1u);
            EXPECT_EQ(cards[0]->getAccountId(), kMe);
            EXPECT_FALSE(cards[0]->getAsMaster());
            closeDialogs();
        }
        activate(c.otherRow);
        const auto cards = shownOf<GameUserInfoDialog>();
        if (c.headerCanEdit < 0) {
            EXPECT_TRUE(cards.empty()) << "no reaction without a seat";
        } else {
            ASSERT_EQ(cards.size(), 1u);
            EXPECT_EQ(cards[0]->getAccountId(), kOther);
            EXPECT_EQ(cards[0]->getAsMaster(), c.otherAsMaster);
        }
        closeDialogs();
        pump.advance(GameMenu::kSlideSeconds + 0.1);

        // No case seats more than two players, so row 4 is free in all of them.
        activate(4);
        if (!c.moveQuestion) {
            EXPECT_TRUE(messages().empty());
            continue;
        }
        ASSERT_EQ(messages().size(), 1u);
        // The question names the place as the player sees it, counted from 1, while the command
        // sent later carries the seat counted from 0: row 4 becomes seat 3.
        EXPECT_EQ(messageOf(messages()[0]), Utils::formatLocalized(c.moveQuestion, 4));
        EXPECT_EQ(FocusManager::getFocusedWidget(), static_cast<ui::Widget*>(messages()[0]->getButton(1)))
            << "sure is focused";
        // Drops the commands recorded so far, so that exactly one swap command after the pad press
        // can come from this confirmation.
        sent.clear();
        padStroke(kPadA);
        pump.frames(2);
        const auto moves = sentOf(GameEvents::kSwapPos);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].seat, 3) << "row 4 is seat 3";
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(GameMenuRoomTest, MarksAndFaithBadgesFollowThePlayersProfiles) {
    seat({kOther, kMe, 30003});
    // The size is stored before any picture is asked for, so the badge can be laid out at 40 x 20
    // straight away. The entry is found through its icon address, which has to match the one in
    // the answer below.
    FaithIconTable::store({[] {
        ptc::faith_icon_entity known;
        known.set_faith_icon("http://127.0.0.1:1/faith-known.png");
        known.set_width(40);
        known.set_height(20);
        return known;
    }()});
    // The ids decide which row a profile lands on: 20002 is kOther in row 1, 10001 the local
    // player in row 2 and 30003 row 3. Between them they cover both marks, VIP alone, and no mark
    // with a badge.
    api.answerOnce("User", "get_users_info",
                   webapitest::WebApiReply::ok(
                       R"("users_info":[{"id":20002,"nickname":"both","vip_level":2,"svip_level":1,"faith_level":3,)"
                       R"("faith_icon":"http://127.0.0.1:1/faith-known.png"},)"
                       R"({"id":10001,"nickname":"vip","vip_level":1,"svip_level":0,"faith_level":0},)"
                       R"({"id":30003,"nickname":"plain","vip_level":0,"svip_level":0,"faith_level":5,)"
                       R"("faith_icon":"http://127.0.0.1:1/faith-known.png"}])"));
    bool done = false;
    // The answer comes back later, so the list is opened after the callback has run and its rows
    // are built from the finished profiles.
    param->updateUserInfo([&done] { done = true; });
    ASSERT_TRUE(pumpUntil([&done] { return done; }));

    GMenu* rooms = openRoomList();
    ASSERT_NE(rooms, nullptr);
    const SeatRow both = readRow(row(rooms, 1));
    EXPECT_EQ(both.name, "both");
    EXPECT_EQ(both.mark, "svip_icon.png") << "SVIP comes before VIP";
    EXPECT_TRUE(both.faith);
    const SeatRow vip = readRow(row(rooms, 2));
    EXPECT_EQ(vip.mark, "vip_icon.png");
    EXPECT_FALSE(vip.faith) << "faith level 0 shows no badge";
    const SeatRow plain = readRow(row(rooms, 3));
    EXPECT_TRUE(plain.mark.empty());
    EXPECT_TRUE(plain.faith);

    // A known badge size: the digits sit in its centre and the name follows it.
    for (int index : {1, 3}) {
        SCOPED_TRACE(index);
        AnyImageView* badge = nullptr;
        LabelFadeout* name = nullptr;
        for (auto* child : row(rooms, index)->getChildren()) {
            if (auto* found = dynamic_cast<AnyImageView*>(child)) badge = found;
            if (auto* found = dynamic_cast<LabelFadeout*>(child)) name = found;
        }
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getContentSize(), Size(40, 20));
        LabelAtlas* digits = nullptr;
        for (auto* child : badge->getChildren()) {
            if (auto* found = dynamic_cast<LabelAtlas*>(child)) digits = found;
        }
        ASSERT_NE(digits, nullptr);
        EXPECT_TRUE(digits->isVisible());
        EXPECT_EQ(digits->getString(), index == 1 ? "3" : "5");
        EXPECT_EQ(digits->getPosition(), Vec2(20, 10));
        // A row with a mark leaves 8 between badge and name and gives the name 220. Without a mark
        // the gap is 0 and the width 265. In row 1 the name therefore starts 48 to the right of
        // the badge's x.
        const float gap = index == 1 ? 8 : 0;
        EXPECT_FLOAT_EQ(name->getPositionX(), badge->getPositionX() + 40 + gap);
        EXPECT_FLOAT_EQ(name->getContentSize().width, index == 1 ? 220 : 265);
    }
}

TEST_F(GameMenuRoomTest, OperationPicturesAndTheRoomRowsSendTheirCommandsAndCloseTheMenu) {
    seat({kMe});
    struct Case {
        const char* opener;
        // A plain index into the sub-list, unlike the index of row(): in the room list 0 is the
        // chat entry and 1 the invite entry.
        int row;
        const char* command;
    };
    const Case cases[] = {
        {"GameMenuRoomOperator", 0, "GAMESCENE_STANDARD_OPERATORPIC"},
        {"GameMenuRoomOperator", 1, "GAMESCENE_STANDARD_ROOM_OPERATORPIC"},
        {"GameMenuRoomManage", 0, "GAMESCENE_STANDARD_ROOM_CHAT"},
        {"GameMenuRoomManage", 1, "GAMESCENE_STANDARD_ROOM_INVITE_CHAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        page->removeAllChildren();
        openMenu();
        auto* opener = static_cast<GMenuItem*>(entry(c.opener));
        FocusManager::setFocus(opener);
        pump.frames(1);
        auto* sub = dynamic_cast<GMenu*>(opener->getSubMenu());
        ASSERT_NE(sub, nullptr);
        // The size of the room list is checked in the first test, so here the picture list alone
        // is measured.
        if (std::string(c.opener) == "GameMenuRoomOperator") {
            EXPECT_EQ(sub->getContentSize(), Size(390, 140));
        }
        touch(sub->getItems().at(static_cast<size_t>(c.row)));
        // The record of sent commands is not cleared between the cases. The check for exactly one
        // still holds because each case expects a different command.
        EXPECT_EQ(sentOf(c.command).size(), 1u);
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        EXPECT_EQ(menu(), nullptr) << "the whole menu closed";
    }
}

TEST_F(GameMenuRoomTest, ABadgeOfUnknownSizeIsLaidOutWhenItsPictureArrives) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    // 30 x 18 pixels of four bytes each, 2160 bytes in all. The size differs from the 40 x 20 of
    // the previous test, so a layout that used a stored size would show up.
    const std::vector<unsigned char> pixels(30 * 18 * 4, 200);
    const std::vector<unsigned char> png = Image::encodePNG(pixels.data(), 30, 18, true);
    pictures.setReply("/faith.png", testserver::HttpTestReply::text(200, std::string(png.begin(), png.end())));
    // The address is known once the server runs, so it is pasted into the answer below instead of
    // being written there as a constant.
    const std::string address = pictures.url("/faith.png");

    seat({kOther});
    api.answerOnce("User", "get_users_info",
                   webapitest::WebApiReply::ok(R"("users_info":[{"id":20002,"nickname":"fan","vip_level":1,)"
                                               R"("faith_level":2,"faith_icon":")" +
                                               address + R"("}])"));
    bool done = false;
    param->updateUserInfo([&done] { done = true; });
    ASSERT_TRUE(pumpUntil([&done] { return done; }));

    GMenu* rooms = openRoomList();
    ASSERT_NE(rooms, nullptr);
    AnyImageView* badge = nullptr;
    LabelFadeout* name = nullptr;
    for (auto* child : row(rooms, 1)->getChildren()) {
        if (auto* found = dynamic_cast<AnyImageView*>(child)) badge = found;
        if (auto* found = dynamic_cast<LabelFadeout*>(child)) name = found;
    }
    ASSERT_NE(badge, nullptr);
    LabelAtlas* digits = nullptr;
    for (auto* child : badge->getChildren()) {
        if (auto* found = dynamic_cast<LabelAtlas*>(child)) digits = found;
    }
    ASSERT_NE(digits, nullptr);
    // Before the picture arrives the badge is visible and its digits already hold "2", but the
    // digits themselves stay hidden until there is a size to centre them in.
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(digits->getString(), "2");
    // Badge, digits and name were looked up before the picture came. The row has to lay out these
    // same nodes again; building new ones would leave the checks below with dead pointers.
    ASSERT_TRUE(pumpUntil([&] { return digits->isVisible(); })) << "the picture arrives";
    EXPECT_EQ(badge->getContentSize(), Size(30, 18)) << "the picture's own size";
    EXPECT_EQ(digits->getPosition(), Vec2(15, 9));
    // The profile has VIP level 1, so the row carries a mark and the gap is 8: the name starts 38
    // after the badge's x.
    EXPECT_FLOAT_EQ(name->getPositionX(), badge->getPositionX() + 30 + 8) << "after the badge";
    EXPECT_FLOAT_EQ(name->getPositionY(), 38);
    EXPECT_FLOAT_EQ(name->getContentSize().width, 220);
    pictures.stop();
}
