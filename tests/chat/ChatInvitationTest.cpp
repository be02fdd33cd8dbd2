// Room invitations in the chat: the card of both sides, inviting the partner
// from a running game (the room's password from the lobby's answer, the
// question, the text and card the friend gets through the IM server), and
// what the dialog does with the lobby's answers about an invited room.
#include "ChatTestSupport.h"
#include "testing/Patience.h"

#include <atomic>
#include <functional>
#include <memory>

#include <json/reader.h>

#include "LobbyTestServer.h"
#include "api_support/TestLobby.h"
#include "api_support/WebApiTestSupport.h"
#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/WorkThread.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GameSceneParam.h"
#include "lobby/LobbyServices.h"
#include "start/PrecedeList.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ZervaScene.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace chat_test;
using cocos2d::Size;
using cocos2d::Vec2;

// Other tests derive further rooms from this number, so the neighbours must stay free: 4322 is a
// second room of the same game, 4326 plays another game, and 4330 is never added to the lobby.
constexpr int kRoom = 4321;
constexpr int kGame = 77;

// Builds one record for three uses. With from and to at -1 it is the host's template, with real
// accounts it is a received or an own invitation. isSelf and the send status stay unset here, so a
// caller that needs an own message sets isSelf itself.
ptc::chat_message_entity invitation(int from, int to, const std::string& password) {
    ptc::chat_message_entity m;
    m.set_from(from);
    m.set_to(to);
    m.set_text("[房间邀请]");
    m.set_type("Text");
    m.set_timestamp(1000);
    m.set_isInvite(1);
    m.set_game_id(kGame);
    m.set_game_name("星际远征");
    m.set_short_game_name("星际");
    m.set_room_id(kRoom);
    m.set_room_name("周末开黑");
    m.set_region_id(3);
    m.set_roompwd(password);
    return m;
}

// Opened outside a room game: no invitation template.
ptc::chat_message_entity noTemplate() {
    // Room id -1 means "no room". The same value is what the game scene's check writes into an
    // invitation to stop a join.
    ptc::chat_message_entity m;
    m.set_room_id(-1);
    return m;
}

// Adds a lobby server and a signed-in GLS client to the chat fixture. Tests that need neither
// simply don't call signInWithLobby(), and TearDown() tells the two kinds apart by whether gls is
// set.
class ChatInvitation : public ChatFixture {
protected:
    // Undoes signInWithLobby() in a fixed order. Open waits are finished first, then the services
    // are unregistered and GLS is shut down while its worker still exists. The worker goes next,
    // the instance after it, and the server stops last, once no client is left to use it.
    void TearDown() override {
        // The game state is process-wide. It is reset here too because a failed ASSERT leaves a
        // test before its own later lines run.
        Global::setGameState(0);
        if (gls) {
            EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
            unregisterLobbyServices();
            GLS::shutdownInstance();
            lobbyWorker.reset();
            GLS::destroyInstance();
            gls = nullptr;
            lobby.stop();
            CoreSettings::setTlsCaFile("");
        }
        ChatFixture::TearDown();
    }

    // Signed in to the web API, instant messaging and the test lobby.
    void signInWithLobby() {
        // The web API sign-in comes before the lobby's. The friend is put in the user cache so
        // that the dialog can find him as a partner.
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        std::string error;
        ASSERT_TRUE(lobby.start(&error)) << error;
        // The sign-in waits through the fixture's own pumpUntil, so frames keep running while the
        // lobby answers. gls is set only here, which is what arms the lobby part of TearDown().
        gls = webapi_test::signInToTestLobby(lobby, lobbyWorker, GLS::Environment(),
                                             [this](const std::function<bool()>& done) { return pumpUntil(done); });
        // Failures recorded inside the sign-in helper don't return from this function by
        // themselves; this check turns them into a fatal one here.
        ASSERT_FALSE(HasFailure());
    }
    // A room of the test lobby.
    void addRoom(int roomId, int gameId, const std::string& password) {
        // The record says only whether there is a password; the password itself is handed to the
        // server beside it. For "8888" the record gets hasPassword = true. The region is not set
        // here.
        Tarnix::GlsRoomRecord room;
        room.roomId = roomId;
        room.game.gameId = gameId;
        room.roomName = "周末开黑";
        room.hasPassword = !password.empty();
        lobby.addRoom(room, password);
    }
    // The lobby says the account waits in that region's queue.
    void queueInRegion(int regionId) {
        // Only the queue is filled in. No room is being played, so a join meets the queue question
        // and not the one about stopping a game.
        Tarnix::GlsRunningGames running;
        running.result = 0;
        Tarnix::GlsQueueEntry entry;
        entry.regionId = regionId;
        running.queue.queues.push_back(entry);
        lobby.setRunningGames(kDemoPlayer, running);
    }
    void leaveGameForJoin(bool closeDuringWait);
    // Counts since the server started, not since the last call. A test that wants the queries of
    // one step takes the count before it and compares.
    size_t roomQueries() const { return lobby.requests("QueryRoomInfo").size(); }
    // Searches the running scene anew on each call, so the pointers are good only until the next
    // question opens or closes. After a click, wait for the list to change before reading it
    // again.
    static std::vector<DialogMessage*> questions() {
        return descendantsOf<DialogMessage>(cocos2d::Director::getInstance()->getRunningScene());
    }
    // Calls the click listener directly, without a touch, so position and hit testing play no
    // part. The widget must have a listener, and whatever the listener does at once is finished
    // when this returns.
    static void click(cocos2d::ui::Widget* widget) { widget->getClickEventListener()(widget); }

    // Declared before the worker, so it is destroyed after it.
    lobbytest::LobbyTestServer lobby;
    std::unique_ptr<WorkThread> lobbyWorker;
    // Not owned through this pointer: the instance is released by GLS::destroyInstance(). Non-null
    // also means that the lobby client is set up and has to be taken down.
    GLS* gls = nullptr;
};

// Sizes are checked against the labels as they were really laid out, not against fixed widths, so
// the test doesn't depend on the font. Only the margins around the longer label are fixed numbers.
TEST_F(ChatInvitation, TheCardShowsGameAndPasswordAndGrowsWithItsLongerLabel) {
    struct Case {
        const char* name;
        bool own;
        std::string password;
        std::string passwordLine;
    };
    // The forty digits stretch the password line well past what "8888" gives, so the cases don't
    // all have the same widest label.
    const Case cases[] = {
        {"own, with password", true, "8888", Utils::formatLocalized("chat_message_invite_room_pwd_lab", "8888")},
        {"peer, with a long password", false, std::string(40, '7'),
         Utils::formatLocalized("chat_message_invite_room_pwd_lab", std::string(40, '7').c_str())},
        {"peer, without password", false, "", Utils::getString("chat_message_invite_no_pwd_tips")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sender and receiver swap with the side, and isSelf has to be set to match, since
        // invitation() leaves it alone.
        ptc::chat_message_entity m = c.own ? invitation(kDemoPlayer, kFriend, c.password)
                                           : invitation(kFriend, kDemoPlayer, c.password);
        m.set_isSelf(c.own ? 1 : 0);
        ChatMessageListDialogItem* row = ChatMessageListDialogItem::create();
        row->setData(m, user(c.own ? kDemoPlayer : kFriend));
        root->addChild(row);
        // Laid out twice: the second layout replaces the card.
        row->setData(m, user(c.own ? kDemoPlayer : kFriend));

        cocos2d::ui::Layout* card = row->getInviteCard();
        ASSERT_NE(card, nullptr);
        // The one extra layout is the card itself. With n layouts inside a card the container must
        // hold n + 1; had the first card survived the second setData(), it would hold 2n + 2.
        EXPECT_EQ(descendantsOf<cocos2d::ui::Layout>(row->getContainer()).size(),
                  descendantsOf<cocos2d::ui::Layout>(card).size() + 1)
            << "one card only";
        EXPECT_FALSE(row->getTextLabel()->isVisible());
        EXPECT_EQ(row->getInviteGameLabel()->getString(),
                  Utils::formatLocalized("chat_message_invite_game_lab", "星际"));
        EXPECT_EQ(row->getInvitePasswordLabel()->getString(), c.passwordLine);
        // The longer label drives every width below. With a label of 300 the card and its
        // separator are 531 wide, the join label sits at 510, which is 21 short of the card's
        // right edge, and the bubble is 576 wide.
        const float widest = std::max(row->getInviteGameLabel()->getContentSize().width,
                                      row->getInvitePasswordLabel()->getContentSize().width);
        EXPECT_FLOAT_EQ(card->getContentSize().width, widest + 231);
        EXPECT_FLOAT_EQ(card->getContentSize().height, 169);
        EXPECT_FLOAT_EQ(row->getInviteJoinLabel()->getPositionX(), widest + 210);
        EXPECT_FLOAT_EQ(row->getInviteSeparator()->getContentSize().width, widest + 231);
        EXPECT_EQ(row->getInviteJoinLabel()->isVisible(), !c.own);
        // The own card hangs on its right edge and grows to the left, the received one on its left
        // edge and grows to the right. At a width of 531 the own card covers x 663 to 1194 and the
        // received one 139 to 670.
        EXPECT_EQ(card->getAnchorPoint(), c.own ? Vec2(1, 0) : Vec2::ZERO);
        EXPECT_EQ(card->getPosition(), c.own ? Vec2(1194, 16) : Vec2(139, 16));
        // The row is 36 higher than its container. The card starts at y 16 and is 169 high, so it
        // ends at 185, inside the container's and the bubble's 205.
        EXPECT_EQ(row->getContentSize(), Size(1316, 241));
        EXPECT_EQ(row->getContainer()->getContentSize(), Size(1316, 205));
        cocos2d::ui::ImageView* bubble = c.own ? row->getOwnBubble() : row->getPeerBubble();
        EXPECT_EQ(bubble->getContentSize(), Size(widest + 231 + 45, 205));
        // A text row laid out later on the same row drops the card.
        row->setData(text(kFriend, kDemoPlayer, "好", 1000), user(kFriend));
        // The getter must give null again and not a pointer to the removed card, because one row
        // can show an invitation first and plain text later.
        EXPECT_EQ(row->getInviteCard(), nullptr);
        EXPECT_TRUE(row->getTextLabel()->isVisible());
        row->removeFromParent();
    }
}

// No dialog is open here. The test's own listener stands in for it and catches the request that a
// received card sends out.
TEST_F(ChatInvitation, OwnCardClickShowsTheHintAReceivedOneAsksToJoin) {
    ptc::chat_message_entity* asked = nullptr;
    auto* listener = cocos2d::EventListenerCustom::create("friend_invite_join_room", [&](cocos2d::EventCustom* e) {
        asked = static_cast<ptc::chat_message_entity*>(e->getUserData());
    });
    // A listener with a fixed priority belongs to no node, so nothing removes it with the scene.
    // It also writes to the local variable above, hence the explicit removal at the end.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    ptc::chat_message_entity own = invitation(kDemoPlayer, kFriend, "");
    own.set_isSelf(1);
    ChatMessageListDialogItem* ownRow = ChatMessageListDialogItem::create();
    ownRow->setData(own, user(kDemoPlayer));
    root->addChild(ownRow);
    click(ownRow);
    // The toast is read after one frame, while the join event below is read right after the click,
    // because events are dispatched inside the click itself.
    pump.frames(1);
    EXPECT_EQ(toastText(), Utils::getString("chat_message_invite_click_tips"));
    EXPECT_EQ(asked, nullptr);

    ChatMessageListDialogItem* peerRow = ChatMessageListDialogItem::create();
    peerRow->setData(invitation(kFriend, kDemoPlayer, "8888"), user(kFriend));
    root->addChild(peerRow);
    click(peerRow);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->room_id(), kRoom);
    EXPECT_EQ(asked->roompwd(), "8888");
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// Follows one invitation the whole way: template, the lobby's password, the question, the host's
// row and the record the friend receives. The friend is connected first so that his end is there
// to record what arrives.
TEST_F(ChatInvitation, TheInvitationCarriesTheLobbysPasswordAndReachesTheFriend) {
    connectPeer(kFriend);
    signInWithLobby();
    addRoom(kRoom, kGame, "8888");
    // Sender, receiver and password are left open on purpose. The values checked later,
    // kDemoPlayer, kFriend and "8888", can then only have come from the dialog and the lobby.
    ptc::chat_message_entity tmpl = invitation(-1, -1, "");
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, tmpl));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return dialog->getPeerId() == kFriend; }));
    // The dialog asks the lobby for its template's room as it opens.
    ASSERT_TRUE(pumpUntil([&] { return dialog->getInviteMessage().roompwd() == "8888"; }));
    EXPECT_TRUE(questions().empty());

    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("INVITE_FRIEND_TO_ROOM_GAME_ACTION");
    pump.frames(1);
    std::vector<DialogMessage*> asked = questions();
    // One event must open exactly one question. Button 0 is the cancel button and button 1 agrees.
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0]->getButtonCount(), 2u);
    EXPECT_EQ(asked[0]->getButton(0)->getTitleText(), Utils::getString("common_cancel"));
    // Counted before the click, since the row may be added at any time from the click on.
    const size_t before = rows(dialog).size();
    click(asked[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
    ASSERT_EQ(rows(dialog).size(), before + 1);
    ChatMessageListDialogItem* row = rows(dialog).back();
    EXPECT_EQ(row->getMessage().isSelf(), 1);
    // Shown while sending (the IM's answer may already have come): it turns sent.
    EXPECT_NE(row->getMessage().send_status(), 2);
    // Status 0 is "sent". It is waited for because it comes with the IM server's answer and not
    // with the click.
    EXPECT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; }));
    ASSERT_NE(row->getInviteCard(), nullptr);
    EXPECT_EQ(row->getInvitePasswordLabel()->getString(),
              Utils::formatLocalized("chat_message_invite_room_pwd_lab", "8888"));

    ASSERT_TRUE(pumpUntil([&] { return !peerReceived().empty(); }));
    ptc::chat_message_entity arrived;
    ASSERT_TRUE(arrived.parse(peerReceived().back()));
    EXPECT_EQ(arrived.isInvite(), 1);
    EXPECT_EQ(arrived.from(), kDemoPlayer);
    EXPECT_EQ(arrived.to(), kFriend);
    EXPECT_EQ(arrived.type(), "Text");
    EXPECT_EQ(arrived.room_id(), kRoom);
    EXPECT_EQ(arrived.roompwd(), "8888");
    // With a password the longer wording is used, which takes game, room and password. Without one
    // it is the wording with game and room only, as the next tests check.
    EXPECT_EQ(arrived.text(),
              Utils::formatLocalized("chat_message_invite_msg_1_lab", "星际", "周末开黑", "8888"));
    // The record on the wire keeps the template's unset time and state.
    EXPECT_EQ(arrived.send_status(), tmpl.send_status());
    EXPECT_EQ(arrived.isSelf(), tmpl.isSelf());
    EXPECT_EQ(arrived.timestamp(), tmpl.timestamp());
    ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; }));
}

// The invitation of a running room game, as the game scene hands the chat
// its template: the room the host made himself, which the lobby's
// assignment names by number only, and a room joined from the list, with
// its name. The friend gets the room named either way, and the row filed
// on the host's side says the same.
TEST_F(ChatInvitation, AnInvitationFromARunningRoomGameNamesTheRoom) {
    connectPeer(kFriend);
    signInWithLobby();
    addRoom(kRoom, kGame, "");
    // Builds the game record by decoding JSON instead of setting fields, so the names pass through
    // the response's own decoder. The 77 in the text has to stay equal to kGame.
    const auto gameRecord = [] {
        const std::string text = R"({"ret":0,"game":{"game_id":77,"game_name":"星际远征","short_game_name":"星际"}})";
        Json::Value json;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &json, nullptr));
        ptc::get_gameinfo::response info;
        EXPECT_TRUE(info.decode(json));
        return info;
    };
    // The start function fills in how the game scene came to know the room, and room is the name
    // that the friend must then read: "4321" for the assigned room, "周末开黑" for the listed one.
    struct Case {
        const char* name;
        std::function<void(GameSceneParam&)> start;
        std::string room;
    };
    const Case cases[] = {
        {"the host's own room, as the lobby assigned it",
         [](GameSceneParam& p) {
             Tarnix::GlsConnectGSInfo assigned;
             assigned.regionId = 3;
             assigned.roomId = kRoom;
             assigned.gameId = kGame;
             assigned.gameMode = Tarnix::Game_Mode(3);
             p.setGsInfo(assigned);
         },
         std::to_string(kRoom)},
        {"a room joined from the list",
         [](GameSceneParam& p) {
             Tarnix::GlsRoomRecord room;
             room.roomId = kRoom;
             room.game.gameId = kGame;
             room.regionId = 3;
             room.roomName = "周末开黑";
             p.setRoomInfo(room);
             // The join answer repeats the room and game ids of the record above; the two have to
             // agree, as they describe one room. Only the record carries the name.
             JoinRoomRecord joined;
             joined.result = 0;
             joined.room.roomId = kRoom;
             joined.room.joinId = 1;
             joined.room.gameId = kGame;
             p.setJoinRoomInfo(joined);
         },
         "周末开黑"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSceneParam start;
        start.setGameInfo(gameRecord());
        c.start(start);
        // Order matters here: game record and room first, then the start info, and the invitation
        // template last.
        start.buildStartInfo();
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, start.buildInviteMessage()));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return dialog->getPeerId() == kFriend; }));
        pump.frames(2);

        // 邀请 from the more-actions menu, then 确定 on the question.
        const size_t heard = peerReceived().size();
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("INVITE_FRIEND_TO_ROOM_GAME_ACTION");
        pump.frames(1);
        ASSERT_EQ(questions().size(), 1u);
        click(questions()[0]->getButton(1));
        // The friend's messages pile up over both cases, so the wait is for one more than before
        // and not for a first one.
        ASSERT_TRUE(pumpUntil([&] { return peerReceived().size() == heard + 1; }));
        ptc::chat_message_entity arrived;
        ASSERT_TRUE(arrived.parse(peerReceived().back()));
        const std::string text = Utils::formatLocalized("chat_message_invite_msg_2_lab", "星际", c.room.c_str());
        EXPECT_EQ(arrived.text(), text) << "the friend's notice and row read the room";
        // The name field is filled as well as the text. For the host's own room it holds the
        // number as text, "4321".
        EXPECT_EQ(arrived.room_name(), c.room);
        // The expected text is made with the same formatting call as the real one, so a room
        // missing from the wording would go unnoticed above. This checks that the wording really
        // ends in the room; for "4321" it compares the last four bytes.
        EXPECT_EQ(text.substr(text.size() - c.room.size()), c.room);
        // The host's own row says the same, shown and filed once sent.
        ASSERT_FALSE(rows(dialog).empty());
        EXPECT_EQ(rows(dialog).back()->getMessage().text(), text);
        // The emptiness check must come first, because back() on an empty list is undefined. The
        // record is looked up by its text, which differs between the cases.
        ASSERT_TRUE(pumpUntil([&] { return !heldOf(text).empty() && heldOf(text).back().send_status() == 0; }));
        EXPECT_EQ(heldOf(text).back().isInvite(), 1);
        dialog->dismiss();
        // The dialog doesn't have to be gone when dismiss() returns. Without this wait the next
        // case could send its event while the old dialog is still there to hear it.
        ASSERT_TRUE(pumpUntil([] {
            return descendantsOf<ChatMessageDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty();
        }));
    }
}

TEST_F(ChatInvitation, WithoutThePasswordTheTextSaysTheRoomOnlyAndCancelSendsNothing) {
    signInWithLobby();
    addRoom(kRoom, kGame, "");
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, invitation(-1, -1, "")));
    ASSERT_TRUE(pumpUntil([&] { return dialog->getPeerId() == kFriend; }));
    // The lobby's answer brings no password, so nothing in the dialog changes that could be waited
    // for. The test waits for the request and then gives the answer two frames.
    ASSERT_TRUE(pumpUntil([&] { return !lobby.requests("QueryRoomInfo").empty(); }));
    pump.frames(2);
    const size_t before = rows(dialog).size();

    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("INVITE_FRIEND_TO_ROOM_GAME_ACTION");
    pump.frames(1);
    ASSERT_EQ(questions().size(), 1u);
    // Button 0 cancels. The row count must stay as it was, since a row is added only when an
    // invitation is really sent.
    click(questions()[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
    EXPECT_EQ(rows(dialog).size(), before);

    // Sends without the question, which the part above has covered. The row is there when the call
    // returns, so no frames are run before it is counted.
    dialog->sendRoomInvitation();
    ASSERT_EQ(rows(dialog).size(), before + 1);
    const ptc::chat_message_entity& shown = rows(dialog).back()->getMessage();
    EXPECT_EQ(shown.text(), Utils::formatLocalized("chat_message_invite_msg_2_lab", "星际", "周末开黑"));
    EXPECT_EQ(rows(dialog).back()->getInvitePasswordLabel()->getString(),
              Utils::getString("chat_message_invite_no_pwd_tips"));
}

TEST_F(ChatInvitation, ARoomTheLobbyCannotGiveOrOfAnotherGameShowsTheLobbysMessage) {
    signInWithLobby();
    // The only room the lobby knows in this test is 4326, and it plays game 78. Asking for 4330
    // therefore finds nothing, and asking for 4326 finds a game other than the invitation's 77.
    addRoom(kRoom + 5, kGame + 1, "");
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, noTemplate()));
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* name;
        int room;
        const char* message;
    };
    const Case cases[] = {
        {"no such room", kRoom + 9, lobbytest::kNoSuchRoom},
        {"the invited room plays another game", kRoom + 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::chat_message_entity received = invitation(kFriend, kDemoPlayer, "");
        received.set_room_id(c.room);
        // The request log keeps the earlier case's query, so each case checks for exactly one
        // more.
        const size_t asked = roomQueries();
        // Clicked with no game running: the lobby is asked at once.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room",
                                                                                   &received);
        // The dialog has taken over the invitation by the time the dispatch returns, before the
        // lobby has answered.
        EXPECT_EQ(dialog->getJoinInvite().room_id(), c.room);
        ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
        EXPECT_EQ(roomQueries(), asked + 1);
        DialogMessage* shown = questions()[0];
        EXPECT_NE(webapi_test::messageOf(shown).find(c.message), std::string::npos);
        ASSERT_EQ(shown->getButtonCount(), 1u);
        EXPECT_EQ(shown->getButton(0)->getTitleText(), Utils::getString("common_sure"));
        click(shown->getButton(0));
        // The next case waits for exactly one question, so this one has to be gone first.
        ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
    }
}

// "Leaves the queue" means leaves it as it is: cancelling must send no LeaveQueue request and
// start no join.
TEST_F(ChatInvitation, AQueuedAccountIsAskedBeforeTheJoinAndCancelLeavesTheQueue) {
    signInWithLobby();
    addRoom(kRoom, kGame, "");
    queueInRegion(3);
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, noTemplate()));
    ASSERT_NE(dialog, nullptr);

    ptc::chat_message_entity received = invitation(kFriend, kDemoPlayer, "");
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room", &received);
    ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
    DialogMessage* asked = questions()[0];
    // Looked up as a part of the message, so the dialog may say more around the queue notice.
    EXPECT_NE(webapi_test::messageOf(asked).find(Utils::getString("room_connect_queue_tips_queue")), std::string::npos);
    ASSERT_EQ(asked->getButtonCount(), 2u);
    EXPECT_EQ(asked->getButton(1)->getTitleText(), Utils::getString("room_connect_at_once"));
    click(asked->getButton(0));
    ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
    EXPECT_TRUE(lobby.requests("LeaveQueue").empty());
    EXPECT_EQ(DialogWaiting::workingCount(), 0) << "no join started";
}

// Runs the join as far as the lobby's refusal. The room has "9999" while the invitation says
// "8888", so the request shows which password the client used, and the refusal shows how the chain
// ends.
TEST_F(ChatInvitation, JoiningAtOnceLeavesTheQueueAndJoinsWithTheInvitationsPasswordAChangedOneIsRefused) {
    signInWithLobby();
    // The room's password changed after the invitation went out.
    addRoom(kRoom, kGame, "9999");
    queueInRegion(3);
    // The invitation's region was measured before: no speed test on the way.
    ptc::Region region;
    // Region 3 is the one that invitation() names and the one the account queues in, so the three
    // places have to change together.
    region.set_id(3);
    ptc::last_speed_test_entity measured;
    measured.set_kbps(8000);
    region.set_last_speed_test(measured);
    RegionManager::getInstance()->setRegions({region});
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, noTemplate()));
    ASSERT_NE(dialog, nullptr);
    // Marks the end of the web requests made so far, so that a game record fetched while the
    // dialog opened is not taken for the chain's own.
    const size_t askedBefore = service.webApi().requests().size();

    ptc::chat_message_entity received = invitation(kFriend, kDemoPlayer, "8888");
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room", &received);
    ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
    click(questions()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return !lobby.requests("LeaveQueue").empty(); }));
    EXPECT_EQ(lobby.requests("LeaveQueue").back().args["regionIds"][0].asInt(), 3);
    // The chain starts with the invitation's game record.
    ASSERT_TRUE(pumpUntil([&] {
        // One copy of the log is taken for each poll, so the loop's bound and its entries belong
        // together even if a request arrives meanwhile.
        const auto all = service.webApi().requests();
        for (size_t i = askedBefore; i < all.size(); ++i) {
            if (all[i].module() == "GameList" && all[i].action() == "game_info" &&
                all[i].param("gameid") == std::to_string(kGame)) {
                return true;
            }
        }
        return false;
    }));
    // Its questions on the way are agreed to, until the lobby is asked to join.
    ASSERT_TRUE(pumpUntil([&] {
        // This condition also acts: each poll presses the last button of the newest question, then
        // returns false so that frames go on. The check for JoinRoom comes first, which ends the
        // clicking before the refusal could be clicked away. The button count is tested because
        // the index is count - 1.
        if (!lobby.requests("JoinRoom").empty()) return true;
        std::vector<DialogMessage*> asked = questions();
        if (!asked.empty() && asked.back()->getButtonCount() > 0) {
            click(asked.back()->getButton(asked.back()->getButtonCount() - 1));
        }
        return false;
    }));
    const lobbytest::RequestLogEntry join = lobby.requests("JoinRoom").back();
    EXPECT_EQ(join.args["roomId"].asInt(), kRoom);
    // The password is the invitation's, not the room's present one.
    EXPECT_EQ(join.args["password"].asString(), "8888");
    // The lobby's refusal is shown in the client's words, and the chain ends on it.
    ASSERT_TRUE(pumpUntil([] {
        std::vector<DialogMessage*> asked = questions();
        return !asked.empty() && webapi_test::messageOf(asked.back()) == "加入房间失败（2）：房间密码错误";
    }));
    click(questions().back()->getButton(0));
    // Both counts must reach zero: no waiting dialog is left open and no step list of the chain is
    // still alive after the refusal.
    EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0 && PrecedeList::liveCount() == 0; }));
    // The region manager is shared by the whole process, so the measured region is taken out again
    // for the tests that follow.
    RegionManager::getInstance()->setRegions({});
}

// Plays both answers of the game scene's check. For its own room it marks the invitation and the
// join ends there; for another room it passes the invitation on, and the lobby is asked.
TEST_F(ChatInvitation, InAGameTheGameSceneDecidesFirstAndTheSameRoomOnlyToasts) {
    signInWithLobby();
    addRoom(kRoom, kGame, "");
    addRoom(kRoom + 1, kGame, "");
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, noTemplate()));
    ASSERT_NE(dialog, nullptr);
    // With the state at 1 the dialog sends the check event before it turns to the lobby.
    // TearDown() sets the state back.
    Global::setGameState(1);
    // The game scene's part: the room it plays is kRoom.
    auto* check = cocos2d::EventListenerCustom::create("CHECK_CURRENT_ROOM_AND_INVITE_ROOM", [](cocos2d::EventCustom* e) {
        auto* invite = static_cast<ptc::chat_message_entity*>(e->getUserData());
        if (invite->room_id() == kRoom) {
            // The answer travels back through the event's data: -1 tells the dialog to stop. This
            // works because the dispatch runs the listener before it returns to the dialog.
            invite->set_room_id(-1);
            return;
        }
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room_in_game",
                                                                                   invite);
    });
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(check, 1);

    ptc::chat_message_entity same = invitation(kFriend, kDemoPlayer, "");
    dispatcher->dispatchCustomEvent("friend_invite_join_room", &same);
    // The -1 is seen in the dialog's own invitation, while the message that was passed in keeps
    // 4321. So the check must get the dialog's copy, or the row would lose its room.
    EXPECT_EQ(dialog->getJoinInvite().room_id(), -1);
    EXPECT_EQ(same.room_id(), kRoom) << "the row's own message is left alone";
    EXPECT_EQ(roomQueries(), 0u);

    // Another room of the same game: the lobby's answer asks to stop the game.
    ptc::chat_message_entity other = invitation(kFriend, kDemoPlayer, "");
    other.set_room_id(kRoom + 1);
    dispatcher->dispatchCustomEvent("friend_invite_join_room", &other);
    // Room 4322 is not the one being played, so the check leaves the id as it is and sends the
    // second event with the same invitation.
    EXPECT_EQ(dialog->getJoinInvite().room_id(), kRoom + 1);
    ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
    std::vector<DialogMessage*> asked = questions();
    EXPECT_EQ(webapi_test::messageOf(asked[0]).find(Utils::getString("chat_add_friend_tips_by_gameing")) !=
                  std::string::npos,
              true);
    ASSERT_EQ(asked[0]->getButtonCount(), 2u);
    EXPECT_EQ(asked[0]->getButton(1)->getTitleText(), Utils::getString("gls_move_game_stop_game"));
    // Button 0 declines to stop the game, so the lobby must get no AbandonGames request.
    click(asked[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
    EXPECT_TRUE(lobby.requests("AbandonGames").empty());
    dispatcher->removeEventListener(check);
}

// The user joins an invitation from inside a running game and agrees to
// stop it; the lobby abandons it and the grace wait runs. With
// `closeDuringWait` the chat closes before the wait ends.
void ChatInvitation::leaveGameForJoin(bool closeDuringWait) {
    signInWithLobby();
    addRoom(kRoom, kGame, "");
    // A game runs in another room; the account still queues elsewhere.
    Tarnix::GlsRunningGames running;
    running.result = 0;
    // Any room but kRoom will do: the account plays elsewhere, so the join has to end that game
    // first. The queue entry is there for the question that follows the wait.
    running.playing.roomId = 99;
    Tarnix::GlsQueueEntry entry;
    entry.regionId = 3;
    running.queue.queues.push_back(entry);
    lobby.setRunningGames(kDemoPlayer, running);
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // An empty scene takes the place of the game screen. The stack depth is read after the push,
    // so "the game was popped" shows as one less: from 2 down to 1, for example.
    director->pushScene(ZervaScene::create());
    pump.frames(1);
    const ssize_t stacked = director->getSceneStackSize();
    Global::setGameState(1);
    ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, noTemplate()));
    ASSERT_NE(dialog, nullptr);

    // The game scene's part: not the room it plays.
    auto* check = cocos2d::EventListenerCustom::create(
        "CHECK_CURRENT_ROOM_AND_INVITE_ROOM", [](cocos2d::EventCustom* e) {
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                "friend_invite_join_room_in_game", e->getUserData());
        });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(check, 1);
    ptc::chat_message_entity received = invitation(kFriend, kDemoPlayer, "");
    director->getEventDispatcher()->dispatchCustomEvent("friend_invite_join_room", &received);
    // The check has done its work when the dispatch returns, so it can be removed at once, before
    // any assertion that might leave the function.
    director->getEventDispatcher()->removeEventListener(check);
    ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
    click(questions()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return !lobby.requests("AbandonGames").empty(); }));
    // The lobby's answer starts the grace wait.
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 1; }));
    // No real game scene runs here to report its end, so the test clears the state itself while
    // the wait is still going on.
    Global::setGameState(0);
    if (closeDuringWait) {
        // Closes the chat with the wait still open. What follows the wait must then notice that
        // the dialog is gone.
        dialog->dismiss();
        pump.frames(1);
    }
    // The limit is given explicitly because the grace wait has to run out in full before the count
    // drops.
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }, cocos2d::testing::kPatience));
    pump.frames(2);
    if (closeDuringWait) {
        EXPECT_EQ(director->getSceneStackSize(), stacked) << "nothing popped";
        EXPECT_TRUE(questions().empty());
    } else {
        EXPECT_EQ(director->getSceneStackSize(), stacked - 1) << "the game screen went";
        // Then the join goes on: the queue question.
        ASSERT_TRUE(pumpUntil([] { return questions().size() == 1; }));
        // The queue question proves that the join went on after the pop: the lobby still reports
        // the entry for region 3.
        EXPECT_NE(webapi_test::messageOf(questions()[0]).find(Utils::getString("room_connect_queue_tips_queue")),
                  std::string::npos);
        // Declined, so no join is left running when the test ends.
        click(questions()[0]->getButton(0));
        ASSERT_TRUE(pumpUntil([] { return questions().empty(); }));
        dialog->dismiss();
    }
    // When the chat was closed early nothing popped the pushed scene, so it is taken off here
    // before the next test.
    director->popToRootScene();
    pump.frames(2);
}

TEST_F(ChatInvitation, LeavingTheGameForAJoinWaitsForTheLobbyThenPopsTheGameAndGoesOn) { leaveGameForJoin(false); }

TEST_F(ChatInvitation, ClosingTheChatDuringTheLeaveWaitStopsTheJoinAndCrashesNothing) { leaveGameForJoin(true); }

} // namespace
