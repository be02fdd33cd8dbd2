// The game start record: where a start connects and how it streams, the
// lobby's advice, copies and their liveness, the input views over a game,
// the game record's lookups and the list of players.
#include <gtest/gtest.h>

#include <memory>

#include "2d/CCScene.h"
#include "testing/Patience.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/RegionLink.h"
#include "core/UserProfile.h"
#include "lobby/GameSceneParam.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestServices.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

using webapitest::WebApiReply;
using webapitest::WebApiTestServer;

// Builds the game record by parsing an answer text, so the tests get it through the same parse
// call an answer would use. The numbers in it are expected values further down: 450 as packet
// timeout, 1280 as fill width, 31 as last cheat item, four seats. The id is spliced in between two
// raw strings, which is why the text is a concatenation.
ptc::get_gameinfo::response gameRecord(int gameId = 1001) {
    ptc::get_gameinfo::response response;
    const bool parsed = response.parse(R"({"ret":0,"msg":"ok","game":{"game_id":)" + std::to_string(gameId) +
                                       R"(,"game_name":"太空","short_game_name":"space","max_player":4,
        "category":1,"controller":3,"title_pic":"http://pics/title.png","control_pic":"http://pics/control.png",
        "room_pic":"http://pics/room.png","level":2,"vip_level":1,"svip_level":0,"def_video_width":1280,
        "def_video_height":720,"low_bitrate":2000,"mid_bitrate":4000,"high_bitrate":8000,"udp_packet_timeout":450,
        "cheat_info":{"switch":1,"cheat_check":1,"last_cheat_item_id":31,"menu":[
          {"name":"体力","items":[{"id":30,"name":"满血"},{"id":31,"name":"无敌"}]},
          {"name":"金币","items":[{"id":40,"name":"一万"}]}]}}})");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one. A text that does not parse still fails the test, which then
    // runs on with whatever was parsed.
    EXPECT_TRUE(parsed);
    return response;
}

// Signs in, opens a page and puts known values into the process-wide state that a start reads:
// account, nickname and region list. The helpers build the three sources of a start with different
// addresses, ports and regions, so an expectation tells which source was used.
class GameSceneParamTest : public webapi_test::SignedInWebApiFixture {
protected:
    // The base fixture goes first, since the page and the account build on its signed-in state.
    // Region 2 is the one assignment() names; the room and the watched game carry region names of
    // their own, so only the assignment needs the lookup.
    void SetUp() override {
        SignedInWebApiFixture::SetUp();
        runPage(ZervaScene::create());
        MyUser::setAccountId(7);
        MyUser::setNickname("Ann");
        ptc::Region east;
        east.set_id(2);
        east.set_name("华东");
        RegionManager::getInstance()->setRegions({east});
        // The region's name reaches the start record through the speed test's link.
        registerSpeedTest();
    }
    // What is reset here lives in singletons and statics and would otherwise leak into the next
    // test. The display size goes back to 2 because the advice test sets it to 0. The page is left
    // before the base fixture is taken down, the reverse of SetUp.
    void TearDown() override {
        RegionLink::install({});
        RegionManager::getInstance()->setRegions({});
        UserProfile::getInstance()->setOptionDisplaySize(2);
        MyUser::setAccountId(-1);
        leavePage();
        SignedInWebApiFixture::TearDown();
    }

    // An ordinary game in mode 2 that plays save 4. Tests that need another kind of start change
    // single fields of the returned value: mode 4 for a room game, mode 5 for an arena game,
    // saveId -1 with lobbyValue2 0 for a charge-point play.
    static Tarnix::GlsConnectGSInfo assignment() {
        Tarnix::GlsConnectGSInfo info;
        info.regionId = 2;
        info.roomId = 30;
        info.gsAddress = "10.0.0.30";
        info.tcpPort = 7300;
        info.udpPort = 7301;
        info.gameMode = Tarnix::Game_Mode(2);
        info.lobbyValue = 9;
        info.lobbyText = "assignment";
        info.gameId = 1001;
        info.saveId = 4;
        info.lobbyValue2 = 6;
        info.playKind = 0;
        info.lobbyValue6 = 1;
        info.lobbyValue5 = 11;
        info.chargepointId = 21;
        info.lobbyText2 = "pass";
        info.roomName = "Ann's";
        info.roomPassword = "secret";
        return info;
    }
    // Carries no address. A room supplies id, region and name, while the place to connect to comes
    // from the matching joined() record.
    static GlsRoomRecord room(int roomId) {
        GlsRoomRecord record;
        record.roomId = roomId;
        record.regionId = 4;
        record.regionName = "华南";
        record.roomName = "一起玩";
        record.playSeconds = 600;
        record.game.maxPlayer = 4;
        return record;
    }
    // The two parameters decide whether the join counts: the start uses it with result 0 and join
    // id 3, but not with result 1 or with join id 0. Room id 12 is the id the tests give to
    // room().
    static JoinRoomRecord joined(int result, int joinId) {
        JoinRoomRecord join;
        join.result = result;
        join.room.roomId = 12;
        join.room.joinId = joinId;
        join.room.gsAddress = "10.0.0.12";
        join.room.tcpPort = 7120;
        join.room.udpPort = 7121;
        join.room.lobbyText = "room ticket";
        join.room.gameId = 1001;
        return join;
    }
    // Watching takes two records, both with id 9: the game gives mode, region and game id, the
    // second one gives address and ports.
    static void watch(GameSceneParam& param) {
        Tarnix::GlsObservableGameList::ObservableGame game;
        game.id = 9;
        game.regionId = 6;
        game.regionName = "西南";
        game.gameMode = 3;
        game.playSeconds = 1200;
        game.game.gameId = 55;
        game.game.name = "赛车";
        param.setObservableGame(game);
        Tarnix::GlsObserveGameResult::ObserveGsInfo where;
        where.id = 9;
        where.gsAddress = "10.0.0.9";
        where.tcpPort = 7090;
        where.udpPort = 7091;
        param.setObserveGsInfo(where);
    }
};

// A build without a source must not be kept as the finished start, or an assignment that arrives
// later would never take effect.
TEST_F(GameSceneParamTest, WithNothingSetTheStartIsBuiltAnewOnEveryCall) {
    GameSceneParam param;
    // All checks through this reference come before the source is set, because a later build may
    // write into the same record.
    const GameStartInfo& first = param.buildStartInfo();
    EXPECT_EQ(first.desc.tcpPort, 0);
    EXPECT_EQ(first.desc.udpPort, 0);
    EXPECT_EQ(first.desc.gameMode, 2);
    EXPECT_EQ(first.serverId, -1);
    // Room id 0 is what a build without a source leaves; a reset record has -1 instead, as the
    // next test shows.
    EXPECT_EQ(first.roomId, 0) << "not built: the next call builds again";
    EXPECT_TRUE(first.desc.address.empty());

    param.setGsInfo(assignment());
    EXPECT_EQ(param.buildStartInfo().desc.address, "10.0.0.30");
    // The first call after the assignment built the start and this one returns it again, so the
    // room id has to come from the same assignment as the address.
    EXPECT_EQ(param.buildStartInfo().roomId, 30);
}

// Each case fills a fresh record from one or more sources and lists what the start must then hold.
// The fallback cases matter most: a join that cannot be used gives way to another source for
// address, mode and region, while the room id stays that of the room.
TEST_F(GameSceneParamTest, TheStartComesFromTheRoomTheWatchedGameOrTheAssignmentInThatOrder) {
    struct Case {
        const char* what;
        std::function<void(GameSceneParam&)> fill;
        std::string address;
        int tcpPort;
        int gameMode;
        int serverId;
        int roomId;
        int gameId;
        // 1 for a start from the watched game and 0 for the others; isObserving() has to agree
        // with it.
        int spectating;
    };
    // Server ids follow the region of the source used: 4 from room(), 6 from watch(), 2 from
    // assignment(). In the third case the address and mode are the assignment's, yet the room id
    // is 12 and not the assignment's 30.
    const Case cases[] = {
        {"joined room",
         [](GameSceneParam& p) {
             p.setRoomInfo(room(12));
             p.setJoinRoomInfo(joined(0, 3));
             // The assignment is set as well, so the case shows that a usable join is preferred to
             // it and does not merely win for lack of another source.
             p.setGsInfo(assignment());
         },
         "10.0.0.12", 7120, 4, 4, 12, 1001, 0},
        {"a refused join falls back to the watched game, the room keeps the id",
         [](GameSceneParam& p) {
             p.setRoomInfo(room(12));
             p.setJoinRoomInfo(joined(1, 3));
             watch(p);
         },
         "10.0.0.9", 7090, 3, 6, 12, 55, 1},
        {"a join without join id falls back to the assignment",
         [](GameSceneParam& p) {
             p.setRoomInfo(room(12));
             p.setJoinRoomInfo(joined(0, 0));
             p.setGsInfo(assignment());
         },
         "10.0.0.30", 7300, 2, 2, 12, 1001, 0},
        {"watched game", [](GameSceneParam& p) { watch(p); }, "10.0.0.9", 7090, 3, 6, 9, 55, 1},
        {"assignment", [](GameSceneParam& p) { p.setGsInfo(assignment()); }, "10.0.0.30", 7300, 2, 2, 30, 1001, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, since a start once built ignores sources set later.
        GameSceneParam param;
        param.setGameInfo(gameRecord());
        c.fill(param);
        const GameStartInfo& start = param.buildStartInfo();
        EXPECT_EQ(start.desc.address, c.address);
        EXPECT_EQ(start.desc.tcpPort, c.tcpPort);
        EXPECT_EQ(start.desc.gameMode, c.gameMode);
        EXPECT_EQ(start.serverId, c.serverId);
        EXPECT_EQ(start.roomId, c.roomId);
        EXPECT_EQ(start.desc.gameId, c.gameId);
        EXPECT_EQ(start.desc.spectating, c.spectating);
        EXPECT_EQ(param.isObserving(), c.spectating == 1);
        // The timeout comes from the game record and not from the source of the address, so it is
        // the same 450 in all cases.
        EXPECT_EQ(start.udpPacketTimeout, 450) << "the game's own";
        EXPECT_EQ(param.getCurrentBitrate(), start.desc.bitrate);

        // Built once: later changes of the sources leave it as it is.
        param.setGsInfo(Tarnix::GlsConnectGSInfo());
        // The assignment was just replaced by an empty one. Had the start been rebuilt, the
        // assignment cases would now show an empty address.
        EXPECT_EQ(param.buildStartInfo().desc.address, c.address);
        // A reset puts the defaults back, -1 as room id and 120 as start timeout. They are read
        // with getStartInfo(), which shows the record as it is, because buildStartInfo() would
        // fill it again.
        param.resetStartInfo();
        EXPECT_EQ(param.getStartInfo().roomId, -1);
        EXPECT_EQ(param.getStartInfo().startTimeout, 120);
    }
}

// Follows one assignment into the connect description, next to the values that come from the
// signed-in user and the game record. The second half repeats it in mode 4, where building the
// start also has to fill in a room record that was never set.
TEST_F(GameSceneParamTest, AnAssignmentPassesTheLobbysValuesOnAndCompletesARoomGame) {
    GameSceneParam param;
    param.setGameInfo(gameRecord());
    param.setGsInfo(assignment());
    const Tarnix::GsConnect::Description& d = param.buildStartInfo().desc;
    EXPECT_EQ(d.connectOption, 9);
    EXPECT_EQ(d.lobbyText, "assignment");
    EXPECT_EQ(d.saveId, 4);
    EXPECT_EQ(d.lobbyValue2, 6);
    EXPECT_EQ(d.clientKind, 0);
    EXPECT_EQ(d.inputDevice, 1);
    EXPECT_EQ(d.lobbyValue5, 11);
    EXPECT_EQ(d.chargepointId, 21);
    EXPECT_EQ(d.lobbyText2, "pass");
    EXPECT_EQ(d.accountId, 7);
    EXPECT_EQ(d.nickname, "Ann");
    EXPECT_EQ(d.loginToken, webapi_test::kToken);
    EXPECT_EQ(d.channel, 0);
    // Controller 3 and category 1 are the game record's; the assignment has no such fields set.
    EXPECT_EQ(param.getStartInfo().controller, 3);
    EXPECT_EQ(param.getStartInfo().category, 1);
    EXPECT_EQ(param.getRoomInfoId(), -1) << "an ordinary game has no room";
    // Only region id 2 is in the assignment. The name is looked up in the region list from SetUp
    // through the link that registerSpeedTest() installs.
    EXPECT_EQ(param.getRegionName(), "华东");

    Tarnix::GlsConnectGSInfo roomGame = assignment();
    roomGame.gameMode = Tarnix::Game_Mode(4);
    GameSceneParam inRoom;
    inRoom.setGameInfo(gameRecord());
    inRoom.setGsInfo(roomGame);
    // Called for its side effect: the room record read below is completed here. Id, name and
    // password flag match the assignment, while the game's name, picture and seat count match the
    // game record, which therefore has to be set before this call.
    inRoom.buildStartInfo();
    EXPECT_TRUE(inRoom.isRoomGame());
    const GlsRoomRecord& completed = inRoom.getRoomInfo();
    EXPECT_EQ(completed.roomId, 30);
    EXPECT_EQ(completed.roomName, "Ann's");
    EXPECT_TRUE(completed.hasPassword);
    EXPECT_TRUE(inRoom.isRoomLocked());
    EXPECT_EQ(completed.game.gameId, 1001);
    EXPECT_EQ(completed.game.name, "太空");
    EXPECT_EQ(completed.game.picture, "http://pics/title.png");
    EXPECT_EQ(completed.game.maxPlayer, 4);
    EXPECT_EQ(completed.regionId, 2);
    EXPECT_EQ(completed.regionName, "华东");
    // A room game shows the room picture while loading. The lookup test below gets the control
    // picture from the same game record without a room.
    EXPECT_EQ(inRoom.getLoadingPic(), "http://pics/room.png");
    const ptc::chat_message_entity invite = inRoom.buildInviteMessage();
    EXPECT_EQ(invite.isInvite(), 1);
    EXPECT_EQ(invite.room_id(), 30);
    EXPECT_EQ(invite.room_name(), "Ann's");
    EXPECT_EQ(invite.short_game_name(), "space");
    // -1 marks a message that is no invitation, against 1 for the room game above.
    EXPECT_EQ(param.buildInviteMessage().isInvite(), -1) << "no invitation into an ordinary game";
}

// The advice holds one group of stream settings for each codec. It replaces the start's own
// settings with result 0, display size 0 and at least one enabled group; otherwise the start keeps
// its own width, format 1 and advice value -1.
TEST_F(GameSceneParamTest, TheLobbysAdviceAppliesOnlyAtDisplaySizeZeroAndTheSecondGroupWins) {
    struct Case {
        const char* what;
        int result;
        int displaySize;
        int h264Enabled;
        int h265Enabled;
        int width;  // 0: the fill's own
        int format;
        int adviceValue;
    };
    // In the first case both groups are enabled, and 960, format 2 and 75 are those of the H.265
    // group. In the second the -1 counts as not enabled, which leaves 800, format 1 and 64 from
    // H.264.
    const Case cases[] = {
        {"both groups: H.265 wins", 0, 0, 1, 1, 960, 2, 75},
        {"only H.264", 0, 0, 1, -1, 800, 1, 64},
        {"neither enabled", 0, 0, 0, 0, 0, 1, -1},
        {"the user chose a size", 0, 2, 1, 1, 0, 1, -1},
        {"the advice does not apply", 1, 0, 1, 1, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is read from the shared profile when the start is built, so it has to be set
        // before buildStartInfo().
        UserProfile::getInstance()->setOptionDisplaySize(c.displaySize);
        CpuScoreAdvice advice;
        advice.result = c.result;
        // The first value switches the group on and the last one comes back as adviceValue. The
        // two groups differ in width, frame rate, bitrate and advice value, so a mix of both would
        // show.
        advice.h264 = {c.h264Enabled, 800, 450, 25, 3000, 0, 64};
        advice.h265 = {c.h265Enabled, 960, 540, 50, 2500, 0, 75};
        GameSceneParam param;
        param.setGameInfo(gameRecord());
        param.setGsInfo(assignment());
        param.setCpuScoreAdvice(advice);
        const GameStartInfo& start = param.buildStartInfo();
        // The width expected without advice: at size 0 the game's own def_video_width of 1280, at
        // size 2 a width of 1024.
        const int fillWidth = c.displaySize == 0 ? 1280 : 1024;
        EXPECT_EQ(start.desc.width, c.width ? c.width : fillWidth);
        EXPECT_EQ(start.desc.videoDecodeFormat, c.format);
        EXPECT_EQ(start.adviceValue, c.adviceValue);
        // Only the H.265 case expects 960. It also proves that frame rate and bitrate come from
        // that group, and that getCurrentBitrate() follows the advice.
        if (c.width == 960) {
            EXPECT_EQ(start.desc.fps, 50);
            EXPECT_EQ(start.desc.bitrate, 2500);
            EXPECT_EQ(param.getCurrentBitrate(), 2500);
        }
    }
}

// Requests are answered later, when the object that asked may be gone. Each object therefore needs
// a liveness mark of its own: if a copy shared the source's, destroying the source would silence
// the copy's callback too.
TEST_F(GameSceneParamTest, ACopyHasItsOwnLivenessAndOutlivesItsSource) {
    api.handle("GameList", "game_info", [](const webapitest::WebApiRequest& request) {
        // The asked id is echoed back, so the stored id tells which request an answer belongs to.
        return WebApiReply::ok(R"("game":{"game_id":)" + request.param("gameid") + R"(,"game_name":"太空"})");
    });
    auto source = std::make_unique<GameSceneParam>();
    source->setGsInfo(assignment());
    GameSceneParam copy(*source);
    int sourceDone = 0;
    int copyDone = 0;
    source->requestGameInfo(1001, [&] { ++sourceDone; });
    copy.requestGameInfo(1002, [&] { ++copyDone; });
    // Both requests are under way at this point; the source's answer will find its object
    // destroyed.
    source.reset();  // before either answer
    ASSERT_TRUE(pumpUntil([&] { return copyDone == 1; }));
    // Waiting for both queries and running a few more frames gives the source's answer time to
    // arrive. Without this the zero below could simply mean that it had not come yet.
    ASSERT_TRUE(api.waitForQueries(2, cocos2d::testing::kPatience));
    pump.frames(3);
    EXPECT_EQ(sourceDone, 0) << "the source's callback saw it gone";
    EXPECT_EQ(copy.getGameName(), "太空");
    EXPECT_EQ(copy.getGameInfo().game().game_id(), 1002);
    EXPECT_EQ(copy.getGsInfo().roomId, 30) << "the copy has every member";

    // A transfer failure is told, and stores nothing.
    api.answerOnce("GameList", "game_info", WebApiReply::dropped());
    copy.requestGameInfo(1003, [&] { ++copyDone; });
    // The toast is the sign that the failure has been handled. Only then do the unchanged counter
    // and the kept record 1002 say anything.
    ASSERT_TRUE(pumpUntil([&] { return ToastManager::getInstance()->isBusy(); }));
    EXPECT_EQ(copyDone, 1);
    EXPECT_EQ(copy.getGameInfo().game().game_id(), 1002);
    copy.requestGameInfo(0, [&] { ++copyDone; });
    // The three are the requests for 1001, 1002 and 1003; id 0 adds none.
    EXPECT_EQ(api.queries().size(), 3u) << "no request for game id 0";
}

// The stack lists the shown views from bottom to top. Showing a view moves it to the top, and
// hiding works only on the view that is on top. Each change is told as a custom event whose user
// data is the name of what changed.
TEST_F(GameSceneParamTest, TheInputViewStackKeepsOneEntryPerViewAndAnnouncesTheTopChanging) {
    std::vector<std::string> heard;
    auto* listener = cocos2d::EventListenerCustom::create(GameSceneParam::EventCuscomName,
                                                          [&](cocos2d::EventCustom* event) {
                                                              // Copied into a string at once, since the pointer
                                                              // belongs to the sender and need not outlive the
                                                              // dispatch.
                                                              heard.emplace_back(static_cast<char*>(event->getUserData()));
                                                          });
    // A fixed priority listener belongs to no node and stays until it is removed. It holds a
    // reference to heard, so it must be taken out before the test returns. The priority must not
    // be 0, which cocos2d-x reserves for scene graph listeners.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GameSceneParam param;
    constexpr int menu = GameSceneParam::kInputViewGlobalMenu;
    constexpr int keyboard = GameSceneParam::kInputViewKeyboard;

    param.setGlobalMenuVisible(true);
    param.setVirtualKeyboardVisible(true);
    param.setVirtualKeyboardVisible(true);
    EXPECT_EQ(param.getInputViewStack(), (std::vector<int>{menu, keyboard})) << "shown twice, kept once";
    EXPECT_TRUE(param.isInputViewOnTop(keyboard));
    // The menu comes onto an empty stack, so only its own event is sent. The keyboard then covers
    // it, which adds the stack event. Showing the keyboard again sends its own event but no stack
    // event, as the top stays the same.
    EXPECT_EQ(heard, (std::vector<std::string>{GameSceneParam::kGlobalMenuVisible,
                                               GameSceneParam::kVirtualKeyboardVisible,
                                               GameSceneParam::kInputViewStackVisible,
                                               GameSceneParam::kVirtualKeyboardVisible}));
    param.setGlobalMenuVisible(false);
    EXPECT_EQ(param.getInputViewStack(), (std::vector<int>{menu, keyboard})) << "not on top: nothing changes";
    param.setGlobalMenuVisible(true);
    EXPECT_EQ(param.getInputViewStack(), (std::vector<int>{keyboard, menu})) << "moved to the top";
    heard.clear();
    param.setGlobalMenuVisible(false);
    EXPECT_EQ(param.getInputViewStack(), std::vector<int>{keyboard});
    // Hiding sends the same event name as showing. The stack event follows because the keyboard is
    // now on top; it stays when the menu above it is hidden.
    EXPECT_EQ(heard, (std::vector<std::string>{GameSceneParam::kGlobalMenuVisible,
                                               GameSceneParam::kInputViewStackVisible}));
    param.setGlobalMenuVisible(true);
    param.setVirtualKeyboardVisible(true);
    // From keyboard alone, the menu went on top and then the keyboard moved above it, which gives
    // the order the next step needs.
    EXPECT_EQ(param.getInputViewStack(), (std::vector<int>{menu, keyboard}));
    heard.clear();
    // Hiding the top keyboard takes the menu under it along; an empty stack is not announced.
    param.setVirtualKeyboardVisible(false);
    EXPECT_TRUE(param.getInputViewStack().empty());
    EXPECT_EQ(heard, std::vector<std::string>{GameSceneParam::kVirtualKeyboardVisible});
    EXPECT_FALSE(param.isInputViewOnTop(keyboard));
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The lookups must also work before a game record has arrived: record times then answer a single
// 15 and menus answer null. With the record set, an index outside 0 to 1 or an unknown item id
// gives null, so callers have to check before they use the result.
TEST_F(GameSceneParamTest, TheGameRecordAnswersItsLookupsAndMissingEntriesAnswerEmpty) {
    GameSceneParam param;
    EXPECT_EQ(param.getRecordTimes(), std::vector<int>{15});
    EXPECT_EQ(param.getCheatMenu(0), nullptr);
    param.setGameInfo(gameRecord());
    EXPECT_TRUE(param.getCheatCheck());
    EXPECT_EQ(param.getLastCheatItemId(), 31);
    EXPECT_EQ(param.getCheatMenuCount(), 2);
    EXPECT_EQ(param.getCheatMenu(2), nullptr);
    EXPECT_EQ(param.getCheatMenu(-1), nullptr);
    ASSERT_NE(param.getCheatMenu(1), nullptr);
    EXPECT_EQ(param.getCheatMenu(1)->name(), "金币");
    ASSERT_NE(param.findCheatMenuOfItem(31), nullptr);
    // The search goes through the items of every menu and returns the menu around the match: item
    // 31 is the second item of the first menu.
    EXPECT_EQ(param.findCheatMenuOfItem(31)->name(), "体力");
    ASSERT_NE(param.findCheatItem(40), nullptr);
    EXPECT_EQ(param.findCheatItem(40)->name(), "一万");
    EXPECT_EQ(param.findCheatItem(99), nullptr);
    EXPECT_TRUE(param.hasCheatMenu());
    EXPECT_EQ(param.getControlPic(), "http://pics/control.png");
    EXPECT_EQ(param.getLoadingPic(), "http://pics/control.png");
    // The record has vip_level 1 and svip_level 0, so the first one alone is enough.
    EXPECT_TRUE(param.isVipGame());
}

// A charge-point play is matched to the user's serial by charge-point id, and trial time and
// bought state are read from that serial. With a save the same list serves another purpose: it
// gives the size of the save.
TEST_F(GameSceneParamTest, AChargepointPlayFindsItsSerialAndCanBeMarkedBought) {
    ptc::get_my_serial_list::response serials;
    ASSERT_TRUE(serials.parse(R"({"ret":0,"serialssave":[
        {"id":1,"chargepoint_id":20,"left_trial_time":50,"is_buy":0},
        {"id":2,"chargepoint_id":21,"left_trial_time":90,"is_buy":0,"is_sale":1,
         "gamesaveinfo":[{"id":4,"compressed_size":2048}]}]})"));
    // Save id -1 and lobbyValue2 0 turn the assignment into a charge-point play. Its charge point
    // 21 picks the second serial, hence id 2 and 90 as time left, not the 50 of charge point 20.
    Tarnix::GlsConnectGSInfo info = assignment();
    info.saveId = -1;
    info.lobbyValue2 = 0;
    GameSceneParam param;
    param.setGameInfo(gameRecord());
    param.setGsInfo(info);
    param.setGameSave(serials);
    param.buildStartInfo();
    EXPECT_TRUE(param.isSaveTrial());
    EXPECT_EQ(param.getSaveLeftTrialTime(), 90);
    EXPECT_EQ(param.getTrialSerial().id(), 2);
    EXPECT_FALSE(param.isChargepointBought());
    param.markChargepointBought();
    EXPECT_TRUE(param.isChargepointBought());
    // Marking as bought changes the stored serial too: is_sale was 1 in the answer.
    EXPECT_EQ(param.getTrialSerial().is_sale(), 0);

    // A start that plays a save is no charge-point play; its save has a size.
    GameSceneParam withSave;
    withSave.setGsInfo(assignment());
    withSave.setGameSave(serials);
    withSave.buildStartInfo();
    EXPECT_FALSE(withSave.isChargepointPlay());
    // Without a charge-point play there is nothing left to buy, so this answers true and the time
    // left is 0.
    EXPECT_TRUE(withSave.isChargepointBought());
    EXPECT_EQ(withSave.getChargepointLeftTime(), 0);
    // The assignment's save id 4 is found in the gamesaveinfo of the second serial.
    EXPECT_EQ(withSave.getChosenSaveSize(), 2048);
}

// ---- Players ------------------------------------------------------------------

GamePlayerSlot slot(int position, int accountId, const std::string& avatar = "") {
    GamePlayerSlot s;
    s.position = position;
    s.accountId = accountId;
    s.nickname = "p" + std::to_string(accountId);
    s.avatar = avatar;
    return s;
}

// Runs one list of players through a chain of events, each building on the seats left by the one
// before. Type 0 seats a player, 1 and 3 take one out, 4 moves one or swaps two, and 5 updates the
// status.
TEST_F(GameSceneParamTest, PlayerEventsSeatAndUnseatPlayers) {
    GameSceneParam param;
    param.setGameInfo(gameRecord());
    auto event = [](int type, int position, int accountId, int target = -1) {
        GamePlayerEvent e;
        e.type = type;
        e.position = position;
        e.accountId = accountId;
        e.nickname = "p" + std::to_string(accountId);
        e.targetPosition = target;
        e.statusA = 8;
        e.statusB = 9;
        return e;
    };
    param.onPlayerEvent(event(0, 0, 7));
    param.onPlayerEvent(event(0, 1, 8));
    param.onPlayerEvent(event(0, 2, 9));
    EXPECT_EQ(param.getFreePosition(), 3);
    // Before this the seats 0, 1 and 2 hold 7, 8 and 9. The target seat 1 is taken, so its player
    // moves to seat 0 in exchange.
    param.onPlayerEvent(event(4, 0, 7, 1));  // 7 and 8 change seats
    EXPECT_EQ(param.getPlayer(1).accountId, 7);
    EXPECT_EQ(param.getPlayer(0).accountId, 8);
    param.onPlayerEvent(event(4, 2, 9, 3));  // to a free seat
    EXPECT_EQ(param.getPlayer(3).accountId, 9);
    EXPECT_FALSE(param.getPlayer(2).isValid());
    param.onPlayerEvent(event(5, 3, 9));
    EXPECT_EQ(param.getPlayer(3).statusA, 8);
    param.onPlayerEvent(event(1, 3, 9));
    // This event carries account 0, so the player is found by seat: seat 0 holds account 8 since
    // the swap. With 9 gone one line earlier, only 7 on seat 1 remains.
    param.onPlayerEvent(event(3, 0, 0, 0));
    EXPECT_EQ(param.getPlayers().size(), 1u);
    EXPECT_EQ(param.getPlayerByAccount(7).position, 1);
    param.onPlayerEvent(event(5, 2, 0));  // nobody on seat 2: nothing
    EXPECT_EQ(param.getPlayers().size(), 1u);
    param.removePlayerOnLeave(7, 1);
    EXPECT_EQ(param.getPlayers().size(), 1u) << "flag 1 keeps the slot";
    param.removePlayerOnLeave(7, 0);
    EXPECT_TRUE(param.getPlayers().empty());
}

// The seat search asks the player list first and turns to the members of the room record when that
// list is empty or full. Seats run from 0 to 3, as the game has four, and the lowest free one is
// returned.
TEST_F(GameSceneParamTest, AFreeSeatComesFromThePlayersElseFromTheRoomAndNoneIsMinusOne) {
    GameSceneParam param;
    param.setGameInfo(gameRecord());  // four seats
    GlsRoomRecord record = room(12);
    for (int position : {0, 2}) {
        Tarnix::GlsPlayerEntry member;
        member.position = position;
        record.players.push_back(member);
    }
    param.setRoomInfo(record);
    EXPECT_EQ(param.getFreePosition(), 1) << "no players yet: the room's members";
    param.updateRoomPlayers({{0, "a", 7, 0, 1, 0, 1, -1, -1}, {1, "b", 8, 0, 1, 0, 1, -1, -1},
                             {2, "c", 9, 0, 1, 0, 1, -1, -1}, {3, "d", 10, 0, 1, 0, 1, -1, -1}});
    // The two sources disagree here: the players fill all four seats, but the room record still
    // has only members on 0 and 2, so its first gap, 1, is returned.
    EXPECT_EQ(param.getFreePosition(), 1) << "every seat of the players taken: the room's record answers";
    for (int position : {1, 3}) {
        Tarnix::GlsPlayerEntry member;
        member.position = position;
        record.players.push_back(member);
    }
    // With 1 and 3 added, the room record is full as well and no source has a free seat left.
    param.setRoomInfo(record);
    EXPECT_EQ(param.getFreePosition(), -1);
    EXPECT_EQ(param.countSeatedPlayers(), 4);
    EXPECT_EQ(param.getRoomName(), "一起玩");
}

// Two kinds of list update the same slots. A status list is complete, so accounts it does not name
// are dropped; a room list only adds and refreshes. Both keep the values of a slot that they do
// not carry themselves.
TEST_F(GameSceneParamTest, AStatusListDropsAbsentAccountsAndARoomListKeepsThem) {
    GameSceneParam param;
    // The seventh value tells whether the member is present: it is 0 for account 9, which gets no
    // slot. The last two are the status values, 3 and 4.
    param.updateRoomPlayers({{0, "a", 7, 0, 1, 0, 1, 3, 4}, {1, "b", 8, 0, 1, 0, 1, 3, 4},
                             {2, "gone", 9, 0, 1, 0, 0, 3, 4}});
    EXPECT_EQ(param.getPlayers().size(), 2u) << "a member not present is no player";
    // Players and watchers come as two lists but end up among the same slots: the watcher, account
    // 20, is found by account on position 5.
    param.updatePlayerStatusList({{0, 1, 7, "a", 1, 0, 3700, 59, 0}}, {{5, 1, 20, "watcher", 1, 0, 10, 0, 0}});
    EXPECT_FALSE(param.getPlayerByAccount(8).isValid()) << "no longer listed";
    EXPECT_EQ(param.getPlayerByAccount(7).timeUsed, 3700);
    EXPECT_EQ(param.getPlayerByAccount(7).statusA, 3) << "the slot keeps what it had";
    EXPECT_EQ(param.getPlayerByAccount(20).position, 5);
    param.updateRoomPlayers({{0, "a2", 7, 0, 2, 0, 1, 5, 6}});
    EXPECT_TRUE(param.getPlayerByAccount(20).isValid()) << "a room list does not drop anyone";
    EXPECT_EQ(param.getPlayerByAccount(7).timeUsed, 3700) << "the rebuilt slot keeps its times";
    EXPECT_EQ(param.getPlayerByAccount(7).nickname, "a2");

    // Two slots of one account: only the first goes.
    GameSceneParam twice;
    twice.onPlayerEvent({0, 0, 7, "x", 1, 0, 0, -1, -1, -1});
    twice.onPlayerEvent({0, 1, 7, "y", 1, 0, 0, -1, -1, -1});
    // Neither slot is on seat 9, so the match is made by account alone. It stops at the first hit
    // and leaves the slot named "y".
    twice.removePlayer(slot(9, 7));
    ASSERT_EQ(twice.getPlayers().size(), 1u);
    EXPECT_EQ(twice.getPlayers().front().nickname, "y");
}

// Times are cut to whole minutes: 3725 seconds are one hour and 125 seconds, shown as 1 hour 2
// minutes with 5 seconds dropped. The hour part appears from 3600 seconds on, and -1, a time not
// known, gives an empty text.
TEST_F(GameSceneParamTest, SlotTextsShowHoursAndMinutesAndTheChosenContact) {
    struct Case {
        int seconds;
        std::string played;
        std::string idle;
    };
    const Case cases[] = {
        {59, "已玩：0分钟", "未操作：0分钟"},
        {3600, "已玩：1小时0分钟", "未操作：1小时0分钟"},
        {3725, "已玩：1小时2分钟", "未操作：1小时2分钟"},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        GamePlayerSlot s = slot(0, 7);
        s.timeUsed = c.seconds;
        s.noOpTime = c.seconds;
        EXPECT_EQ(s.getTimeUsedText(), c.played) << c.seconds;
        EXPECT_EQ(s.getNoOpTimeText(), c.idle) << c.seconds;
    }
    GamePlayerSlot s = slot(0, 7);
    EXPECT_EQ(s.getShownContactText(), "");
    ptc::contact_way_entity qq;
    qq.set_params("qq");
    qq.set_title("QQ");
    qq.set_value("12345");
    s.contactWays = {qq};
    s.shownContactWay = "wechat";
    // The chosen way has no entry among the contact ways, so the text is empty rather than that of
    // another way.
    EXPECT_EQ(s.getShownContactText(), "");
    s.shownContactWay = "qq";
    EXPECT_EQ(s.getShownContactText(), "QQ：12345");
}

// The callback can come in two ways: after the answer when a profile is missing, or inside the
// call itself when every slot is complete. Callers must be ready for both.
TEST_F(GameSceneParamTest, AnOrdinaryGameAsksOnlyForMissingProfilesAndNoneOnceComplete) {
    api.handle("User", "get_users_info", [](const webapitest::WebApiRequest&) {
        return WebApiReply::ok(R"("users_info":[{"id":7,"nickname":"安","avatar":"http://pics/7.png"}])");
    });
    GameSceneParam param;
    param.setGsInfo(assignment());
    param.updateRoomPlayers({{0, "a", 7, 0, 1, 0, 1, -1, -1}});
    int done = 0;
    param.updateUserInfo([&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return done == 1; }));
    EXPECT_EQ(api.queries().size(), 1u) << "no battle data for an ordinary game";
    EXPECT_TRUE(param.getPlayer(0).isComplete());
    param.updateUserInfo([&] { ++done; });
    // No frame was run since the call, so the counter shows that the callback came before
    // updateUserInfo() returned.
    EXPECT_EQ(done, 2) << "every slot complete: at once";
    EXPECT_EQ(api.queries().size(), 1u);
}

// For an arena game the update is a chain: profiles first, then battle data, then the callback.
// Answers are matched to slots by account and never create a slot. A refused answer at either step
// ends the chain without the callback.
TEST_F(GameSceneParamTest, UpdateUserInfoCompletesProfilesThenTheBattleDataOfAnArenaGame) {
    api.handle("User", "get_users_info", [](const webapitest::WebApiRequest&) {
        return WebApiReply::ok(R"("users_info":[{"id":7,"nickname":"安","level":9,"vip_level":1,"avatar":"http://pics/7.png",
            "account_title_image":"t.png","account_title_gif_image":"t.gif","swich":1,"show_contact_way":"qq",
            "contact_way":[{"params":"qq","title":"QQ","value":"1"}],"faith_level":3},
            {"id":99,"nickname":"stranger"}])");
    });
    api.handle("Fight", "get_users_fight_info", [](const webapitest::WebApiRequest&) {
        return WebApiReply::ok(R"("fight_info":[{"account_id":7,"score":1500,"fight_count":12,"team_info":{
            "use_token":2,"lead":{"star_level":4,"skin":{"pic":"lead.png"}},
            "teammate":[{"AttackType":1,"skin":{"pic":"m1.png"}},{"AttackType":2,"skin":{"pic":"m2.png"}}]}},
            {"account_id":8,"score":900,"fight_count":3}])");
    });
    Tarnix::GlsConnectGSInfo arena = assignment();
    // Mode 5 is what adds the battle request; battleValue is sent along in it as room_type.
    arena.gameMode = Tarnix::Game_Mode(5);
    arena.battleValue = 2;
    GameSceneParam param;
    param.setGsInfo(arena);
    param.updateRoomPlayers({{0, "a", 7, 0, 1, 0, 1, -1, -1}, {1, "b", 8, 0, 1, 0, 1, -1, -1}});
    int done = 0;
    param.updateUserInfo([&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return done == 1; }));
    const auto requests = api.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].param("account_ids"), "7,8");
    // The profile answer named 7 but not 8. Slot 7 was completed and put back at the end, so the
    // order of the slots is not stable across an update.
    EXPECT_EQ(requests[1].param("account_ids"), "8,7") << "the completed slot was taken out and appended";
    EXPECT_EQ(requests[1].param("game_id"), "1001");
    EXPECT_EQ(requests[1].param("room_type"), "2");
    const GamePlayerSlot seven = param.getPlayerByAccount(7);
    EXPECT_EQ(seven.nickname, "安");
    // The answer has a still and an animated title image; the animated one is kept.
    EXPECT_EQ(seven.titleImage, "t.gif");
    EXPECT_TRUE(seven.getShowContact());
    EXPECT_EQ(seven.getShownContactText(), "QQ：1");
    EXPECT_EQ(seven.battleScore, 1500);
    // The answer's use_token is 2, but the slot holds 1, so the field is not a plain copy.
    EXPECT_EQ(seven.usesToken, 1);
    EXPECT_EQ(seven.leadSkinPic, "lead.png");
    EXPECT_EQ(seven.leadStarLevel, 4);
    EXPECT_EQ(seven.mate2SkinPic, "m2.png");
    EXPECT_EQ(seven.mate2AttackType, 2);
    EXPECT_TRUE(seven.hasBattleInfo());
    EXPECT_EQ(param.getPlayerByAccount(8).battleCount, 3);
    EXPECT_FALSE(param.getPlayerByAccount(99).isValid()) << "an account without slot gets none";

    // A refused battle answer ends the update without done; so does a
    // refused profile answer, before any battle request.
    param.updateRoomPlayers({{2, "c", 9, 0, 1, 0, 1, -1, -1}});
    api.answerOnce("Fight", "get_users_fight_info", WebApiReply::failure(5, "busy"));
    param.updateUserInfo([&] { ++done; });
    // Two queries of the first update plus the profile and battle queries of this one make four.
    // The frames after it leave time for a wrong callback to show up.
    ASSERT_TRUE(pumpUntil([&] { return api.queries().size() == 4; }));
    pump.frames(5);
    EXPECT_EQ(done, 1);
    api.answerOnce("User", "get_users_info", WebApiReply::failure(5, "busy"));
    param.updateUserInfo([&] { ++done; });
    ASSERT_TRUE(pumpUntil([&] { return api.queries().size() == 5; }));
    pump.frames(5);
    EXPECT_EQ(done, 1);
    // The fifth query is the refused profile request; a sixth would mean that the battle request
    // went out in spite of it.
    EXPECT_EQ(api.queries().size(), 5u);
    EXPECT_NE(api.queries()[4].find("get_users_info"), std::string::npos);
}

// When a watcher gets a seat, the watched game's data moves into the room and join records and the
// watched game is cleared, so that later calls treat the user as a member of the room.
TEST_F(GameSceneParamTest, AWatcherTakingASeatTurnsTheWatchedGameIntoTheRoom) {
    GameSceneParam param;
    param.setGameInfo(gameRecord());
    watch(param);
    param.onPlayerEvent({0, 0, 7, "a", 1, 0, 0, -1, -1, -1});
    param.onPlayerEvent({0, 5, 8, "me", 1, 0, 0, -1, -1, -1});
    // No room is set yet, so the name is made from the watched game's name with a fixed ending.
    EXPECT_EQ(param.getRoomName(), "赛车的房间");
    param.switchToPlayer(1, 5, 1);
    EXPECT_EQ(param.getRoomInfoId(), -1) << "a refused switch changes nothing";
    // Result 0, from position 5 to seat 0. The two slots trade places: 8 sits on seat 0 afterwards
    // and 7 is on position 5.
    param.switchToPlayer(0, 5, 0);
    EXPECT_EQ(param.getRoomInfoId(), 9);
    EXPECT_EQ(param.getRoomTime(), 1200);
    EXPECT_EQ(param.getRoomInfo().regionName, "西南");
    // The name is that of the game record and not the one the watched game carried, which was used
    // for the room name above.
    EXPECT_EQ(param.getRoomInfo().game.name, "太空");
    EXPECT_EQ(param.getJoinRoomInfo().result, 0);
    // Result 0 with a join id other than 0 is what a start needs to accept a join, so the moved
    // data counts as a joined room.
    EXPECT_EQ(param.getJoinRoomInfo().room.joinId, 9);
    EXPECT_EQ(param.getObservableGame().id, -1);
    EXPECT_EQ(param.getStartInfo().desc.address, "10.0.0.9") << "the running start stays";
    EXPECT_EQ(param.getPlayer(0).accountId, 8);
    EXPECT_EQ(param.getPlayer(5).accountId, 7);
}

}  // namespace
