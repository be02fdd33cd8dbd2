// The in-game menu of a demo game as a player meets it, against the local
// Zerva service: the room list shows the lobby's rooms, a touch on the
// 4-seat room with two players takes the free seat through the start
// checks, and the game plays on the service's game server. The menu's room
// entry counts the room's seats and names who sits on each; its purchase
// explains itself once in words, its cards say their terms, and a click on
// a card buys it. A watched room game's spectator menu shows its seats and
// players too. An arena match meets the demo's opponent, whose head and
// name the battle overlay shows once the game server names him.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DemoLobbyFixture.h"
#include "2d/CCLabel.h"
#include "LobbyTestSupport.h"
#include "2d/CCScene.h"
#include "2d/CCTextLayout.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCRefPtr.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_media.h"
#include "api/records/calls_catalogue.h"
#include "arena/ArenaMatchStart.h"
#include "arena/ArenaServerChoice.h"
#include "battle/BattlePages.h"
#include "battle/GameBattleCountDown.h"
#include "battle/GameBattleHeadInfo.h"
#include "battle/GameBattleResultDialog.h"
#include "battle/ObverseGameList.h"
#include "battle/ObverseListLayer.h"
#include "battle/ObverseListScene.h"
#include "battle/ObverseSeries.h"
#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"
#include "battle/RoomScene.h"
#include "ChatTestSupport.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/FriendChatItem.h"
#include "chat/FriendListDialog.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "ingame/GameMenuRoomInviteItem.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "lobby/GLS.h"
#include "start/DialogConnectGS.h"
#include "gamepad/JoystickManager.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuBuy.h"
#include "ingame/GameMenuRoomManage.h"
#include "ingame/GameMenuRoomManageItem.h"
#include "ingame/GameMenuObserveRoomGame.h"
#include "ingame/GameRoomObserveManageDialog.h"
#include "ingame/GameUserHeaderImage.h"
#include "ingame/InGamePages.h"
#include "ingame/GlobalMenu.h"
#include "ingame/ObserveMenu.h"
#include "ingame/ObserveMenuLayout.h"
#include "purchase/BuyChargePointItemLayout.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/FirestShowBuyGameDialog.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/LabelFadeout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "LobbyTestServer.h"
#include "game/GameDanmu.h"
#include "gameserver/GameServer.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/GlsEvents.h"

namespace {

using KeyCode = cocos2d::EventKeyboard::KeyCode;

// The demo (tests/data/demo/accounts.json, rooms.json).
constexpr int kWeekendRoom = 3001;  // 周末开黑: four seats, 星河漫步 at the first, 阿杰 at the third
constexpr int kWatchedRoomGame = 913;  // 赛车·决赛 (spectate.json): two seats, 车神 and 漂移王
constexpr int kArenaGame = 1013;      // 拳皇对决 (arena.json)
constexpr int kArenaOpponent = 10002;  // 小伙伴, who an arena match meets (arena.json's lobby)
constexpr int kRoomGame = 1029;        // 消消乐, an arcade game for four (catalogue.json)

template <class T>
T* firstOf(cocos2d::Node* parent) {
    if (!parent) return nullptr;
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (auto* deeper = firstOf<T>(child)) return deeper;
    }
    return nullptr;
}

// What a seat row of the room list shows: its seat picture and the name.
struct SeatRow {
    std::string picture;
    std::string name;
};

SeatRow readSeat(GameMenuRoomManageItem* row) {
    SeatRow seen;
    for (cocos2d::Node* child : row->getChildren()) {
        if (auto* image = dynamic_cast<cocos2d::ui::ImageView*>(child)) {
            if (image->getFileName().rfind("game_room_", 0) == 0) seen.picture = image->getFileName();
        }
        if (auto* name = dynamic_cast<LabelFadeout*>(child)) seen.name = name->getLabel()->getString();
    }
    return seen;
}

std::string lastText(cocos2d::Node* node) {
    std::string text;
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<cocos2d::ui::Text*>(child)) text = label->getString();
    }
    return text;
}

std::vector<std::string> textsOf(cocos2d::Node* node) {
    std::vector<std::string> texts;
    for (cocos2d::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<cocos2d::ui::Text*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

// The demo's friend (accounts.json) playing beside the user from a client
// of his own, reduced to its two connections: signed in to the service's
// lobby, seated in a room there, streaming the room's game from its game
// server, and saying a line in the room's chat.
class FriendInTheRoom : public Tarnix::I_GlsNotify {
public:
    static constexpr int kAccount = 10002;
    static constexpr char kNickname[] = "小伙伴";

    ~FriendInTheRoom() override { leave(); }

    bool signIn(int lobbyPort) {
        Tarnix::GlsConnect::Description who;
        who.lobbyHost = "127.0.0.1";
        who.lobbyPort = lobbyPort;
        who.tlsCaFile = lobbytest::LobbyTestServer::caFile();
        who.accountId = kAccount;
        who.nickname = kNickname;
        who.deviceId = "demo-device-2";
        who.loginToken = "demo-token-2";
        return lobby.Start(who, this, 5000) == 0;
    }
    // Takes the seat, then plays the game the lobby's answer points at.
    bool sit(int roomId, int position, int gameMode) {
        if (lobby.JoinRoom(roomId, position, "") != 0) return false;
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, cocos2d::testing::kPatience, [&] { return joined.has_value(); }) ||
            joined->result != 0) {
            return false;
        }
        Tarnix::GsConnect::Description d;
        d.address = joined->room.gsAddress;
        d.tcpPort = joined->room.tcpPort;
        d.gameId = joined->room.gameId;
        d.roomId = roomId;
        d.gameMode = gameMode;
        d.accountId = kAccount;
        d.nickname = kNickname;
        d.deviceId = "demo-device-2";
        d.loginToken = "demo-token-2";
        d.tlsCaFile = zerva_test::GameServer::caFile();
        lock.unlock();
        return stream.Start(d, &gameSide, 10000).s_Code == 0;
    }
    // Starts a room game of his own, as its host on the first seat; answers
    // the room's id.
    int host(int gameId, const std::string& roomName) {
        if (lobby.JoinQueue({1}, gameId, 0, Tarnix::Game_Mode(4), Tarnix::Game_Payment(4), Tarnix::Input_Device(1),
                            -1, -1, false, roomName, "", -1, "", -1, -1) != 0) {
            return -1;
        }
        return playAssigned(gameId, 4);
    }
    // An arena match of his own (game mode 5), joined as the arena hall
    // joins one; answers the match's room id once its game streams.
    int arenaMatch(int gameId) {
        if (lobby.JoinQueue({1}, gameId, 0, Tarnix::Game_Mode(5), Tarnix::Game_Payment(4), Tarnix::Input_Device(0),
                            -1, -1, false, "", "", gameId, "", 0, -1) != 0) {
            return -1;
        }
        return playAssigned(gameId, 5);
    }
    // Streams the game of the server the lobby assigns, and tells the lobby
    // it started; the room's id, or -1.
    int playAssigned(int gameId, int gameMode) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, cocos2d::testing::kPatience, [&] { return assigned.has_value(); })) return -1;
        const Tarnix::GlsConnectGSInfo server = *assigned;
        lock.unlock();
        Tarnix::GsConnect::Description d;
        d.address = server.gsAddress;
        d.tcpPort = server.tcpPort;
        d.gameId = gameId;
        d.roomId = server.roomId;
        d.gameMode = gameMode;
        d.accountId = kAccount;
        d.nickname = kNickname;
        d.deviceId = "demo-device-2";
        d.loginToken = "demo-token-2";
        d.tlsCaFile = zerva_test::GameServer::caFile();
        if (stream.Start(d, &gameSide, 10000).s_Code != 0) return -1;
        lobby.TellResult(server.regionId, server.roomId, Tarnix::ConnectGS_Started, 0);
        return server.roomId;
    }
    // The host's kick of a player, and the game server's answer to it.
    std::optional<int> kick(int accountId) {
        stream.Kick(accountId);
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, cocos2d::testing::kPatience, [&] { return kickResult.has_value(); });
        return kickResult;
    }
    // The accounts of the room's seats as the game server last named them.
    std::vector<int> seatsHeard() {
        std::lock_guard<std::mutex> lock(mutex);
        return seats;
    }
    bool say(int roomId, const std::string& text) { return lobby.Chat(roomId, false, text) == 0; }
    void leave() {
        stream.Stop(false);
        lobby.Stop();
    }

    void notify(int code, void* data) override {
        if (!data) return;
        std::lock_guard<std::mutex> lock(mutex);
        if (code == Tarnix::GlsEvent_JoinRoom) joined = *static_cast<Tarnix::GlsJoinRoomResult*>(data);
        if (code == Tarnix::GlsEvent_GameServerAssigned) assigned = *static_cast<Tarnix::GlsConnectGSInfo*>(data);
        changed.notify_all();
    }
    void gameNotify(int code, void* data) {
        if (!data) return;
        std::lock_guard<std::mutex> lock(mutex);
        if (code == Tarnix::GsNotify_KickResult) kickResult = static_cast<Tarnix::GsIntsRecord<2>*>(data)->values[1];
        if (code == Tarnix::GsNotify_Records27) {
            seats.clear();
            for (const auto& seat : *static_cast<std::vector<Tarnix::GsRecord27>*>(data)) seats.push_back(seat.values[0]);
        }
        changed.notify_all();
    }

private:
    // The game server's notices, whose codes are not the lobby's.
    struct GameSide : Tarnix::I_GsNotify {
        explicit GameSide(FriendInTheRoom& owner) : owner(owner) {}
        void notify(int code, void* data) override { owner.gameNotify(code, data); }
        FriendInTheRoom& owner;
    };

    GameSide gameSide{*this};
    Tarnix::GlsConnect lobby;
    Tarnix::GsConnect stream;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Tarnix::GlsJoinRoomResult> joined;
    std::optional<Tarnix::GlsConnectGSInfo> assigned;
    std::optional<int> kickResult;
    std::vector<int> seats;
};

class InGameDemo : public lobby_test::DemoLobbyFixture {
protected:
    void SetUp() override {
        DemoLobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        // The demo's three regions, measured fast.
        std::vector<ptc::Region> regions;
        for (int id : {1, 2, 3}) {
            ptc::Region region;
            region.set_id(id);
            region.set_name("region " + std::to_string(id));
            region.mutable_last_speed_test().set_kbps(20000);
            regions.push_back(region);
        }
        RegionManager::getInstance()->setRegions(regions);
        UserProfile::getInstance()->setOptionDisplaySize(3);
        UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(true);
        // The demo player's balances (tests/data/demo/accounts.json).
        MyUser::setGold(300);
        MyUser::setCoin(5000);
        seatPad();
    }

    void TearDown() override {
        // The messaging link a case signed in goes before the service does,
        // and what it filed goes to no database of a later case.
        ImSystem::resetForTesting();
        ChatStore::get().historyOwner = 0;
        DemoLobbyFixture::TearDown();
    }

    // The demo player signed in to the service's instant messaging too, the
    // chat on as the service's switches leave it.
    void signInToMessaging() {
        Utils::setChatDisabled(false);
        CoreSettings::setImAddress("127.0.0.1", service.imPort());
        MyUser::setImUserSig("sig-10001");
        ImSystem::ImLogin(1400000000, "36862", std::to_string(kDemoPlayer), "sig-10001");
        ASSERT_TRUE(pumpUntil([] { return ImSystem::getState() == ImSystem::SignedIn; }));
    }

    RoomItem* roomItem(RoomLayer* layer, int roomId) {
        for (cocos2d::ui::Widget* row : layer->getListView()->getItems()) {
            for (int tag : {RoomListItem::kTagLeft, RoomListItem::kTagRight}) {
                RoomItem* item = static_cast<RoomListItem*>(row)->getRoomItem(tag);
                if (item && item->isVisible() && item->getRoom().roomId == roomId) return item;
            }
        }
        return nullptr;
    }

    // The start's questions are answered as a user goes on: the join tips
    // and whatever else asks to be confirmed.
    bool goOnUntil(const std::function<bool()>& done) {
        const std::string goOn = Utils::getString("common_sure");
        return pumpUntil(
            [&] {
                if (done()) return true;
                for (DialogMessage* box : messages()) {
                    for (size_t i = 0; i < box->getButtonCount(); ++i) {
                        cocos2d::ui::Button* button = box->getButton(static_cast<int>(i));
                        if (button->getTitleText() != goOn || !box->isShowing()) continue;
                        FocusManager::setFocus(button);
                        pressFocused(button);
                        break;
                    }
                }
                return false;
            },
            std::chrono::seconds(30));
    }

    // Ctrl and Alt together, let go: how a keyboard player opens the menu.
    void ctrlAlt() {
        auto* keys = cocos2d::InputInjector::getInstance();
        keys->keyPressed(KeyCode::KEY_CTRL);
        pump.frames(1);
        keys->keyPressed(KeyCode::KEY_ALT);
        pump.frames(1);
        keys->keyReleased(KeyCode::KEY_ALT);
        pump.frames(1);
        keys->keyReleased(KeyCode::KEY_CTRL);
        pump.frames(1);
    }

    // The room list, a touch on the weekend room, the start's questions
    // answered: the game runs on the service's game server.
    // The room list opened, and the card of the room once the list shows
    // it and its requests are done; null when it never does.
    RoomItem* roomOnList(int roomId, RoomScene** opened = nullptr) {
        RoomScene* list = RoomScene::create();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        if (opened) *opened = list;
        cocos2d::Director::getInstance()->pushScene(list);
        RoomItem* room = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            RoomLayer* layer = firstOf<RoomLayer>(list);
            room = layer ? roomItem(layer, roomId) : nullptr;
            return room != nullptr;
        })) << "the room list shows no room " << roomId;
        if (!room) return nullptr;
        EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
        return room;
    }

    // The friend's own room game, started by him as its host, joined from
    // the room list: the game scene once both players sit, null when not.
    GameScene* joinFriendsRoom(FriendInTheRoom& host, int* roomId, RoomScene** list = nullptr) {
        *roomId = host.host(kRoomGame, "小伙伴的房间");
        EXPECT_GT(*roomId, 0) << "the friend's room game did not start";
        if (*roomId <= 0) return nullptr;
        RoomItem* room = roomOnList(*roomId, list);
        EXPECT_NE(room, nullptr) << "the friend's room is not on the list";
        if (!room) return nullptr;
        webapi_test::touchCentre(pump, room);
        EXPECT_TRUE(goOnUntil([] { return gameScene() != nullptr && Global::getGameState() == 2; }));
        GameScene* scene = Global::getGameState() == 2 ? gameScene() : nullptr;
        if (!scene) return nullptr;
        GameSceneParam& param = scene->getParam();
        EXPECT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 2; })) << param.countSeatedPlayers();
        return scene;
    }

    GameScene* joinWeekendRoom() {
        RoomItem* room = roomOnList(kWeekendRoom);
        if (!room) return nullptr;
        EXPECT_EQ(room->getRoom().game.maxPlayer, 4);
        EXPECT_EQ(room->getRoom().players.size(), 2u);
        webapi_test::touchCentre(pump, room);
        EXPECT_TRUE(goOnUntil([] { return gameScene() != nullptr && Global::getGameState() == 2; }));
        return Global::getGameState() == 2 ? gameScene() : nullptr;
    }

    // The demo's arena match joined from its hall's record, the offer's start
    // and every question after it answered as a user goes on: true once the
    // game runs.
    bool startArenaMatch(int gameId = kArenaGame, int roomType = 0, std::vector<int> regions = {1}) {
        registerBattlePages();
        ptc::game_entity arena;
        arena.set_game_id(gameId);
        arena.set_fight_game_id(gameId);
        arena.set_room_type(roomType);
        if (GLS::getInstance()->joinQueue(ArenaMatchStart::joinParam(arena, std::move(regions), roomType, "")) != 0) {
            return false;
        }
        const std::string start = Utils::getString("gameinfo_start_game_lab");
        return pumpUntil(
            [&] {
                if (gameScene() && Global::getGameState() == 2) return true;
                for (DialogMessage* box : messages()) {
                    if (!box->isShowing() || box->getButtonCount() == 0) continue;
                    cocos2d::ui::Button* first = box->getButton(0);
                    auto* offer = dynamic_cast<DialogConnectGS*>(box);
                    if (offer ? offer->getPage() == DialogConnectGS::kStartPage : first->getTitleText() == start) {
                        FocusManager::setFocus(first);
                        pressFocused(first);
                    }
                }
                return false;
            },
            std::chrono::seconds(40));
    }


    GameMenu* openMenu(GameScene* scene) {
        ctrlAlt();
        GameMenu* menu = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            menu = firstOf<GameMenu>(firstOf<GlobalMenu>(scene));
            return menu && menu->getContent()->getNumberOfRunningActions() == 0;
        }));
        return menu;
    }

    template <class Entry>
    static Entry* entryOf(GameMenu* menu) {
        if (!menu) return nullptr;
        for (cocos2d::ui::Widget* item : menu->getList()->getItems()) {
            if (auto* found = dynamic_cast<Entry*>(item)) return found;
        }
        return nullptr;
    }

    std::vector<std::string> queriesOfService(const std::string& action) {
        std::vector<std::string> found;
        for (const auto& request : service.webApi().requests()) {
            if (request.action() == action) found.push_back(request.query);
        }
        return found;
    }

    template <class D>
    static std::vector<D*> dialogsOn(GameScene* scene) {
        std::vector<D*> found;
        for (cocos2d::Node* holder : {static_cast<cocos2d::Node*>(scene),
                                      static_cast<cocos2d::Node*>(cocos2d::Director::getInstance()->getRunningScene())}) {
            for (cocos2d::Node* child : holder->getChildren()) {
                if (auto* dialog = dynamic_cast<D*>(child)) found.push_back(dialog);
            }
        }
        return found;
    }
};

}  // namespace

TEST_F(InGameDemo, TheMenuOfAJoinedFourSeatRoomCountsItsPlayersAndNamesTheirSeats) {
    GameScene* scene = joinWeekendRoom();
    ASSERT_NE(scene, nullptr);
    GameSceneParam& param = scene->getParam();
    EXPECT_EQ(param.getRoomInfoId(), kWeekendRoom);
    // The game server names the room's players once the game runs.
    ASSERT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 3; })) << param.countSeatedPlayers();

    GameMenu* menu = openMenu(scene);
    ASSERT_NE(menu, nullptr);
    GameMenuRoomManage* manage = entryOf<GameMenuRoomManage>(menu);
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(lastText(manage), "3/4");

    // Resting on the entry opens its list: chat, invitations, the room, and
    // a row per seat, the player's own with his picture.
    FocusManager::setFocus(manage);
    pump.frames(2);
    auto* seats = dynamic_cast<GMenu*>(manage->getSubMenu());
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->getItems().size(), 7u);
    const SeatRow expected[] = {{"game_room_p1.png", "星河漫步"},
                                {"game_room_my.png", kDemoNickname},
                                {"game_room_p3.png", "阿杰"},
                                {"game_room_p4.png", "--"}};
    for (int seat = 1; seat <= 4; ++seat) {
        SCOPED_TRACE(seat);
        auto* row = dynamic_cast<GameMenuRoomManageItem*>(seats->getItems().at(static_cast<size_t>(seat + 2)));
        ASSERT_NE(row, nullptr);
        const SeatRow seen = readSeat(row);
        EXPECT_EQ(seen.picture, expected[seat - 1].picture);
        EXPECT_EQ(seen.name, expected[seat - 1].name);
    }
}

// Two players in one room, each on his own client: the one who sat first
// hears of the friend who joins from the game server, counts and names him
// in the menu, sees his chat fly under his head, and counts him out again
// when he leaves.
TEST_F(InGameDemo, AFriendWhoJoinsTheRoomIsCountedNamedAndHeardUnderHisHead) {
    GameScene* scene = joinWeekendRoom();
    ASSERT_NE(scene, nullptr);
    GameSceneParam& param = scene->getParam();
    ASSERT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 3; })) << param.countSeatedPlayers();

    FriendInTheRoom guest;
    ASSERT_TRUE(guest.signIn(service.lobbyPort()));
    // The weekend room's last free seat.
    ASSERT_TRUE(guest.sit(kWeekendRoom, 3, param.getStartInfo().desc.gameMode));
    ASSERT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 4; }))
        << "the game server never told of the friend: " << param.countSeatedPlayers();
    EXPECT_EQ(param.getPlayer(3).accountId, FriendInTheRoom::kAccount);

    // His profile completes his seat as he comes: his line flies under his
    // own head, before anything of the game asked for the players.
    ASSERT_TRUE(pumpUntil([&] { return param.getPlayer(3).isComplete(); })) << "no head of the friend's";
    ASSERT_TRUE(guest.say(kWeekendRoom, "一起来"));
    GameDanmuImpl* bubble = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto flying = webapi_test::descendantsOf<GameDanmuImpl>(scene);
        bubble = flying.empty() ? nullptr : flying.front();
        return bubble != nullptr;
    }));
    EXPECT_EQ(bubble->getText(), "一起来");
    EXPECT_EQ(bubble->getSender().accountId, FriendInTheRoom::kAccount);
    EXPECT_EQ(bubble->getSender().avatar, service.mediaUrl() + "/pictures/avatars/a10002.png");

    GameMenu* menu = openMenu(scene);
    ASSERT_NE(menu, nullptr);
    GameMenuRoomManage* manage = entryOf<GameMenuRoomManage>(menu);
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(lastText(manage), "4/4");
    FocusManager::setFocus(manage);
    pump.frames(2);
    auto* seats = dynamic_cast<GMenu*>(manage->getSubMenu());
    ASSERT_NE(seats, nullptr);
    ASSERT_EQ(seats->getItems().size(), 7u);
    auto* fourth = dynamic_cast<GameMenuRoomManageItem*>(seats->getItems().at(6));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(readSeat(fourth).name, FriendInTheRoom::kNickname);

    guest.leave();
    EXPECT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 3; })) << "the friend left";
}

// The friend's own room, joined from the room list: when its host sends the
// player away, the player's game tells him why and takes him back to the
// room list, and the host's game names the room's one player left.
TEST_F(InGameDemo, APlayerTheHostKicksIsToldWhyAndLeavesForTheRoomList) {
    FriendInTheRoom host;
    ASSERT_TRUE(host.signIn(service.lobbyPort()));
    int roomId = 0;
    RoomScene* list = nullptr;
    ASSERT_NE(joinFriendsRoom(host, &roomId, &list), nullptr);

    EXPECT_EQ(host.kick(kDemoPlayer), std::optional<int>(0)) << "the game server refused the host's kick";
    DialogMessage* told = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (DialogMessage* box : messages()) {
            if (box->isShowing() && webapi_test::messageOf(box) == Utils::getString("game_kicked_kicked_by_owner")) told = box;
        }
        return told != nullptr;
    })) << "the kicked player was never told";
    ASSERT_EQ(told->getButtonCount(), 1u);
    FocusManager::setFocus(told->getButton(0));
    pressFocused(told->getButton(0));
    ASSERT_TRUE(pumpUntil([&] {
        return cocos2d::Director::getInstance()->getRunningVirtualScene() == list && Global::getGameState() == 0;
    })) << "the kicked player is not back on the room list";
    EXPECT_TRUE(pumpUntil([&] { return host.seatsHeard() == std::vector<int>{FriendInTheRoom::kAccount}; }))
        << "the host's game never named the seats left";
}

// The friend's room joined from the room list: when he, the host, speaks,
// his line flies over the player's game under his own face, as the room's
// seats are named again and again.
TEST_F(InGameDemo, TheHostsLineFliesUnderHisFaceOnTheGuestsGame) {
    FriendInTheRoom host;
    ASSERT_TRUE(host.signIn(service.lobbyPort()));
    int roomId = 0;
    GameScene* scene = joinFriendsRoom(host, &roomId);
    ASSERT_NE(scene, nullptr);

    for (const char* line : {"欢迎", "准备好了吗"}) {
        SCOPED_TRACE(line);
        const size_t before = webapi_test::descendantsOf<GameDanmuImpl>(scene).size();
        ASSERT_TRUE(host.say(roomId, line));
        GameDanmuImpl* bubble = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            const auto flying = webapi_test::descendantsOf<GameDanmuImpl>(scene);
            bubble = flying.size() > before ? flying.back() : nullptr;
            return bubble != nullptr;
        }));
        EXPECT_EQ(bubble->getText(), line);
        EXPECT_EQ(bubble->getSender().accountId, FriendInTheRoom::kAccount);
        const std::string face = service.mediaUrl() + "/pictures/avatars/a10002.png";
        AnyImageView* avatar = bubble->getHead().avatar;
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return avatar->getRequestUrl() == face || avatar->getPendingUrl() == face; }))
            << "the bubble shows a blank face";
    }
}

TEST_F(InGameDemo, TheBuyDialogExplainsItselfOnceInWordsItsCardsSayTheirTermsAndAClickBuys) {
    GameScene* scene = joinWeekendRoom();
    ASSERT_NE(scene, nullptr);
    GameMenu* menu = openMenu(scene);
    GameMenuBuy* buy = entryOf<GameMenuBuy>(menu);
    ASSERT_NE(buy, nullptr);
    webapi_test::touchCentre(pump, buy);
    BuyGameDialog* dialog = nullptr;
    FirestShowBuyGameDialog* guide = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto dialogs = dialogsOn<BuyGameDialog>(scene);
        const auto guides = dialogsOn<FirestShowBuyGameDialog>(scene);
        dialog = dialogs.empty() ? nullptr : dialogs.front();
        guide = guides.empty() ? nullptr : guides.front();
        return dialog && guide;
    }));

    // The game itself and an hour of it, for gold: each card says its term.
    ASSERT_NE(dialog->getGoldRow(), nullptr);
    std::vector<BuyChargePointItemLayout*> cards;
    for (cocos2d::ui::Widget* cell : dialog->getGoldRow()->getItems()) {
        cards.push_back(dynamic_cast<BuyChargePointItemLayout*>(cell->getChildren().front()));
    }
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->getTerm()->getString(), "永久");
    EXPECT_EQ(cards[1]->getTerm()->getString(), "1小时");
    BuyChargePointItemLayout* hour = cards[1];
    ASSERT_EQ(hour->getChargepoint().deadline_time_increase(), 3600);

    // The guide over it says what each tab is for and what a click does;
    // the clicks it takes choose nothing.
    const struct {
        cocos2d::ui::ImageView* picture;
        std::vector<std::string> words;
    } steps[] = {
        {guide->getGoldPicture(), {Utils::getString("buygame_guide_gold_tips"), "点击任意处继续（1/2）"}},
        {guide->getCoinPicture(), {Utils::getString("buygame_guide_coin_tips"), "点击任意处开始选择（2/2）"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.words.back());
        ASSERT_TRUE(step.picture->isVisible());
        EXPECT_EQ(textsOf(step.picture), step.words);
        webapi_test::touchCentre(pump, hour);
        pump.frames(2);
    }
    ASSERT_TRUE(pumpUntil([&] { return dialogsOn<FirestShowBuyGameDialog>(scene).empty(); }));
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestShowBuyGameDialog()) << "once only";
    EXPECT_TRUE(queriesOfService("purchase").empty()) << "the guide's clicks bought nothing";
    ASSERT_EQ(dialogsOn<BuyGameDialog>(scene).size(), 1u);

    // Now a click on the hour buys it with gold.
    webapi_test::touchCentre(pump, hour);
    ASSERT_TRUE(pumpUntil([&] { return !queriesOfService("purchase").empty(); }));
    EXPECT_NE(queriesOfService("purchase").front().find("chargepointid=10012&money=gold"), std::string::npos)
        << queriesOfService("purchase").front();
    ASSERT_TRUE(pumpUntil([] { return MyUser::getGold() == 294 && DialogWaiting::workingCount() == 0; }))
        << MyUser::getGold();
    EXPECT_TRUE(dialogsOn<BuyGameDialog>(scene).empty());
}

TEST_F(InGameDemo, AWatchedRoomGamesSpectatorMenuShowsItsSeatsAndWhoSitsOnThem) {
    ObverseListScene* list = ObverseListScene::create({}, -1);
    ASSERT_NE(list, nullptr);
    cocos2d::Director::getInstance()->pushScene(list);
    // The second series: everything but the space games.
    ObverseListLayer* layer = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        layer = firstOf<ObverseListLayer>(list);
        return layer && layer->getSeriesEntries().size() >= 2;
    }));
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    webapi_test::touchCentre(pump, layer->getSeriesEntries()[1]);
    pump.frames(2);
    ObverseGameItem* tile = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (cocos2d::ui::Widget* row : layer->getGameList()->getItems()) {
            for (int tag = 1; tag <= ObverseGameListItem::kTiles; ++tag) {
                ObverseGameItem* item = static_cast<ObverseGameListItem*>(row)->getTile(tag);
                if (item->isVisible() && item->getGame().id == kWatchedRoomGame) tile = item;
            }
        }
        return tile != nullptr;
    }));
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    webapi_test::touchCentre(pump, tile);
    ASSERT_TRUE(goOnUntil([] { return gameScene() != nullptr && Global::getOvserveState() == 2; }));
    GameScene* scene = gameScene();
    GameSceneParam& param = scene->getParam();
    ASSERT_TRUE(param.isRoomGame());
    // The watcher is no player: two seats, both taken.
    ASSERT_TRUE(pumpUntil([&] { return param.countSeatedPlayers() == 2; })) << param.countSeatedPlayers();
    EXPECT_EQ(param.getMaxPlayer(), 2);

    // Any key opens the spectator menu; its room entry shows the room.
    ObserveMenu* eye = firstOf<ObserveMenu>(scene);
    ASSERT_NE(eye, nullptr);
    auto* keys = cocos2d::InputInjector::getInstance();
    keys->keyPressed(KeyCode::KEY_SPACE);
    pump.frames(1);
    keys->keyReleased(KeyCode::KEY_SPACE);
    ASSERT_TRUE(pumpUntil([&] { return eye->isMenuOpen(); }));
    pump.advance(0.3);  // the unfolding
    GameMenuObserveRoomGame* roomEntry = firstOf<GameMenuObserveRoomGame>(eye);
    ASSERT_NE(roomEntry, nullptr);
    webapi_test::touchCentre(pump, roomEntry);
    GameRoomObserveManageDialog* room = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto shown = dialogsOn<GameRoomObserveManageDialog>(scene);
        room = shown.empty() ? nullptr : shown.front();
        return room != nullptr;
    }));
    // A head per seat, each the seated player's.
    std::vector<std::string> seated;
    for (GameUserHeaderImage* head : webapi_test::descendantsOf<GameUserHeaderImage>(room)) {
        seated.push_back(head->getSlot().nickname);
    }
    EXPECT_EQ(seated, (std::vector<std::string>{"车神", "漂移王"}));
}

namespace {

// An arena match of the demo, joined as the arena hall joins it: the lobby
// seats the demo's opponent beside the player, the game server names both,
// and the battle overlay stops waiting for "the other player" and shows
// both heads with their names and scores once the lobby says the fight is on.
TEST_F(InGameDemo, AnArenaMatchMeetsTheDemosOpponentAndStopsWaitingForHim) {
    ASSERT_TRUE(startArenaMatch()) << "the arena game did not start";
    GameScene* scene = gameScene();
    GameSceneParam& param = scene->getParam();
    ASSERT_TRUE(param.isBattleGame());
    ASSERT_TRUE(pumpUntil([&] { return param.getPlayer(0).isValid() && param.getPlayer(1).isValid(); }))
        << "the game server names no opponent";
    EXPECT_EQ(param.getPlayer(0).accountId, kDemoPlayer);
    EXPECT_EQ(param.getPlayer(1).accountId, kArenaOpponent);

    GameBattleCountDown* countdown = firstOf<GameBattleCountDown>(scene);
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(countdown->getWaitImage(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !countdown->getWaitImage()->isVisible(); }))
        << "等待对手加入 stays over the match";
    // Both heads come with the players' records: the opponent's by his name.
    std::vector<GameBattleHeadInfo*> heads = webapi_test::descendantsOf<GameBattleHeadInfo>(scene);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_TRUE(pumpUntil([&] {
        return std::all_of(heads.begin(), heads.end(), [](GameBattleHeadInfo* head) {
            return head->getAvatar() != nullptr && head->getNameLabel() != nullptr;
        });
    })) << "a head stays the blank placeholder";
    std::vector<std::string> names;
    for (GameBattleHeadInfo* head : heads) {
        if (head->getNameLabel()) names.push_back(head->getNameLabel()->getString());
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "小伙伴"), names.end());
    // The lobby says the fight is on as the game starts: the opponent's head
    // is shown, his name and score beside it, as the player's own.
    GameBattleHeadInfo* opponent = heads[0]->isSelfPanel() ? heads[1] : heads[0];
    EXPECT_TRUE(pumpUntil([&] { return opponent->getState() == 4; })) << "the match stays before its fight";
    ASSERT_NE(opponent->getScoreLabel(), nullptr);
    EXPECT_TRUE(opponent->getAvatar()->isVisible());
    EXPECT_TRUE(opponent->getNameLabel()->isVisible());
    EXPECT_TRUE(opponent->getScoreLabel()->isVisible());
    EXPECT_EQ(opponent->getScoreLabel()->getString(), "1100");
}

// The demo's friend plays an arena match from a client of his own: the lobby
// seats the demo player against him, as it seats the friend against the demo
// player, so the game server names two players and the match goes on.
TEST_F(InGameDemo, TheFriendsArenaMatchMeetsTheDemoPlayer) {
    FriendInTheRoom buddy;
    ASSERT_TRUE(buddy.signIn(service.lobbyPort()));
    ASSERT_GT(buddy.arenaMatch(kArenaGame), 0) << "the friend's match did not start";
    const auto seats = service.lobby().seatsAround(FriendInTheRoom::kAccount);
    ASSERT_TRUE(seats.has_value());
    ASSERT_EQ(seats->size(), 2u) << "the friend waits for an opponent for good";
    EXPECT_EQ((*seats)[0].accountId, FriendInTheRoom::kAccount);
    EXPECT_EQ((*seats)[1].accountId, kDemoPlayer);
    EXPECT_TRUE(pumpUntil([&] { return buddy.seatsHeard().size() == 2; })) << "the game server names one player";
}

// The card arena (剑魂, played with the ninjas) as its home tile opens it:
// the regions the service lists offer it a region, where its match starts
// and meets the demo's opponent.
TEST_F(InGameDemo, TheCardArenasMatchStartsOnARegionItsStartOffers) {
    constexpr int kCardArena = 1016;  // home.json's card arena tile, arena.json's last arena game
    ptc::region_list::request listed;
    const auto regions = ask<ptc::region_list::response>(listed, "Client", "region_list");
    ASSERT_TRUE(regions && regions->ret() == 0);
    RegionManager::getInstance()->setRegions(regions->regions());
    std::vector<int> offered;
    for (const auto& [id, chosen] : ArenaServerChoice::candidates(kCardArena)) offered.push_back(id);
    ASSERT_FALSE(offered.empty()) << "no region hosts the card arena";
    ASSERT_TRUE(startArenaMatch(kCardArena, 1, offered)) << "the card match did not start";
    GameSceneParam& param = gameScene()->getParam();
    EXPECT_TRUE(param.isBattleGame());
    EXPECT_EQ(service.gameServer().description().get("gameId", -1).asInt(), kCardArena) << "the game streamed";
    EXPECT_TRUE(pumpUntil([&] { return param.getPlayer(1).isValid(); })) << "the game server names no opponent";
    EXPECT_EQ(param.getPlayer(1).accountId, kArenaOpponent);
}

// A demo match ends with its result: the player's client shows it, and the
// history, the hall's record, the ranking and the match's heads all read
// the new score.
TEST_F(InGameDemo, AFinishedMatchShowsItsResultAndReachesTheHistoryAndTheRanking) {
    ptc::GetArenaInfo::request hall;
    hall.set_game_id(kArenaGame);
    hall.set_fight_game_id(kArenaGame);
    const auto before = ask<ptc::GetArenaInfo::response>(hall, "Fight", "fight_game_record");
    ASSERT_TRUE(before && before->ret() == 0);
    const int score = before->fight_game_record().myrecord().score();
    const int fights = before->fight_game_record().myrecord().fight_count();

    ASSERT_TRUE(startArenaMatch()) << "the arena game did not start";
    GameSceneParam& param = gameScene()->getParam();
    ASSERT_TRUE(pumpUntil([&] { return param.getPlayer(1).isValid(); })) << "the game server names no opponent";
    // The match's time is up.
    service.gameServer().endMatches();
    GameBattleResultDialog* shown = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto dialogs = webapi_test::descendantsOf<GameBattleResultDialog>(
                cocos2d::Director::getInstance()->getRunningScene());
            shown = dialogs.empty() ? nullptr : dialogs.front();
            return shown != nullptr;
        },
        std::chrono::seconds(20)))
        << "the match's result never showed";
    EXPECT_EQ(shown->getResult().result(), 1) << "won";
    EXPECT_EQ(shown->getResult().score(), score + shown->getResult().changed_score());
    EXPECT_GT(shown->getResult().changed_score(), 0);
    const int now = shown->getResult().score();

    ptc::GetArenaHistory::request matches;
    matches.set_game_id(kArenaGame);
    matches.set_fight_game_id(kArenaGame);
    const auto history = ask<ptc::GetArenaHistory::response>(matches, "Fight", "fight_game_detail");
    ASSERT_TRUE(history && !history->fight_game_detail().empty());
    const auto& last = history->fight_game_detail().front();
    EXPECT_EQ(last.result(), 1);
    EXPECT_EQ(last.op_aid(), kArenaOpponent);
    EXPECT_EQ(last.my_score(), now);
    EXPECT_EQ(last.changed_score(), shown->getResult().changed_score());

    const auto after = ask<ptc::GetArenaInfo::response>(hall, "Fight", "fight_game_record");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fight_game_record().myrecord().score(), now);
    EXPECT_EQ(after->fight_game_record().myrecord().fight_count(), fights + 1);
    ptc::GetArenaRankList::request rank;
    rank.set_game_id(kArenaGame);
    rank.set_fight_game_id(kArenaGame);
    rank.set_page(1);
    rank.set_rows(20);
    const auto ranking = ask<ptc::GetArenaRankList::response>(rank, "Fight", "fight_game_rank");
    ASSERT_TRUE(ranking);
    int ranked = -1;
    for (const auto& row : ranking->ranklist().fight_game_rank_data()) {
        if (row.account_id() == kDemoPlayer) ranked = row.score();
    }
    EXPECT_EQ(ranked, now) << "the ranking's score of the player";
    ptc::GetUserBattleInfo::request heads;
    heads.set_game_id(kArenaGame);
    heads.set_account_ids(std::to_string(kDemoPlayer));
    const auto records = ask<ptc::GetUserBattleInfo::response>(heads, "Fight", "get_users_fight_info");
    ASSERT_TRUE(records && records->fight_info().size() == 1u);
    EXPECT_EQ(records->fight_info()[0].score(), now) << "the match's head";
}

}  // namespace

namespace {

// The demo's games to watch: a member's game wears its VIP or SVIP badge
// before its name, not over its first character.
TEST_F(InGameDemo, TheBadgesOfTheGamesToWatchStandBeforeTheirNames) {
    ObverseListScene* list = ObverseListScene::create({}, -1);
    ASSERT_NE(list, nullptr);
    cocos2d::Director::getInstance()->pushScene(list);
    ObverseListLayer* layer = nullptr;
    std::vector<ObverseGameItem*> badged;
    ASSERT_TRUE(pumpUntil([&] {
        layer = firstOf<ObverseListLayer>(list);
        if (!layer || !layer->getGameList()) return false;
        badged.clear();
        for (cocos2d::ui::Widget* row : layer->getGameList()->getItems()) {
            for (int tag = 1; tag <= ObverseGameListItem::kTiles; ++tag) {
                ObverseGameItem* tile = static_cast<ObverseGameListItem*>(row)->getTile(tag);
                cocos2d::Node* badge = tile->getChildByTag(ObverseGameItem::kTagVip);
                if (tile->isVisible() && badge && badge->isVisible()) badged.push_back(tile);
            }
        }
        return badged.size() >= 2;
    })) << "the demo's SVIP and VIP games to watch";
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    for (ObverseGameItem* tile : badged) {
        SCOPED_TRACE(tile->getGame().game.name);
        const WorldFrame badge = NodeUtils::getWorldFrame(tile->getChildByTag(ObverseGameItem::kTagVip));
        const WorldFrame title = NodeUtils::getWorldFrame(tile->getChildByTag(ObverseGameItem::kTagTitle));
        EXPECT_LE(badge.right, title.left) << "the badge covers the name";
        EXPECT_GE(badge.top, title.bottom) << "the badge stands beside the name's line";
        EXPECT_LE(badge.bottom, title.top);
    }
}

}  // namespace

namespace {

// The join question of the demo's weekend room is wider than its dialog:
// the break does not leave 》吗？ to begin the second line.
TEST_F(InGameDemo, TheJoinQuestionsLinesDoNotBeginWithAClosingMark) {
    RoomItem* room = roomOnList(kWeekendRoom);
    ASSERT_NE(room, nullptr);
    webapi_test::touchCentre(pump, room);
    DialogMessage* question = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (DialogMessage* box : messages()) {
                if (box->isShowing() && webapi_test::messageOf(box).find("一起玩《") != std::string::npos) question = box;
            }
            return question != nullptr;
        },
        std::chrono::seconds(30)))
        << "the join question never came";
    auto* text = dynamic_cast<cocos2d::ui::Text*>(question->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
    ASSERT_NE(text, nullptr);
    const cocos2d::TextLayout& lines = text->getLabel()->getTextLayout();
    ASSERT_GE(lines.lineWidths.size(), 2u) << "the question fits one line now; the case needs another room";
    const std::u32string closing = U"、。，：；？！）》」』】”’…";
    for (size_t i = 1; i < lines.glyphs.size(); ++i) {
        if (lines.glyphs[i].line == lines.glyphs[i - 1].line) continue;
        EXPECT_EQ(closing.find(lines.glyphs[i].code), std::u32string::npos)
            << "line " << lines.glyphs[i].line + 1 << " begins with a closing mark";
    }
    // Not joined: the question is answered no.
    cocos2d::ui::Button* cancel = question->getButton(0);
    FocusManager::setFocus(cancel);
    pressFocused(cancel);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty() && DialogWaiting::workingCount() == 0; }));
}


// The messaging link gone while the player plays in a room: 房间管理 →
// 邀请好友 → his friend → 确定 says the invitation did not go and keeps it
// in their conversation, red. Once the link is back, the chat on the
// friend shows it failed and a tap on its mark sends it: the IM server
// stores it once.
TEST_F(InGameDemo, AnInvitationSentWithTheLinkDownIsKeptRedInTheChatAndATapSendsItOnce) {
    constexpr int kFriend = FriendInTheRoom::kAccount;
    ASSERT_NO_FATAL_FAILURE(signInToMessaging());
    GameScene* scene = joinWeekendRoom();
    ASSERT_NE(scene, nullptr);
    ASSERT_NO_FATAL_FAILURE(chat_test::cutMessaging(service, pump));

    GameMenu* menu = openMenu(scene);
    GameMenuRoomManage* manage = entryOf<GameMenuRoomManage>(menu);
    ASSERT_NE(manage, nullptr);
    FocusManager::setFocus(manage);
    pump.frames(2);
    auto* rows = dynamic_cast<GMenu*>(manage->getSubMenu());
    ASSERT_NE(rows, nullptr);
    auto* invite = dynamic_cast<GameMenuRoomInviteItem*>(rows->getItems().at(1));
    ASSERT_NE(invite, nullptr);
    webapi_test::touchCentre(pump, invite);
    FriendListDialog* picker = nullptr;
    FriendChatItem* buddy = nullptr;
    const auto findBuddy = [&] {
        cocos2d::Node* screen = cocos2d::Director::getInstance()->getRunningScene();
        const auto pickers = webapi_test::descendantsOf<FriendListDialog>(screen);
        picker = pickers.empty() ? nullptr : pickers.front();
        buddy = nullptr;
        if (!picker) return false;
        // He is on each of the picker's pages: the one shown, inside the
        // picker's panel (a touch beside it closes the picker).
        const WorldFrame panel = NodeUtils::getWorldFrame(picker->getContent());
        for (FriendChatItem* row : webapi_test::descendantsOf<FriendChatItem>(picker)) {
            const WorldFrame frame = NodeUtils::getWorldFrame(row);
            if (!buddy && row->getUserInfo().id() == kFriend && frame.centerX > panel.left &&
                frame.centerX < panel.right) {
                buddy = row;
            }
        }
        return buddy != nullptr;
    };
    // The lists redraw their rows as the friends' states come: the pick
    // waits for the last of them.
    const ChatStore& chats = ChatStore::get();
    ASSERT_TRUE(pumpUntil([&] {
        return findBuddy() && DialogWaiting::workingCount() == 0 && !chats.onlineRequestInFlight &&
               chats.queuedOnlineRequests.empty();
    })) << "the picker lists no friend " << kFriend;
    pump.frames(2);
    ASSERT_TRUE(findBuddy());
    webapi_test::touchCentre(pump, buddy);
    DialogMessage* confirmation = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (DialogMessage* box : messages()) {
            if (box->isShowing() && box->getButtonCount() == 2) confirmation = box;
        }
        return confirmation != nullptr;
    }));
    webapi_test::touchCentre(pump, confirmation->getButton(1));
    EXPECT_TRUE(pumpUntil([] {
        return chat_test::toastShownOrQueued(Utils::getString("chat_message_send_fail_kept"));
    })) << "the picker says it did not go";
    EXPECT_FALSE(chat_test::toastShownOrQueued(Utils::getString("chat_message_invite_send_success_tips")));
    const std::vector<ptc::chat_message_entity>& held = ChatStore::get().partnerMessages[kFriend];
    const auto kept = std::find_if(held.begin(), held.end(), [](const auto& m) { return m.isInvite() == 1; });
    ASSERT_NE(kept, held.end()) << "kept in the conversation";
    EXPECT_TRUE(ChatStore::isFailedLine(*kept)) << kept->toJsonString();
    const std::string words = kept->text();
    EXPECT_NE(words.find("周末开黑"), std::string::npos) << words;
    picker->dismiss();

    ASSERT_NO_FATAL_FAILURE(chat_test::messagingBack(service, pump));
    ptc::userinfo partner;
    partner.set_id(kFriend);
    partner.set_nickname(FriendInTheRoom::kNickname);
    cocos2d::RefPtr<ChatMessageDialog> chat(ChatMessageDialog::create(nullptr, partner));
    ASSERT_NE(chat.get(), nullptr);
    chat->show();
    ASSERT_TRUE(pumpUntil([&] { return !chat->isRunning() || !chat->isReadingPage(); }));
    ASSERT_TRUE(chat->isRunning());
    ChatMessageListDialogItem* row = chat_test::failedRow(pump, chat.get(), words);
    ASSERT_NE(row, nullptr) << "the chat on the friend without it";
    chat_test::tapFailMark(pump, row);
    ASSERT_TRUE(pumpUntil([&] { return row->getMessage().send_status() == 0; })) << "sent by the tap";
    pump.frames(2);
    EXPECT_FALSE(row->getSendFailIcon()->isVisible());
    EXPECT_EQ(chat_test::serverHolds(service, words), 1) << "the IM server stored it once";
    chat->dismiss();
}

}  // namespace
