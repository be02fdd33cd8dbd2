// The profile page's status item when the lobby says the player is in a
// game: a room click asks the lobby about his room (a refusal, a full room,
// the user's own queue) and starts the join behind the controller check; a
// locked room asks its password; a watch click checks the spectators and
// asks to watch by the name the page shows. Against the local service and
// its lobby, the status item touched as a user does.
#include "ProfileTestSupport.h"

#include <memory>

#include <json/json.h>

#include "api_support/TestLobby.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCController.h"
#include "gamepad/JoystickManager.h"
#include "base/CCInputInjector.h"
#include "profile/TestSkinShade.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "detail/GameDetailNoGamePadDialog.h"
#include "game/GameScene.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyServices.h"
#include "start/PrecedeList.h"
#include "profile/CountInfoItem.h"
#include "profile/CountInfoLayout.h"
#include "profile/UserProfileScene.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace profile_test;
using webapi_test::messageOf;

constexpr int kGame = 1001;  // a catalogue game the lobby knows
// The rooms and the watched game all stand in this region. SetUp records a measured speed for it,
// so a game moved to another region needs a measurement there too.
constexpr int kRegion = 3;
constexpr char kFriendPicture[] = "/pictures/last-played.png";

// The nickname is derived from the account: seat(0, 30000) is the player "p30000" on position 0.
// Positions count from 0.
Tarnix::GlsPlayerEntry seat(int position, int account) {
    Tarnix::GlsPlayerEntry player;
    player.position = position;
    player.accountId = account;
    player.nickname = "p" + std::to_string(account);
    return player;
}

// Signs the demo player in to the local lobby and keeps the page under test. A test first sets the
// lobby's word with plays, then opens the page with statusOf, touches the item, and calls
// leavePage before the next case, so that no start or question of one case reaches into the next.
class ProfileGames : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so it must be
        // looked for here before the service is used.
        if (HasFatalFailure()) return;
        // Both accounts get the same single played game and the same single info entry. The game's
        // picture is what the controller tip is later expected to show.
        editAccounts([](Json::Value& user) {
            Json::Value played(Json::objectValue);
            played["game_id"] = kGame;
            played["game_name"] = "星际突击";
            played["title_pic"] = kFriendPicture;
            // The arrays are replaced, not extended, so the played game is certainly the only and
            // therefore the last one.
            user["history_games"] = Json::Value(Json::arrayValue);
            user["history_games"].append(played);
            Json::Value status(Json::objectValue);
            status["title"] = "状态";
            status["content"] = "";
            status["flag"] = "current status";
            user["info"] = Json::Value(Json::arrayValue);
            user["info"].append(status);
        });
        // The game's region was measured before: no speed test on the way.
        ptc::Region region;
        region.set_id(kRegion);
        ptc::last_speed_test_entity measured;
        measured.set_kbps(8000);
        region.set_last_speed_test(measured);
        RegionManager::getInstance()->setRegions({region});
        gls = webapi_test::signInToTestLobby(service.lobby(), lobbyWorker, GLS::Environment(),
                                             [this](const std::function<bool()>& done) { return pumpUntil(done); });
        // The sign-in may have recorded a failure without ending this function; going on would add
        // a listener through a pointer that may not be usable.
        ASSERT_FALSE(HasFailure());
        // The counter is shared with the listener, which captures the pointer by value and not the
        // fixture. Tests note the count before a click and wait until it has grown, which shows
        // that the room answer really came.
        roomAnswers = std::make_shared<int>(0);
        listenerId = gls->addListener([count = roomAnswers](GLSEventData* event) {
            if (event->code == Tarnix::GlsEvent_RoomInfo) ++*count;
            return false;
        });
    }

    void TearDown() override {
        // Starts are ended while the lobby is still signed in, as they may still be waiting for
        // its answers.
        endStarts();
        // The order matters: the listener goes while the instance lives, the instance is shut down
        // before its worker thread is destroyed, and the instance itself goes last. The check
        // covers a set-up that ended before the sign-in.
        if (gls) {
            gls->removeListener(listenerId);
            unregisterLobbyServices();
            GLS::shutdownInstance();
            lobbyWorker.reset();
            GLS::destroyInstance();
            gls = nullptr;
            CoreSettings::setTlsCaFile("");
        }
        // Done just for tests that called connectPad. The disconnect is announced before the
        // controller list is emptied and the manager destroyed.
        if (padConnected) {
            cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
            cocos2d::Controller::removeAllControllers();
            JoystickManager::destroyInstance();
        }
        // These values live in singletons and statics and would outlast the fixture. The input
        // mode is put back because the locked-room test switches it to 0.
        RegionManager::getInstance()->setRegions({});
        UserProfile::getInstance()->setCustomUserprofileGaming(false);
        UserProfile::getInstance()->setCustomUserprofileFighting(false);
        ChatStore::get().onlineStates.erase(kFriend);
        ChatStore::get().onlineStates.erase(kDemoPlayer);
        FocusInputState::inputMode = 1;
        ProfileFixture::TearDown();
    }

    // Changes the records of the demo player and his friend.
    void editAccounts(const std::function<void(Json::Value& user)>& edit) {
        // The edit runs inside withState on the service's own records, so it must come before the
        // page asks for them. A record without an id reads as -1.
        service.withState([&](Json::Value& state) {
            for (auto& entry : state["accounts"]["accounts"]) {
                const int id = entry["user"].get("id", -1).asInt();
                if (id == kFriend || id == kDemoPlayer) edit(entry["user"]);
            }
        });
    }

    // The lobby says the account plays: alone (mode 1) or in a room (mode 3).
    void plays(int account, int gameMode, int roomId = -1,
               Tarnix::GlsObservableGameList::ObservableGame game = {}) {
        // Without the last argument the observable game is empty, so just the watch test supplies
        // spectators. A status with no room keeps roomId at -1.
        Tarnix::GlsAccountStatus status;
        status.accountId = account;
        status.online = 1;
        status.playing.id = kGame;
        status.playing.name = "星际突击";
        status.playing.gameMode = gameMode;
        status.playing.roomId = roomId;
        status.playing.observable = game;
        service.lobby().setAccountStatus(status);
    }

    // Opens the page and waits until its status item tells the lobby's word.
    CountInfoItem* statusOf(int account, const std::string& shows) {
        // The member is replaced here, so later checks through page concern the page opened last.
        page = openPage(account);
        if (!page) return nullptr;
        CountInfoItem* item = nullptr;
        // The block and its item are looked up anew in each round, because the page may not have
        // built them yet and the text arrives later than the item.
        const bool told = pumpUntil([&] {
            auto* count = dynamic_cast<CountInfoLayout*>(page->getBlock("CountInfoLayout"));
            item = count ? count->getStatusItem() : nullptr;
            return item && item->getContent() == shows;
        });
        EXPECT_TRUE(told) << "the status item never showed " << shows;
        // An item that exists but never showed the text is also returned as null, so callers
        // assert on the result before touching it.
        return told ? item : nullptr;
    }

    // Seats fill from position 0 upwards with accounts from 30000: room(61, 4, 2, true) has 30000
    // on 0 and 30001 on 1, and 2 is the first free one. The locked flag only marks the room; the
    // password itself is given to addRoom.
    Tarnix::GlsRoomRecord room(int roomId, int seats, int taken, bool locked = false) {
        Tarnix::GlsRoomRecord record;
        record.roomId = roomId;
        record.game.gameId = kGame;
        record.game.name = "星际突击";
        record.game.maxPlayer = seats;
        record.regionId = kRegion;
        record.roomName = "周末开黑";
        record.hasPassword = locked;
        for (int i = 0; i < taken; ++i) record.players.push_back(seat(i, 30000 + i));
        return record;
    }

    // The demo service's night skin, tried on from the shop at 300 gold.
    ptc::skin nightSkin() {
        ptc::skin night;
        night.set_skin_id("night");
        night.set_skin_name("夜空");
        night.set_pic_url(service.mediaUrl() + "/pictures/userinfo/skin_night.png");
        night.set_plist_url(service.mediaUrl() + "/skins/night.plist");
        return night;
    }
    // The lobby's push in the first try-on test repeats the id 9901 and the type 23, and the
    // expected question repeats the 300 gold. Change them together.
    static ptc::chargepoint_entity skinPrice() {
        ptc::chargepoint_entity price;
        price.set_chargepoint_id(9901);
        price.set_gold(300);
        price.set_type(23);
        return price;
    }

    // Collected afresh from the running scene on each call. The pointers are not owned, so a list
    // should not be kept across frames in which a box may close.
    static std::vector<DialogMessage*> questions() {
        return chat_test::descendantsOf<DialogMessage>(cocos2d::Director::getInstance()->getRunningScene());
    }
    // Pumps frames until a box with exactly this text stands, and returns null when the wait runs
    // out. It records no failure itself, so the caller has to assert. With several equal boxes the
    // last one is taken.
    DialogMessage* waitForQuestion(const std::string& text) {
        DialogMessage* found = nullptr;
        pumpUntil([&] {
            for (DialogMessage* box : questions()) {
                if (messageOf(box) == text) found = box;
            }
            return found != nullptr;
        });
        return found;
    }
    // Looks once without pumping a frame. It serves to show that a question is absent, where
    // waitForQuestion would first use up its whole wait.
    static DialogMessage* waitForQuestionNow(const std::string& text) {
        for (DialogMessage* box : questions()) {
            if (messageOf(box) == text) return box;
        }
        return nullptr;
    }
    // The button is found by its title, so a test does not depend on the order of buttons.
    void pressTitled(DialogMessage* box, const std::string& title) {
        for (size_t i = 0; i < box->getButtonCount(); ++i) {
            if (box->getButton(static_cast<int>(i))->getTitleText() == title) {
                webapi_test::touchCentre(pump, box->getButton(static_cast<int>(i)));
                pump.frames(2);
                // Leaves at once, because the press may have closed the box and the loop must not
                // ask it for further buttons.
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }
    // Counts from the start of the test, not since the last click. Tests therefore compare with an
    // earlier count, or use an exact number where no earlier case could have asked.
    size_t lobbyAsked(const std::string& op) { return service.lobby().requests(op).size(); }
    // The second argument is the length of the request list at an earlier moment: with 12 requests
    // noted then, the search begins at index 12 and ignores what opening the page had asked.
    bool webApiAsked(const std::string& action, size_t since) {
        const auto all = service.webApi().requests();
        for (size_t i = since; i < all.size(); ++i) {
            if (all[i].action() == action) return true;
        }
        return false;
    }
    // Presses the button as a keyboard user does: focus, then Enter.
    void pressByKeys(cocos2d::ui::Widget* button) {
        // The focus is set directly, so the test does not depend on how the arrow keys walk
        // through the dialog.
        FocusManager::setFocus(button);
        stroke(KeyCode::KEY_ENTER);
        pump.frames(2);
    }
    // Every start still asking is answered no, until none runs.
    void endStarts() {
        // One answer may bring up the next question, so the boxes are gathered again in each round
        // until neither a waiting dialog nor a start is left. A failure is recorded but does not
        // stop the rest of the clean-up.
        EXPECT_TRUE(pumpUntil([&] {
            for (DialogMessage* box : questions()) {
                // A box without buttons has no button 0 to touch and is passed over.
                if (box->getButtonCount() > 0) webapi_test::touchCentre(pump, box->getButton(0));
            }
            return DialogWaiting::workingCount() == 0 && PrecedeList::liveCount() == 0;
        }));
    }
    void leavePage() {
        // The starts end first, while the scenes they belong to still stand. After the pop, page
        // keeps its old value although the scene may be gone, so it must not be used until it is
        // set again.
        endStarts();
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }

    void connectPad() {
        // The manager must listen before the connect event is sent, or it would miss the
        // controller.
        JoystickManager::getInstance()->startListening();
        cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
        // Tells TearDown that there is a controller to take away again.
        padConnected = true;
        pump.frames(1);
    }
    void padDown(int key) {
        // Press and release are separate events with a frame between them, as with a real button.
        // A full press is padDown followed by padUp with the same key.
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
        pump.frames(1);
    }
    void padUp(int key) {
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
        pump.frames(2);
    }

    // Connect, button and disconnect events all carry this name and the id below, so that they
    // speak of one and the same controller.
    static constexpr const char* kPad = "profile test pad";
    static constexpr int kPadId = 14;
    bool padConnected = false;
    // The fixture owns the worker, while gls is a borrowed pointer to the singleton. That is why
    // TearDown resets the one and destroys the other through GLS.
    std::unique_ptr<WorkThread> lobbyWorker;
    GLS* gls = nullptr;
    int listenerId = -1;
    std::shared_ptr<int> roomAnswers;
    // Not owned: the director holds the scene. Tests set it to null once they have seen the page
    // leave.
    UserProfileScene* page = nullptr;
};

// Each case goes the whole way: set the lobby's word, open the page, click, check the answer, then
// show that an answer without a click does nothing.
TEST_F(ProfileGames, ARoomClickAsksTheLobbyAndFollowsItsAnswer) {
    struct Case {
        const char* what;
        int roomId;
        int taken;
        bool queued;
        std::string toast;
        std::string question;
    };
    // Room 51 has 4 of 4 seats taken and room 52 has 1 of 4. Room 50 of the first case is
    // deliberately never added, so the lobby refuses it.
    service.lobby().addRoom(room(51, 4, 4), "");
    service.lobby().addRoom(room(52, 4, 1), "");
    const std::string playing = Utils::formatLocalized("friend_mulitgame_lab", std::string("星际突击"));
    const Case cases[] = {
        {"a room the lobby does not know", 50, 0, false, Utils::formatLocalized("gls_fail", 1, std::string(lobbytest::kNoSuchRoom)),
         ""},
        {"a full room", 51, 4, false, "", Utils::getString("room_full_tips")},
        {"a room with a seat while the user queues", 52, 1, true, "",
         Utils::getString("room_connect_queue_tips_queue")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plays(kFriend, 3, c.roomId);
        // Set anew for each case, so a queue never carries over. An entry in the queue list is
        // what makes the user count as queued, and its region 7 must come back in the request to
        // leave.
        Tarnix::GlsRunningGames running;
        running.result = 0;
        if (c.queued) {
            Tarnix::GlsQueueEntry entry;
            entry.regionId = 7;
            running.queue.queues.push_back(entry);
        }
        service.lobby().setRunningGames(kDemoPlayer, running);
        CountInfoItem* status = statusOf(kFriend, playing);
        ASSERT_NE(status, nullptr);
        // Both counts are taken after the page has opened, so whatever opening it asked is not
        // held against the click.
        const size_t queried = lobbyAsked("QueryRoomInfo");
        const size_t runningAsked = lobbyAsked("RequestRunningGame");
        const int answers = *roomAnswers;

        webapi_test::touchCentre(pump, status);
        ASSERT_TRUE(pumpUntil([&] { return *roomAnswers > answers; }));
        // Exactly one more: a click must not ask twice.
        ASSERT_EQ(lobbyAsked("QueryRoomInfo"), queried + 1);
        EXPECT_EQ(service.lobby().requests("QueryRoomInfo").back().args["roomId"].asInt(), c.roomId);
        EXPECT_EQ(page->getLastCountItem(), 0) << "the answer ends the pending click";
        if (!c.toast.empty()) {
            EXPECT_TRUE(toastShows(c.toast));
        }
        // Only the full room has 4 seats taken. The extra frames give a mistaken further request
        // time to go out before its absence is checked.
        if (c.taken == 4) {
            ASSERT_NE(waitForQuestion(c.question), nullptr);
            pump.frames(5);
            EXPECT_EQ(lobbyAsked("RequestRunningGame"), runningAsked) << "a full room asks nothing more";
        }
        if (c.queued) {
            DialogMessage* box = waitForQuestion(c.question);
            ASSERT_NE(box, nullptr);
            // Cancel is tried first. No case before this one leaves a queue, so the count of
            // LeaveQueue can be compared with plain 0 here and plain 1 below.
            pressTitled(box, Utils::getString("common_cancel"));
            ASSERT_TRUE(pumpUntil([&] { return questions().empty(); }));
            pump.frames(3);
            EXPECT_EQ(lobbyAsked("LeaveQueue"), 0u) << "cancel keeps the queue";

            // Again, and at once: the queue is left and the join checks the
            // controller for the player's last game first.
            webapi_test::touchCentre(pump, status);
            box = waitForQuestion(c.question);
            ASSERT_NE(box, nullptr);
            // By keys, so that the controller check sees a keyboard user.
            pressByKeys(box->getButton(1));
            ASSERT_TRUE(pumpUntil([&] { return lobbyAsked("LeaveQueue") == 1; }));
            EXPECT_EQ(service.lobby().requests("LeaveQueue").back().args["regionIds"][0].asInt(), 7);
            GameDetailNoGamePadDialog* tip = nullptr;
            ASSERT_TRUE(pumpUntil([&] {
                tip = shown<GameDetailNoGamePadDialog>();
                return tip != nullptr;
            }));
            // The picture comes from the played game that SetUp wrote into the accounts, not from
            // the room's record.
            EXPECT_EQ(tip->getPicture(), kFriendPicture);
            // Closes the tip, so that the join does not go on; leavePage answers whatever is still
            // asking.
            stroke(KeyCode::KEY_ESCAPE);
        }
        // A room answer nobody clicked for is left alone.
        const int before = *roomAnswers;
        // The count is compared, not required to be zero, because in the full-room case the
        // earlier message may still be standing.
        const size_t shownBefore = questions().size();
        // The question goes straight to the lobby client, past the page. Room 51 is chosen because
        // its answer would bring the full-room message if the page took it for its own click.
        ASSERT_EQ(GLS::getInstance()->queryRoomInfo(51), 0);
        ASSERT_TRUE(pumpUntil([&] { return *roomAnswers > before; }));
        pump.frames(3);
        EXPECT_EQ(questions().size(), shownBefore) << "no full-room message without a click";
        leavePage();
    }
}

TEST_F(ProfileGames, ALockedRoomAsksItsPasswordAndTheJoinCarriesIt) {
    // Touch mode: the controller check lets the join through.
    FocusInputState::inputMode = 0;
    // The record says that the room is locked and the second argument is the password the lobby
    // expects. The four keys struck below spell the same word.
    service.lobby().addRoom(room(61, 4, 2, true), "BAXY");
    plays(kFriend, 3, 61);
    // An empty queue list, so the question about leaving a queue does not come between the click
    // and the password.
    Tarnix::GlsRunningGames running;
    running.result = 0;
    service.lobby().setRunningGames(kDemoPlayer, running);
    CountInfoItem* status = statusOf(kFriend, Utils::formatLocalized("friend_mulitgame_lab", std::string("星际突击")));
    ASSERT_NE(status, nullptr);
    webapi_test::touchCentre(pump, status);

    RoomPasswdInputDialog* input = nullptr;
    const std::string tips = Utils::formatLocalized("room_join_game_tips", std::string("周末开黑"), std::string("星际突击"));
    bool tipsSeen = false;
    ASSERT_TRUE(pumpUntil([&] {
        // Kept once true, since the tips could appear in one round and be gone in the next.
        for (DialogMessage* box : questions()) tipsSeen = tipsSeen || messageOf(box) == tips;
        input = shown<RoomPasswdInputDialog>();
        if (!input) {
            // The start's other questions are agreed to.
            for (DialogMessage* box : questions()) {
                // The last button is the agreeing one: of two buttons that is index 1. endStarts
                // touches index 0 to refuse.
                if (box->getButtonCount() > 0) pressTitled(box, box->getButton(static_cast<int>(box->getButtonCount()) - 1)->getTitleText());
            }
        }
        return input != nullptr;
    }));
    EXPECT_FALSE(tipsSeen) << "a locked room asks its password instead of the join tips";
    for (KeyCode key : {KeyCode::KEY_B, KeyCode::KEY_A, KeyCode::KEY_X, KeyCode::KEY_Y}) stroke(key);
    ASSERT_EQ(input->getPassword(), "BAXY");
    // Noted before the room is entered, so the loop below ends with the join that follows the
    // password.
    const size_t joins = lobbyAsked("JoinRoom");
    ASSERT_TRUE(pumpUntil([&] {
        // Checked before anything is pressed, so no further button is touched once the join has
        // gone out.
        if (lobbyAsked("JoinRoom") > joins) return true;
        if (RoomPasswdInputDialog* open = shown<RoomPasswdInputDialog>()) {
            // The dialog's enter button is found by its title among its descendants. It is pressed
            // again in a later round if the dialog still stands.
            for (auto* button : chat_test::descendantsOf<cocos2d::ui::Button>(open)) {
                if (button->getTitleText() == Utils::getString("room_passwd_enter_room")) webapi_test::touchCentre(pump, button);
            }
        }
        for (DialogMessage* box : questions()) {
            if (box->getButtonCount() > 0) pressTitled(box, box->getButton(static_cast<int>(box->getButtonCount()) - 1)->getTitleText());
        }
        return false;
    }));
    const Json::Value asked = service.lobby().requests("JoinRoom").back().args;
    EXPECT_EQ(asked["roomId"].asInt(), 61);
    // room(61, 4, 2, true) took positions 0 and 1, so the free ones are 2 and 3.
    EXPECT_EQ(asked["position"].asInt(), 2) << "the first free seat";
    EXPECT_EQ(asked["password"].asString(), "BAXY");
    // The game scene of the joined room ends the start; it is left again.
    if (pumpUntil([] { return dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()); },
                  std::chrono::seconds(5))) {
        // Not required: if no game scene comes within the five seconds, the test goes on without a
        // failure, because the join request has already been checked.
        cocos2d::Director::getInstance()->popScene();
    }
    leavePage();
}

TEST_F(ProfileGames, AWatchChecksTheSpectatorsThenAsksToWatchByTheShownName) {
    Tarnix::GlsObservableGameList::ObservableGame game;
    game.id = 71;
    game.game.gameId = kGame;
    game.game.name = "星际突击";
    game.regionId = kRegion;
    game.players = {seat(0, kFriend)};
    // Two places to watch: 2 watchers fill the game, and 1 leaves one place free. The user's own
    // game has 0, so there it is the account and not the number that stops the start.
    game.maxObservers = 2;
    const std::string playing = Utils::formatLocalized("friend_gameing_lab", std::string("星际突击"));

    struct Case {
        const char* what;
        int account;
        int watchers;
        bool toast;
        bool asks;
    };
    const Case cases[] = {
        {"the user's own game", kDemoPlayer, 0, false, false},
        {"a game with all its watchers", kFriend, 2, true, false},
        {"a game with room to watch", kFriend, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so that the watchers of one case do not add up with those of the
        // next.
        Tarnix::GlsObservableGameList::ObservableGame shownGame = game;
        for (int i = 0; i < c.watchers; ++i) shownGame.otherPlayers.push_back(seat(i, 40000 + i));
        plays(c.account, 1, -1, shownGame);
        // The lobby learns of the game just for the case that should reach it; the other two must
        // stop on the page.
        if (c.asks) {
            Tarnix::GlsObserveGameResult::ObserveGsInfo where;
            where.id = game.id;
            where.gsAddress = "127.0.0.1";
            service.lobby().addObservableGame(shownGame, where);
        }
        CountInfoItem* status = statusOf(c.account, playing);
        ASSERT_NE(status, nullptr);
        // Taken after the page has opened, so the search for game_info covers only what the click
        // caused.
        const size_t since = service.webApi().requests().size();
        webapi_test::touchCentre(pump, status);
        pump.frames(3);
        if (c.toast) {
            EXPECT_TRUE(toastShows(Utils::getString("obverselist_game_full")));
        }
        if (!c.asks) {
            // There is no event to wait for when nothing should happen, so some frames pass before
            // the absence of a start is checked.
            pump.frames(5);
            EXPECT_EQ(PrecedeList::liveCount(), 0) << "no start";
            EXPECT_FALSE(webApiAsked("game_info", since));
            leavePage();
            continue;
        }
        // The expected text is built from the title the page shows at this moment, which ties the
        // question to the displayed name.
        const std::string tips = Utils::formatLocalized("userprofile_observe_tip", page->getPageTitle()->getString());
        DialogMessage* box = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (DialogMessage* shownBox : questions()) {
                if (messageOf(shownBox) == tips) box = shownBox;
            }
            return box != nullptr;
        }));
        // Guards the comparison above: with an empty title on both sides the texts would match
        // without proving that a name was shown.
        ASSERT_FALSE(page->getPageTitle()->getString().empty());
        // Counted over the whole test, so this also shows that the two earlier cases never asked.
        ASSERT_EQ(lobbyAsked("RequestObserveGame"), 1u);
        const Json::Value asked = service.lobby().requests("RequestObserveGame").back().args;
        EXPECT_EQ(asked["watchId"].asInt(), game.id);
        EXPECT_EQ(asked["gameId"].asInt(), kGame);
        // Refusing ends the start before a game scene opens, which the two checks below confirm.
        pressTitled(box, Utils::getString("common_cancel"));
        ASSERT_TRUE(pumpUntil([] { return PrecedeList::liveCount() == 0; }));
        EXPECT_EQ(dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
        leavePage();
    }
}

// Goes through a whole purchase: a refusal for too little gold, a second try that succeeds, the
// lobby's push, and the return to the page. At the end a second try-on is left with B.
TEST_F(ProfileGames, TheTryOnAsksOnceBuysInGoldAndTheLobbysWordShowsTheSuccessOnce) {
    const ptc::skin night = nightSkin();
    const ptc::chargepoint_entity price = skinPrice();
    // The first purchase finds too little gold; the second goes through.
    auto refusals = std::make_shared<int>(1);
    // The counter is tested and then lowered: the first purchase sees 1 and gets -108, the second
    // sees 0 and gets ret 0. It is shared so that it outlives each call of the handler.
    service.webApi().handle("money", "purchase", [refusals](const webapitest::WebApiRequest&) {
        if ((*refusals)-- > 0) return webapitest::WebApiReply::json(R"({"ret":-108,"msg":"金币不足"})");
        return webapitest::WebApiReply::json(R"({"ret":0,"msg":"ok"})");
    });
    connectPad();
    page = UserProfileScene::create(kDemoPlayer, 1, night, price);
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == "night"; })) << "the tried skin is worn";
    ASSERT_TRUE(settle());
    TestSkinShade* shade = page->getPreviewShade();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(page->getChildByName(TestSkinShade::kName), shade);

    const std::string asks = Utils::formatLocalized("test_skin_dialog_title", std::string("夜空"), 300);
    // Counts over the whole test, so the expected values run 0, 1 and 2, and stay at 2 after the
    // try-on left with B.
    auto purchases = [&] {
        size_t count = 0;
        for (const auto& request : service.webApi().requests()) count += request.action() == "purchase" ? 1 : 0;
        return count;
    };
    // A opens the confirmation; the second A is the confirmation's own and buys.
    padDown(TestSkinShade::kKeyA);
    padUp(TestSkinShade::kKeyA);
    ASSERT_NE(waitForQuestion(asks), nullptr);
    // Frames pass so that a confirmation which wrongly took the opening press as its own would
    // have bought by now.
    pump.frames(3);
    EXPECT_EQ(purchases(), 0u) << "nothing bought before the user's word";
    padDown(TestSkinShade::kKeyA);
    padUp(TestSkinShade::kKeyA);
    size_t asked = 0;
    // None is allowed too, as the press may already have closed the box. Two would mean that the
    // shade under the confirmation answered the same press.
    for (DialogMessage* box : questions()) asked += messageOf(box) == asks ? 1 : 0;
    EXPECT_LE(asked, 1u) << "one confirmation";
    ASSERT_TRUE(pumpUntil([&] { return purchases() == 1; }));
    EXPECT_EQ(service.webApi().requests().back().param("money"), "gold");
    ASSERT_TRUE(pumpUntil([&] { return shown<GameNoEnoughMoneyDialog>() != nullptr; })) << "the recharge offer";
    ASSERT_TRUE(settle());
    if (auto* offer = shown<GameNoEnoughMoneyDialog>()) offer->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return shown<GameNoEnoughMoneyDialog>() == nullptr; }));
    // Whatever the offer opened is left again, once it has opened: the
    // offer's own question may be answered before it is dismissed, and
    // what that answer opens comes at a later frame.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    ASSERT_TRUE(pumpUntil([&] {
        // Takes off one scene per round until the page itself is the running one again; the next
        // press must reach its shade.
        if (cocos2d::Director::getInstance()->getRunningVirtualScene() == page) return true;
        cocos2d::Director::getInstance()->popScene();
        return false;
    }));
    ASSERT_TRUE(settle());

    // Again, the dress box left ticked; the lobby confirms the purchase.
    padDown(TestSkinShade::kKeyA);
    padUp(TestSkinShade::kKeyA);
    DialogMessage* confirmation = waitForQuestion(asks);
    ASSERT_NE(confirmation, nullptr);
    // Pressed by title this time, where the first purchase went through the controller.
    pressTitled(confirmation, Utils::getString("test_skin_buy_confirm"));
    ASSERT_TRUE(pumpUntil([&] { return purchases() == 2; }));
    EXPECT_TRUE(shade->isDressAfterBuy());
    // The try-on already wears the night skin. Going back to the default one makes sure that the
    // check for "night" below is met by the push and not by the try-on.
    page->applySkin(UserProfileScene::defaultSkin());
    Tarnix::GlsPush push;
    push.type = 13;
    // The record repeats the price's id and type and the skin's four fields, so that it describes
    // the purchase just made.
    Json::Value bought(Json::objectValue);
    bought["ret"] = 0;
    bought["msg"] = "ok";
    bought["charge_point"]["chargepoint_id"] = 9901;
    bought["charge_point"]["type"] = 23;
    bought["user_skin"]["skin_id"] = night.skin_id();
    bought["user_skin"]["skin_name"] = night.skin_name();
    bought["user_skin"]["pic_url"] = night.pic_url();
    bought["user_skin"]["plist_url"] = night.plist_url();
    // The push carries its record as text, so the JSON is written out into the content and not
    // nested.
    push.content = Json::FastWriter().write(bought);
    // Noted before the push, so that the request to wear the skin can only be one that came after
    // it.
    const size_t since = service.webApi().requests().size();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(pumpUntil([&] {
        if (cocos2d::Director::getInstance()->getRunningVirtualScene() == page) return true;
        cocos2d::Director::getInstance()->popScene();
        return false;
    }));
    ASSERT_TRUE(service.lobby().pushRecord(kDemoPlayer, 6, push));
    DialogMessage* success = waitForQuestion(Utils::getString("test_skin_buy_success_title"));
    ASSERT_NE(success, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == "night"; })) << "dressed at once";
    EXPECT_TRUE(pumpUntil([&] { return webApiAsked("checkout_user_skin", since); })) << "and worn from now on";
    // The page gives up the purchased skin once the message has been shown; the return to the page
    // further down relies on that.
    EXPECT_TRUE(page->getPurchasedSkin().skin_id().empty()) << "shown once";
    ASSERT_TRUE(settle());
    pressTitled(success, Utils::getString("test_skin_buy_success_go"));
    // The page stays and only the try-on ends: the shade is gone both by its name and through the
    // getter, and the mode is 0.
    ASSERT_TRUE(pumpUntil([&] { return page->getChildByName(TestSkinShade::kName) == nullptr; }));
    EXPECT_EQ(page->getPreviewShade(), nullptr);
    EXPECT_EQ(page->getMode(), 0);
    ASSERT_TRUE(settle());
    // Coming back to the page shows nothing again.
    cocos2d::Director::getInstance()->pushScene(UserProfileScene::create(kFriend));
    pump.frames(3);
    // Pushing another page and popping it makes this one enter again, which is when a kept success
    // message would come up a second time.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    EXPECT_EQ(waitForQuestionNow(Utils::getString("test_skin_buy_success_title")), nullptr);
    leavePage();

    // B leaves a try-on at once.
    page = UserProfileScene::create(kDemoPlayer, 1, ptc::skin(), price);
    // This try-on has an empty skin, so there is no worn skin to wait for; the wait is for the
    // page to be the running scene.
    cocos2d::Director::getInstance()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() == page; }));
    ASSERT_TRUE(settle());
    padDown(TestSkinShade::kKeyB);
    padUp(TestSkinShade::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() != page; }));
    EXPECT_EQ(purchases(), 2u);
    // The page has left the stage, so the pointer must not be used any more.
    page = nullptr;
}

// The service refuses every purchase here, so no success can change the page while the presses are
// counted.
TEST_F(ProfileGames, TwoPressesOfTheTryOnsBuyInOneFrameBuyOnce) {
    service.webApi().handle("money", "purchase", [](const webapitest::WebApiRequest&) {
        return webapitest::WebApiReply::json(R"({"ret":7,"msg":"售罄"})");
    });
    page = UserProfileScene::create(kDemoPlayer, 1, nightSkin(), skinPrice());
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == "night"; }));
    ASSERT_TRUE(settle());
    // A touch on the page opens the confirmation, as no controller is connected in this test.
    webapi_test::touchCentre(pump, page->getBlock("basicInfoLayout"));
    DialogMessage* confirmation =
        waitForQuestion(Utils::formatLocalized("test_skin_dialog_title", std::string("夜空"), 300));
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(settle());
    // The purchase waits over the try-on, under the confirmation, which
    // still stands for the second press.
    cocos2d::ui::Button* buy = nullptr;
    for (size_t i = 0; i < confirmation->getButtonCount(); ++i) {
        if (confirmation->getButton(static_cast<int>(i))->getTitleText() == Utils::getString("test_skin_buy_confirm")) {
            buy = confirmation->getButton(static_cast<int>(i));
        }
    }
    ASSERT_NE(buy, nullptr);
    // Worked out once, before the first tap, because the button may be gone or moved when the
    // second one is sent.
    const cocos2d::Vec2 centre =
        buy->convertToWorldSpace(cocos2d::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
    // Both taps are queued with no frame between them, so the single frame below hands them over
    // together. Pumping in between would let the first press finish and the test would no longer
    // show anything.
    cocos2d::InputInjector::getInstance()->tap(centre);
    cocos2d::InputInjector::getInstance()->tap(centre);
    pump.frames(1);
    auto purchases = [&] {
        size_t count = 0;
        for (const auto& request : service.webApi().requests()) count += request.action() == "purchase" ? 1 : 0;
        return count;
    };
    // Waits for at least one and then lets further frames pass. Stopping at the first purchase
    // would miss a second one that follows a little later.
    ASSERT_TRUE(pumpUntil([&] { return purchases() >= 1; }));
    ASSERT_TRUE(settle());
    pump.frames(3);
    EXPECT_EQ(purchases(), 1u) << "one press, one purchase";
    leavePage();
}

// The try-on without a controller: a touch asks, and the way back to the shop leaves the page with
// nothing bought.
TEST_F(ProfileGames, ATouchOnATryOnOffersThePurchaseAndBackToTheShopLeaves) {
    const ptc::skin night = nightSkin();
    const ptc::chargepoint_entity price = skinPrice();
    page = UserProfileScene::create(kDemoPlayer, 1, night, price);
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == "night"; }));
    ASSERT_TRUE(settle());
    TestSkinShade* shade = page->getPreviewShade();
    ASSERT_NE(shade, nullptr);

    // Anywhere on the page: here over the player's card.
    webapi_test::touchCentre(pump, page->getBlock("basicInfoLayout"));
    const std::string asks = Utils::formatLocalized("test_skin_dialog_title", std::string("夜空"), 300);
    DialogMessage* confirmation = waitForQuestion(asks);
    ASSERT_NE(confirmation, nullptr);
    // Counts all the boxes in the scene, so a second question of any text would fail here too.
    EXPECT_EQ(questions().size(), 1u) << "one confirmation";
    ASSERT_TRUE(settle());
    pressTitled(confirmation, Utils::getString("test_skin_return_shop"));
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() != page; }));
    // Looks through all requests of the test, so a purchase sent at any point since the page
    // opened would be found.
    for (const auto& request : service.webApi().requests()) EXPECT_NE(request.action(), "purchase");
    page = nullptr;
}

}  // namespace
