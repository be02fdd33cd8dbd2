// The game scene's commands and gamepad shortcuts as the menus and a player
// with a gamepad send them, checked at the game layer and on the wire.
#include "GameSceneTestSupport.h"

#include "chat/ChatMessageDialog.h"
#include "chat/FriendListDialog.h"
#include "detail/GameDetailScene.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameBitrateChange.h"
#include "game/GameCommands.h"
#include "game/GameControlImage.h"
#include "game/GameHooks.h"
#include "game/GameTrialTip.h"
#include "ingame/GameHackMagicDialog.h"
#include "ingame/GameKeyboard.h"
#include "ingame/GameRoomChatDialog.h"
#include "ingame/GameRoomManageDialog.h"
#include "ingame/GlobalMenu.h"
#include "lobby/GameFindObserveGame.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "speedtest/RegionManager.h"
#include "ui/ControllerKeyButtonsWidget.h"
#include "ui/DialogMessage.h"

#include "2d/CCScene.h"
#include "tarnix/lobby/GlsProtocol.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "ui/UIButton.h"

#include <gtest/gtest.h>

using namespace game_test;
using webapi_test::messageOf;

namespace {

// Dialogs made without a parent stand over everything, on the running scene.
template <class T>
T* shownDialog() {
    // The search starts at the director's running scene, not at the game scene, so it finds a
    // dialog that stands beside the game scene as well as one above it. With no such dialog open
    // the result is null, which the test with the emptied hooks relies on.
    cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
    return childOf<T>(scene);
}

// Adds to the shared fixture the two views of a bitrate change these tests compare: the commands
// recorded in `sent`, and the operations the test game server received. A test clears `sent`
// before the step it examines, so the list then holds what that step caused.
class GameSceneCommands : public GameSceneFixture {
protected:
    // The bitrates the layer was told, and what reached the game server.
    std::vector<int> bitratesSent() const {
        // The values keep the order of sending. Comparing the whole list with an expected one
        // therefore checks the number of commands too, and an empty list means that nothing was
        // sent.
        std::vector<int> values;
        for (const auto& c : sentOf(GameEvents::kChangeBitrate)) values.push_back(c.value);
        return values;
    }
    // The game server received a bitrate change to `kbps` as its last one.
    bool lastOnTheWireIs(int kbps) {
        // The server receives on its own time, so the check is repeated for up to five seconds.
        // Each try reads the whole log again and keeps the last bitrate: after 3000 and then 777,
        // only 777 matches. Starting from -1 keeps a log without a bitrate from matching a real
        // figure.
        return gameServer->waitFor([&] {
            int last = -1;
            for (const auto& c : gameServer->commands()) {
                if (c["op"].asString() == "bitrate") last = c["kbps"].asInt();
            }
            return last == kbps;
        }, std::chrono::seconds(5));
    }
    // Presses the keys one after another (held together), then lets them go.
    void chord(ControllerKeyButtonsWidget* pad, std::initializer_list<int> keys) {
        // The keys go down before the first is released, so at the last press the whole set is
        // held. With {1016, 1022} the pad sees 1016 alone, then both, then the releases in the
        // same order.
        for (int key : keys) pad->onKeyDown(key);
        for (int key : keys) pad->onKeyUp(key);
    }
    // The user's own seat: the user plays at `seat` in the record's slots.
    void seat(GameScene* scene, int at) {
        // The slot carries the test account's own id, which ties the seat to the user. Seats count
        // from zero: `at` 0 is the master's seat, and with `at` 1 the coin test expects the value
        // 1.
        scene->getParam().updateRoomPlayers({{at, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 0, 1, 0, 0}});
    }
};

// Follows one quality choice through four places: the stored preference, the command to the layer,
// the start record and the game server. The four must agree, since the record's bitrate is kept
// apart from the one on the wire.
TEST_F(GameSceneCommands, AQualityGivesTheGameLayerItsLevelsBitrate) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // The stream's codec announcement at the start has set a bitrate once.
    ASSERT_TRUE(pumpUntil([&] { return !bitratesSent().empty(); }));
    // Drops the bitrate sent at the stream's start. Left in the list, it would make the comparison
    // below see two values where the command caused one.
    sent.clear();
    // Worked out before the command, from the same record the scene uses. The 1 is the level that
    // the command below chooses.
    const int expected = scene->getParam().computeBitrate(1);
    sceneCommand("GAMESCENE_STANDARD_VIDEO_QUALITY", 1);
    EXPECT_EQ(UserProfile::getInstance()->getOptionVideoQuality(), 1);
    EXPECT_EQ(bitratesSent(), std::vector<int>{expected});
    EXPECT_EQ(scene->getParam().getBitrate(), expected);
    EXPECT_TRUE(lastOnTheWireIs(expected));
}

// A bitrate change has two results that may differ: what is sent and what the record stores. With
// a test bitrate of 777 and a request for 3000, the layer and the server get 777 while the record
// keeps 3000.
TEST_F(GameSceneCommands, TheTestBitrateWinsOnTheWireWhileTheStoredOneFollowsTheRules) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(pumpUntil([&] { return !bitratesSent().empty(); }));
    sent.clear();
    UserProfile::getInstance()->setCustomHackTestBitrate(777);
    // With both flags false the number is the wanted bitrate itself. The automatic steps in the
    // next test set both to true, and there the number is a difference to the current bitrate.
    sceneWith(GameEvents::kSceneChangeBitrate, GameBitrateChange{false, false, 3000});
    ASSERT_FALSE(bitratesSent().empty());
    EXPECT_EQ(bitratesSent().back(), 777);
    EXPECT_EQ(scene->getParam().getBitrate(), 3000);
    EXPECT_TRUE(lastOnTheWireIs(777));
}

// Each row opens a game of its own, sets the current bitrate by hand and sends one automatic step.
// The outcome is read from the bitrates sent and the toast, because a refused step may show a tip
// without sending a thing.
TEST_F(GameSceneCommands, AutomaticStepsKeepBetweenFloorAndCap) {
    MyUser::setSvip(false);
    // 720 lines (a member's picture): the floor of 1500 kbit/s (750 in H.265).
    MyUser::setVip(true);
    UserProfile::getInstance()->setOptionDisplaySize(3);
    // In `current` and in `sent`, -1 stands for the cap, known only once the scene is open. Traced
    // rows: 1600 - 500 = 1100 lies under 1500, so 1500 is sent; 1500 - 200 = 1300 is refused in
    // the first row but sent in H.265, whose floor is 750; 3900 + 500 = 4400 is cut to the cap.
    const struct {
        const char* what;
        bool hevc;
        bool autoOn;
        int current, step;
        std::vector<int> sent;
        const char* tip; // empty: none
    } cases[] = {
        {"down at the 720p floor", false, true, 1500, -200, {}, "game_auto_bitrate_tips3"},
        {"down to the H.265 floor", true, true, 1500, -200, {1300}, "game_auto_bitrate_tips1"},
        {"down under the floor stops at it", false, true, 1600, -500, {1500}, "game_auto_bitrate_tips1"},
        {"up past the cap is cut", false, true, 3900, 500, {-1}, "game_auto_bitrate_tips1"},
        {"up at the cap sends nothing", false, true, -1, 200, {}, ""},
        {"automatic off", false, false, 3000, -200, {}, "game_auto_bitrate_tips2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // Preference and decode format are set before the scene opens, so the start and its codec
        // announcement already run under the row's conditions.
        UserProfile::getInstance()->setOptionAutoDropRate(c.autoOn);
        GameSceneParam start = record(2);
        start.setVideoDecodeFormat(c.hevc ? 2 : 1);
        GameScene* scene = open(start);
        ASSERT_NE(scene, nullptr);
        // The stream's codec announcement sets the level's bitrate first.
        ASSERT_TRUE(playing());
        ASSERT_TRUE(pumpUntil([&] { return !bitratesSent().empty(); }));
        sent.clear();
        // The cap is the bitrate of level 2, computed from the opened scene's own record, so the
        // test holds no fixed figure for it.
        const int cap = scene->getParam().computeBitrate(2);
        // The rows' floors hold for a picture of 720 lines. Without this check a different height
        // would show up as a puzzling bitrate instead of a wrong precondition.
        ASSERT_EQ(scene->getParam().getStartInfo().desc.height, 720);
        // Has to come after the wait for the codec announcement, which sets a bitrate of its own
        // and would otherwise replace the row's starting point.
        scene->getParam().setCurrentBitrate(c.current < 0 ? cap : c.current);
        clearScreen();
        sceneWith(GameEvents::kSceneChangeBitrate, GameBitrateChange{true, true, c.step});
        std::vector<int> expected = c.sent;
        // Puts the real cap in place of -1. An empty list stays empty and so still demands that
        // nothing was sent.
        for (int& v : expected) v = v < 0 ? cap : v;
        EXPECT_EQ(bitratesSent(), expected);
        // An empty string in the table means no tip. Then a few frames pass first, so that a toast
        // shown late would still be caught.
        if (*c.tip) {
            EXPECT_TRUE(toastShows(Utils::getString(c.tip)));
        } else {
            pump.frames(3);
            EXPECT_TRUE(allToasts().empty());
        }
        clearScreen();
        ASSERT_TRUE(close(scene));
    }
    // The loop has closed its last scene, so the fixture must not go on holding a pointer to it.
    // The profile and user settings below are shared by the whole process and are put back for the
    // tests that follow.
    shown = nullptr;
    UserProfile::getInstance()->setOptionAutoDropRate(true);
    UserProfile::getInstance()->setOptionDisplaySize(2);
    MyUser::setVip(false);
}

// The refusals come in order: first the game's own permission, then the user's level. The first
// game has no recording fields and is refused with its own toast; the second allows recording and
// is refused at level 3 but not at level 4.
TEST_F(GameSceneCommands, ShortVideosNeedTheGamesLeaveAndLevelFour) {
    GameScene* plain = open(record(2));
    ASSERT_NE(plain, nullptr);
    sceneCommand("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO");
    EXPECT_TRUE(toastShows(Utils::getString("game_no_save_video")));
    ASSERT_TRUE(close(plain));

    GameScene* scene = open(record(2, false, R"("can_record":1,"record_time":[20])"));
    ASSERT_NE(scene, nullptr);
    MyUser::setLevel(3);
    sceneCommand("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO");
    EXPECT_TRUE(toastShows(Utils::getString("game_save_video_4level_tips")));
    EXPECT_TRUE(sentOf(GameEvents::kSaveShortVideo).empty());
    MyUser::setLevel(4);
    sceneCommand("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO");
    // Setting 1 selects the long length for the second save. The first was sent under the game's
    // own length, so the two commands carry 20 and then 30 seconds.
    UserProfile::getInstance()->setCustomSaveVideoTime(1);
    sceneCommand("GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO");
    UserProfile::getInstance()->setCustomSaveVideoTime(0);
    const auto saves = sentOf(GameEvents::kSaveShortVideo);
    // Stops the test here unless there are exactly two saves, because the next checks index into
    // the list.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].value, 20) << "the game's length " << scene->getParam().getRecordTimes().size() << " " << scene->getParam().getRecordTimes().front() << " " << UserProfile::getInstance()->getCustomSaveVideoTime();
    EXPECT_EQ(saves[1].value, 30) << "the user's long length";
}

// These are members for the start record's JSON object, without its braces. The two prices lie on
// either side of what the test user can pay: 50 gold leads to a confirmation, 5000 to the payment
// dialog. `cheat_check` 0 means that using an item asks first.
const char* kCheatGame = R"("cheat_info":{"switch":1,"last_cheat_item_id":-1,"cheat_check":0,"menu":[
    {"name":"生命","game_cate_id":3,"items":[{"name":"无敌","id":501,"cp_info":{"gold":50}},
                                           {"name":"满血","id":502,"cp_info":{"gold":5000}}]}]})";

// Walks one command through its four outcomes: ask first, send at once, offer gold, ignore. The
// count of sent uses goes from 0 to 1 to 2 and then stays, which shows that neither the shortage
// nor the unknown item sends a use.
TEST_F(GameSceneCommands, CheatItemsAskFirstUnlessTheUserSaidNotAndOfferGoldWhenShort) {
    GameScene* scene = open(record(2, false, kCheatGame));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    seat(scene, 0);
    int item = 501;
    sceneWith("GAME_STANDARD_USE_GAMEBUSINESS", item);
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messageOf(dialog), Utils::formatLocalized("game_business_confim_tips", std::string("无敌"), 50));
    EXPECT_TRUE(sentOf(GameEvents::kUseBusiness).empty()) << "nothing before the confirmation";
    pressFocused(dialog->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return !sentOf(GameEvents::kUseBusiness).empty(); }));
    EXPECT_EQ(sentOf(GameEvents::kUseBusiness)[0].value, 501);
    // A confirmed use is remembered in the record. The gamepad shortcut for cheat items takes its
    // item from there.
    EXPECT_EQ(scene->getParam().getLastCheatItemId(), 501);
    clearScreen();

    // With the check on, the question is skipped and the same item goes out at once, which the
    // second recorded use and the lack of a dialog show.
    scene->getParam().setCheatCheck(true);
    sceneWith("GAME_STANDARD_USE_GAMEBUSINESS", item);
    EXPECT_EQ(sentOf(GameEvents::kUseBusiness).size(), 2u) << "no confirmation when switched off";
    EXPECT_TRUE(messages().empty());

    // The reply is in place before the costly item is asked for, because the payment dialog then
    // has its methods to load.
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    item = 502;
    sceneWith("GAME_STANDARD_USE_GAMEBUSINESS", item);
    auto* shortage = shownDialog<GameNoEnoughMoneyDialog>();
    ASSERT_NE(shortage, nullptr) << "the in-game payment for the missing gold";
    // The dialog is given the item's full price of 5000, not the part the user lacks.
    EXPECT_EQ(shortage->getChargepoint().gold(), 5000);
    shortage->removeFromParent();
    EXPECT_EQ(sentOf(GameEvents::kUseBusiness).size(), 2u);
    item = 999;
    sceneWith("GAME_STANDARD_USE_GAMEBUSINESS", item);
    EXPECT_EQ(sentOf(GameEvents::kUseBusiness).size(), 2u) << "an unknown item does nothing";
}

// The pad compares the whole set of held keys with a shortcut. Two keys insert a coin; the same
// two with 1004 already held do not, so the count stays at one.
TEST_F(GameSceneCommands, GamepadShortcutsAreExactCombinations) {
    GameScene* scene = open(record(2, false, std::string(kCheatGame) + R"(,"category":2)"));
    ASSERT_NE(scene, nullptr);
    seat(scene, 1);
    auto* pad = childOf<ControllerKeyButtonsWidget>(scene);
    ASSERT_NE(pad, nullptr);
    chord(pad, {1016, 1022});
    ASSERT_EQ(sentOf(GameEvents::kInsertCoin).size(), 1u);
    EXPECT_EQ(sentOf(GameEvents::kInsertCoin)[0].value, 1) << "the own seat";
    chord(pad, {1004, 1016, 1022});
    EXPECT_EQ(sentOf(GameEvents::kInsertCoin).size(), 1u) << "one key too many";
}

// The shortcut needs two presses of Y in a row. A different key between them starts the count
// again, while letting go of Y alone does not.
TEST_F(GameSceneCommands, TheCheatShortcutTwiceInARowUsesTheLastItem) {
    GameScene* scene = open(record(2, false, kCheatGame));
    ASSERT_NE(scene, nullptr);
    seat(scene, 0);
    // The shortcut has no item of its own, so one must have been used before; here it is set by
    // hand. With the check on, the use goes out without a dialog.
    scene->getParam().setLastCheatItemId(501);
    scene->getParam().setCheatCheck(true);
    auto* pad = childOf<ControllerKeyButtonsWidget>(scene);
    // LB + SELECT + Y, another key, LB + SELECT + Y: the count starts again.
    chord(pad, {1015, 1022, 1008});
    chord(pad, {1004});
    chord(pad, {1015, 1022, 1008});
    EXPECT_TRUE(sentOf(GameEvents::kUseBusiness).empty());
    // Y again while LB and SELECT stay held.
    pad->onKeyDown(1015);
    pad->onKeyDown(1022);
    // The first press counts one, the release keeps the count, and the second press reaches two
    // and sends the use. The check follows while the keys are still down, so it is the press that
    // acts, not a release.
    pad->onKeyDown(1008);
    pad->onKeyUp(1008);
    pad->onKeyDown(1008);
    ASSERT_EQ(sentOf(GameEvents::kUseBusiness).size(), 1u);
    EXPECT_EQ(sentOf(GameEvents::kUseBusiness)[0].value, 501);
}

// Room chat and keyboard are children of the game scene, while the other dialogs stand on the
// running scene, hence the two ways of looking them up.
TEST_F(GameSceneCommands, DialogsOpenOnTheirCommandsAndTheKeyboardOnlyOnce) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    bool show = true;
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", show);
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", show);
    pump.frames(2);
    EXPECT_EQ(countOf<GameKeyboard>(scene), 1);
    EXPECT_NE(scene->getChildByTag(GameScene::kKeyboardTag), nullptr);
    show = false;
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", show);
    // Taking the keyboard away may need some frames, so its tag is polled instead of checked right
    // after the command.
    EXPECT_TRUE(pumpUntil([&] { return scene->getChildByTag(GameScene::kKeyboardTag) == nullptr; }));

    sceneCommand("GAMESCENE_STANDARD_ROOM_CHAT");
    // The addresses are compared: the chat works on the scene's own record, not on a copy, and so
    // sees later changes of the room.
    EXPECT_EQ(childOf<GameRoomChatDialog>(scene)->getParam(), &scene->getParam());
    sceneCommand("GAMESCENE_STANDARD_GAME_BUSINESS");
    EXPECT_NE(shownDialog<GameHackMagicDialog>(), nullptr);
    sceneCommand("GAMESCENE_STANDARD_ROOM_INVITE_CHAT");
    auto* friends = shownDialog<FriendListDialog>();
    ASSERT_NE(friends, nullptr);
    // The friend list opens for inviting, with a message that already names the current room, so
    // the player only picks a friend.
    EXPECT_TRUE(friends->isInvite());
    EXPECT_EQ(friends->getMessage().room_id(), kRoomId);
    EXPECT_TRUE(UserProfile::getInstance()->getCustomNewMessageInGameLook());

    // The player panel opens room management; editing needs the master's seat and SVIP.
    MyUser::setSvip(true);
    seat(scene, 0);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("GAME_USER_STATUS_CLICK");
    auto* manage = shownDialog<GameRoomManageDialog>();
    ASSERT_NE(manage, nullptr);
    EXPECT_TRUE(manage->getCanEdit());
    MyUser::setSvip(false);
}

// A scene whose menus and dialogs nobody registered (their hooks empty)
// plays on without them: no menu, and the commands that open a dialog do
// nothing (the search for another game to watch finds none in this lobby).
TEST_F(GameSceneCommands, WithItsHooksEmptyTheScenePlaysWithoutMenusAndItsDialogCommandsOpenNothing) {
    // The hooks are emptied before the scene is made, since the menu belongs to the scene from its
    // start. The guard stays in scope to the end of the test.
    webapi_test::EmptiedHooks<GameHooks> emptied(gameHooks());
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    EXPECT_EQ(childOf<GlobalMenu>(scene), nullptr);
    bool show = true;
    sceneWith("GAME_SCENE_STANDARD_KEYBOARD", show);
    for (const char* command :
         {"GAMESCENE_STANDARD_ROOM_CHAT", "GAMESCENE_STANDARD_GAME_BUSINESS", "GAMESCENE_STARNARD_SWITCH_OBVERSE"}) {
        sceneCommand(command);
    }
    // SVIP and the master's seat are the conditions under which the panel's click opens an
    // editable room management. With them met, the emptied hooks are what keeps the dialog away.
    MyUser::setSvip(true);
    seat(scene, 0);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("GAME_USER_STATUS_CLICK");
    MyUser::setSvip(false);
    // Gives a dialog time to appear before its absence is checked; a check right after the
    // commands could pass too early.
    pump.frames(2);
    EXPECT_EQ(scene->getChildByTag(GameScene::kKeyboardTag), nullptr);
    EXPECT_EQ(childOf<GameRoomChatDialog>(scene), nullptr);
    EXPECT_EQ(shownDialog<GameHackMagicDialog>(), nullptr);
    EXPECT_EQ(shownDialog<GameRoomManageDialog>(), nullptr);
    EXPECT_TRUE(sentOf(GameEvents::kRestart).empty());
    EXPECT_TRUE(sceneOnStack());
}

TEST_F(GameSceneCommands, PicturesPreferencesAndPurchasesFollowTheirCommands) {
    GameScene* scene = open(record(2, true, R"("expired":1,"forbid_gift":0,"max_player":2,"vip_level":1,"chargepoints":[{"id":7,"gold":30}])"));
    ASSERT_NE(scene, nullptr);
    auto* picture = childOf<GameControlImage>(scene);
    // Hidden first, so that the command has to both change the picture and show it again.
    picture->setVisible(false);
    sceneCommand("GAMESCENE_STANDARD_ROOM_OPERATORPIC");
    EXPECT_EQ(picture->getPicture(), "http://127.0.0.1:1/room.png");
    EXPECT_TRUE(picture->isVisible());
    sceneCommand("GAMESCENE_STANDARD_OPERATORPIC");
    EXPECT_EQ(picture->getPicture(), "http://127.0.0.1:1/control.png");

    // Ends on true, which leaves the automatic bitrate switched on.
    for (bool on : {false, true}) {
        sceneWith("GAMESCENE_STANDARD_SOFTJOYSTICK", on);
        sceneWith("GAMESCENE_STANDARD_AUTO_BITRATE", on);
        EXPECT_EQ(UserProfile::getInstance()->getOptionAutoDropRate(), on);
    }

    // An expired game offers itself to a spectator who asks for a seat.
    sceneCommand("GAMESCENE_STANDARD_OBVERSE_TO_PLAYER");
    auto* offer = shownDialog<BuyGameDialog>();
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(offer->getGiftButton(), nullptr);
    EXPECT_EQ(offer->getChargepoints().size(), 1u);
    offer->removeFromParent();
    sceneCommand("GAMESCENE_STARNARD_BUYGAME_SUCCESS");
    EXPECT_FALSE(scene->getParam().isGameExpired());
    // Bob takes seat 1 of the record's two, so the first free seat is 0, the value the command
    // must carry.
    scene->getParam().updateRoomPlayers({{1, "Bob", 20, 0, 5, 0, 1, 0, 0}});
    sceneCommand("GAMESCENE_STANDARD_OBVERSE_TO_PLAYER");
    ASSERT_EQ(sentOf(GameEvents::kObserveToPlayer).size(), 1u) << "a free seat now";
    EXPECT_EQ(sentOf(GameEvents::kObserveToPlayer)[0].value, 0);
}

TEST_F(GameSceneCommands, SwitchingTheWatchedGameRestartsTheStreamOnTheFoundGame) {
    ptc::Region fast;
    fast.set_id(3);
    fast.mutable_last_speed_test().set_kbps(5000);
    ptc::Region slow;
    slow.set_id(4);
    slow.mutable_last_speed_test().set_kbps(1000);
    // Only the region measured at 5000 is fast enough for the search; the one at 1000 must not be
    // among the regions asked.
    RegionManager::getInstance()->setRegions({fast, slow});
    // The lobby offers one game of the fast region that has run long enough.
    Tarnix::GlsObservableGameList::ObservableGame found;
    found.id = 77;
    found.game.gameId = 2002;
    found.regionId = 3;
    found.gameMode = 2;
    found.playSeconds = 400;
    Tarnix::GlsObserveGameResult::ObserveGsInfo where;
    where.id = 77;
    where.gsAddress = "127.0.0.1";
    GameScene* scene = open(record(2, true));
    ASSERT_NE(scene, nullptr);
    where.tcpPort = gameServer->port();
    // The list entry and the connection details share the id 77. The lobby needs both: one to
    // offer the game, the other to answer when the finder asks to watch it.
    server.addObservableGame(found, where);
    api.answer("GameList", "game_info", webapitest::WebApiReply::ok(R"("game":{"game_id":2002,"game_name":"赛车",
        "def_video_width":1280,"def_video_height":720,"mid_bitrate":4000,"category":1,"control_pic":"http://127.0.0.1:1/car.png"})"));
    sceneCommand("GAMESCENE_STARNARD_SWITCH_OBVERSE");
    GameFindObserveGame& finder = scene->getObserveFinder();
    EXPECT_EQ(finder.getRegionIds(), std::vector<int>{3});
    // The id -1 leaves the game open, so the search may end on a game other than the one on
    // screen, here 2002.
    EXPECT_EQ(finder.getGameId(), -1);
    // Once the restart is sent the record already describes the found game. The same scene goes
    // on, so its name and picture must change with the stream.
    ASSERT_TRUE(pumpUntil([&] { return !sentOf(GameEvents::kRestart).empty(); }));
    EXPECT_EQ(scene->getParam().getObservableGame().id, 77);
    EXPECT_EQ(scene->getParam().getGameName(), "赛车");
    EXPECT_EQ(childOf<GameControlImage>(scene)->getPicture(), "http://127.0.0.1:1/car.png");

    // The only candidate is the one now watched.
    sceneCommand("GAMESCENE_STARNARD_SWITCH_OBVERSE");
    EXPECT_TRUE(toastShows(Utils::getString("game_queue_has_no_more_games")));
}

// Another game, from a game watched from the spectate list: the first
// switch goes on past the game on screen, never back to it.
TEST_F(GameSceneCommands, SwitchingFromAGameWatchedFromTheListGoesOnPastIt) {
    ptc::Region fast;
    fast.set_id(kRegion);
    fast.mutable_last_speed_test().set_kbps(5000);
    RegionManager::getInstance()->setRegions({fast});
    GameScene* scene = open(record(2, true));
    ASSERT_NE(scene, nullptr);
    // Puts one watchable game in the lobby's list, with the connection details under the same id.
    // The entries point at the same test server and differ only in the id, so the id alone decides
    // which is chosen.
    const auto offer = [&](int id) {
        Tarnix::GlsObservableGameList::ObservableGame game;
        game.id = id;
        game.game.gameId = kGameId;
        game.regionId = kRegion;
        game.gameMode = 2;
        game.playSeconds = 400;
        Tarnix::GlsObserveGameResult::ObserveGsInfo where;
        where.id = id;
        where.gsAddress = "127.0.0.1";
        where.tcpPort = gameServer->port();
        server.addObservableGame(game, where);
    };
    // The lobby lists the game on screen first.
    offer(kWatchedId);
    sceneCommand("GAMESCENE_STARNARD_SWITCH_OBVERSE");
    EXPECT_TRUE(toastShows(Utils::getString("game_queue_has_no_more_games")));
    // The toast alone could also follow a failed request. The empty request log shows that the
    // game on screen was left out before the lobby was asked.
    EXPECT_TRUE(server.requests(Tarnix::gls::op::RequestObserveGame).empty()) << "the game on screen asked for again";

    offer(kWatchedId + 1);
    sceneCommand("GAMESCENE_STARNARD_SWITCH_OBVERSE");
    ASSERT_TRUE(pumpUntil([&] { return !server.requests(Tarnix::gls::op::RequestObserveGame).empty(); }));
    // The first request in the log is checked: it must already name the second game, although the
    // list still begins with the one on screen.
    EXPECT_EQ(server.requests(Tarnix::gls::op::RequestObserveGame).front().args["watchId"].asInt(), kWatchedId + 1);
    ASSERT_TRUE(pumpUntil([&] { return scene->getParam().getObservableGame().id == kWatchedId + 1; }));
}

TEST_F(GameSceneCommands, AnInvitationToTheCurrentRoomIsKeptOthersGoToTheChat) {
    std::vector<int> passedOn;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "friend_invite_join_room_in_game", [&](cocos2d::EventCustom* e) {
            // The event carries a bare pointer to the sender's message, so the listener copies out
            // the room id while the event is being handled.
            passedOn.push_back(static_cast<ptc::chat_message_entity*>(e->getUserData())->room_id());
        });
    for (int mode : {4, 2}) {
        SCOPED_TRACE(mode);
        passedOn.clear();
        GameScene* scene = open(record(mode));
        ASSERT_NE(scene, nullptr);
        ptc::chat_message_entity invitation;
        invitation.set_room_id(scene->getParam().getRoomInfoId());
        invitation.set_game_id(kGameId);
        // The message itself is handed over and serves as the reply too. The room game writes -1
        // into its room id to mark the invitation as dealt with; the single player's game leaves
        // it and the invitation goes on to the chat.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "CHECK_CURRENT_ROOM_AND_INVITE_ROOM", &invitation);
        if (mode == 4) {
            EXPECT_EQ(invitation.room_id(), -1);
            EXPECT_TRUE(passedOn.empty());
            EXPECT_TRUE(toastShows(Utils::getString("chat_message_invite_join_room_tips1")));
        } else {
            EXPECT_EQ(passedOn, std::vector<int>{invitation.room_id()}) << "a single player's game has no room";
        }
        ASSERT_TRUE(close(scene));
    }
    shown = nullptr;
    // The listener refers to `passedOn`, a local of this test. It has to go before the test
    // returns, or a later invitation would write into a list that no longer exists.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(GameSceneCommands, JumpsLeaveTheGameAndOpenTheirPage) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    sceneCommand("GAMESCENE_STANDARD_JUMP_TO_GAMEDETAIL");
    ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    // After the game has left the stack the page on view must be the game's details, which the
    // cast checks by type.
    EXPECT_NE(dynamic_cast<GameDetailScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    shown = nullptr;
}

} // namespace
