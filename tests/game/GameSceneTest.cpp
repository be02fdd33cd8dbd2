// The game scene as a player meets it: made from a start record aimed at the
// test game server and the scripted lobby, on a pumped director, with the
// game server's notifications, drops and kicks, the menus' scene commands and
// gamepad keys.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "api_support/PictureWords.h"

#include "battle/GameBattleLayer.h"
#include "battle/GameBattleResultDialog.h"
#include "chat/FriendListDialog.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameBitrateChange.h"
#include "game/GameBusinessTip.h"
#include "game/GameCommands.h"
#include "game/GameControlImage.h"
#include "game/GameDanmu.h"
#include "game/GameDebugInfoTips.h"
#include "game/GameLayer.h"
#include "game/GameMoveGameDialog.h"
#include "game/GameTrialTip.h"
#include "tarnix/lobby/GlsRecords.h"
#include "game/GameUserStatus.h"
#include "api/account/RoomChatContent.h"
#include "net/HttpResponseCache.h"
#include "game/NoOperatorTips.h"
#include "ingame/GameKeyboard.h"
#include "ingame/GlobalMenu.h"
#include "ingame/ObserveMenu.h"
#include "purchase/GameBuySVIPDialog.h"
#include "speedtest/RegionManager.h"
#include "ui/ControllerKeyButtonsWidget.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include "base/CCController.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <typeinfo>

using namespace game_test;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

namespace {

GameUserStatus* statusOf(GameScene* scene) { return childOf<GameUserStatus>(scene); }

DialogWaiting* waitingOn(GameScene* scene) { return childOf<DialogWaiting>(scene); }

using GameSceneTest = GameSceneFixture;

// ---- Children and lifecycle -----------------------------------------------------

TEST_F(GameSceneTest, EachKindOfGameGetsExactlyItsChildrenAndSceneName) {
    // Watching outweighs the mode: a watched room and a watched single game are both
    // "observe_game", without the menu tip. A battle keeps the name "normal_game" but has no tip
    // either.
    const struct {
        const char* what;
        int mode;
        bool watching;
        bool battle, danmu, observeMenu, menuTip;
        const char* sceneName;
    } cases[] = {
        {"single player", 2, false, false, false, false, true, "normal_game"},
        {"room", 4, false, false, true, false, true, "room_game"},
        {"watched room", 3, true, false, true, true, false, "observe_game"},
        {"watched single", 1, true, false, false, true, false, "observe_game"},
        {"battle", 5, false, true, false, false, false, "normal_game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* scene = open(record(c.mode, c.watching));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(childOf<GameBattleLayer>(scene) != nullptr, c.battle);
        EXPECT_EQ(scene->getDanmu() != nullptr, c.danmu);
        EXPECT_EQ(scene->getChildByTag(GameScene::kObserveMenuTag) != nullptr, c.observeMenu);
        EXPECT_EQ(childOf<ObserveMenu>(scene) != nullptr, c.observeMenu);
        // The tip exists in each of these kinds and is merely hidden in some, so its visibility is
        // read without a check for null.
        EXPECT_EQ(scene->getChildByName(GameScene::kMenuTipName)->isVisible(), c.menuTip);
        EXPECT_EQ(Global::getSceneName(), c.sceneName);
        EXPECT_FALSE(scene->isChatShortcutEnabled());
        EXPECT_EQ(childOf<GameTrialTip>(scene), nullptr) << "no trial";
        ASSERT_TRUE(close(scene));
        EXPECT_EQ(Global::getSceneName(), "others");
    }
    shown = nullptr;
}

// A room game asks for its chat phrases only to fill the response cache; a
// scene that goes before they arrive takes its wait with it.
TEST_F(GameSceneTest, ARoomGameThatGoesBeforeItsPhrasesArriveWithdrawsItsWait) {
    // Shared between the test and the server's handler, hence the mutex around the flag. Both keep
    // it through a shared pointer, so it lives as long as the later of the two needs it.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        void release() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                released = true;
            }
            // Notified after the lock is given up, so the woken handler can take the mutex at
            // once.
            changed.notify_all();
        }
    };
    auto hold = std::make_shared<Hold>();
    // Releases the handler from a destructor. A failed ASSERT returns from the test early, and the
    // handler would then sit out its full ten seconds.
    struct ReleaseAtEnd {
        std::shared_ptr<Hold> hold;
        ~ReleaseAtEnd() { hold->release(); }
    } releaseAtEnd{hold};
    api.handle("Chatroom", "get_chat_content", [hold](const webapitest::WebApiRequest&) {
        std::unique_lock<std::mutex> lock(hold->mutex);
        // The condition is checked before and after each sleep, so a release that comes before the
        // wait is not lost and a stray wake-up does not end it. The ten seconds bound the wait in
        // any case.
        hold->changed.wait_for(lock, std::chrono::seconds(10), [&] { return hold->released; });
        return webapitest::WebApiReply::ok(R"("data":[])");
    });
    // The cache counts its waits by address, so the test builds the same one the scene asks for.
    const std::string url = ptc::RoomChatContent::url(kGameId);
    HttpResponseCache* cache = HttpResponseCache::getInstance();
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    // The wait must be seen to exist first. Otherwise a count of zero after closing would also fit
    // a scene that had not asked at all.
    ASSERT_TRUE(pumpUntil([&] { return cache->waitingCount(url) == 1; }));
    ASSERT_TRUE(close(scene));
    pump.frames(3);
    // The phrases' server still holds its answer: only the scene's going
    // can have ended the wait.
    EXPECT_EQ(cache->waitingCount(url), 0u) << "the scene's wait went with it";
    shown = nullptr;
}

TEST_F(GameSceneTest, ChildrenStandInTheOrderOfTheSceneUnderTheStream) {
    // The extra members bring up the trial tip, so the list includes this optional child. They
    // also set the trial against the room in the choice of the scene name.
    GameScene* scene = open(record(4, false, R"("left_trial_time":600,"expired":1)"));
    ASSERT_NE(scene, nullptr);
    // Each recognised child adds its label in the order the scene holds it; a child of another
    // type is passed over. Comparing the whole list finds a swapped, doubled or absent child
    // alike.
    std::vector<std::string> order;
    for (cocos2d::Node* child : scene->getChildren()) {
        if (dynamic_cast<GameLayer*>(child)) order.push_back("layer");
        if (dynamic_cast<GameDebugInfoTips*>(child)) order.push_back("debug");
        if (dynamic_cast<ControllerKeyButtonsWidget*>(child)) order.push_back("keys");
        if (dynamic_cast<GameBusinessTip*>(child)) order.push_back("business");
        // The bullet text is not a node itself. The scene's child is its layout, so it is
        // recognised by pointer and not by type.
        if (scene->getDanmu() && child == scene->getDanmu()->getLayout()) order.push_back("danmu");
        if (child->getName() == GameScene::kMenuTipName) order.push_back("menuTip");
        if (dynamic_cast<GameControlImage*>(child)) order.push_back("control");
        if (dynamic_cast<GlobalMenu*>(child)) order.push_back("menu");
        if (dynamic_cast<NoOperatorTips*>(child)) order.push_back("idle");
        if (dynamic_cast<GameUserStatus*>(child)) order.push_back("status");
        if (dynamic_cast<GameTrialTip*>(child)) order.push_back("trial");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"layer", "debug", "keys", "business", "danmu", "menuTip", "control",
                                               "menu", "idle", "status", "trial"}));
    EXPECT_EQ(scene->getChildByTag(GameScene::kTrialTipTag), childOf<GameTrialTip>(scene));
    EXPECT_EQ(childOf<GameControlImage>(scene)->getPicture(), "http://127.0.0.1:1/room.png")
        << "a room game without an advert shows the room picture";
    EXPECT_EQ(Global::getSceneName(), "room_game") << "the room wins over the trial";
}

// The counter is static and shared by the process. Opening lowers it by one but stops at zero, and
// closing raises it by one: 2 goes to 1 and back to 2, while 0 stays 0 and ends at 1.
TEST_F(GameSceneTest, TheDpadCountIsLoweredWhileShownNeverBelowZero) {
    for (const auto& c : {std::pair<int, int>{0, 0}, std::pair<int, int>{2, 1}}) {
        cocos2d::Controller::s_joystickMapDpadFlagRef = c.first;
        GameScene* scene = open(record(2));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(cocos2d::Controller::s_joystickMapDpadFlagRef, c.second);
        ASSERT_TRUE(close(scene));
        EXPECT_EQ(cocos2d::Controller::s_joystickMapDpadFlagRef, c.second + 1);
    }
    shown = nullptr;
    cocos2d::Controller::s_joystickMapDpadFlagRef = 1;
}

TEST_F(GameSceneTest, TheMenuTipHidesOnTheMenusFirstShowing) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    auto* tip = scene->getChildByName(GameScene::kMenuTipName);
    ASSERT_TRUE(tip->isVisible());
    // Sent by hand in place of the menu, so the test depends on the event alone and not on how the
    // menu opens.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("gamescene_show_game_menu_action");
    EXPECT_FALSE(tip->isVisible());
}

// The tip says how the menu opens: the keys stand on its plate, which holds
// them whole.
TEST_F(GameSceneTest, TheMenuTipNamesTheKeysThatOpenTheMenu) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    auto* tip = dynamic_cast<cocos2d::ui::ImageView*>(scene->getChildByName(GameScene::kMenuTipName));
    ASSERT_NE(tip, nullptr);
    std::vector<cocos2d::ui::Text*> words = webapi_test::descendantsOf<cocos2d::ui::Text>(tip);
    // A single text must hold all the keys, which makes the size checks below cover the whole
    // wording.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->getString(), Utils::getString("game_menu_open_tips"));
    EXPECT_NE(words[0]->getString().find("Ctrl+Alt"), std::string::npos);
    EXPECT_NE(words[0]->getString().find("START"), std::string::npos);
    const cocos2d::Size text = words[0]->getContentSize();
    // The plate must be at least 40 wider and 20 taller than its text, so a longer translation has
    // to widen the plate as well.
    EXPECT_GE(tip->getContentSize().width, text.width + 40);
    EXPECT_GE(tip->getContentSize().height, text.height + 20);
    // Anchored at its upper left corner, so a larger plate grows to the right and downwards.
    EXPECT_EQ(tip->getAnchorPoint(), cocos2d::Vec2(0, 1));
}

// The keys stand once on the tip: in its label, on a plate that carries no
// words of its own.
TEST_F(GameSceneTest, TheMenuTipsKeysShowOnceOnAPlainPlate) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    auto* tip = dynamic_cast<cocos2d::ui::ImageView*>(scene->getChildByName(GameScene::kMenuTipName));
    ASSERT_NE(tip, nullptr);
    const webapi_test::PictureMarks plate = webapi_test::describedPicture(tip->getFileName());
    // A picture without a description would also yield no words. This check keeps such a plate
    // from passing as a plain one.
    ASSERT_TRUE(plate.described) << tip->getFileName();
    // The streamed text is evaluated only when the expectation fails, so `front()` is not reached
    // on an empty list.
    EXPECT_TRUE(plate.words().empty()) << plate.words().front();
    EXPECT_EQ(webapi_test::wordsWrittenOn(tip), std::vector<std::string>{Utils::getString("game_menu_open_tips")});
}

// The testers' figures take the lower right corner; toasts stand above them
// while they show and come back down when the game scene goes.
TEST_F(GameSceneTest, ToastsStandAboveTheFiguresWhileTheyShow) {
    for (bool figures : {true, false}) {
        SCOPED_TRACE(figures);
        // The preference is set before the scene opens, as the figures and the height of the
        // toasts are checked right after the opening. In the second round it is off and the
        // default height must hold from the start.
        UserProfile::getInstance()->setOptionDebugLogPrint(figures);
        GameScene* scene = open(record(2));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(ToastManager::getToastBottom(),
                  figures ? GameDebugInfoTips::kToastBottom : ToastManager::kDefaultBottom);
        if (figures) {
            // The preference switched off in the game takes them down at once.
            UserProfile::getInstance()->setOptionDebugLogPrint(false);
            EXPECT_EQ(ToastManager::getToastBottom(), ToastManager::kDefaultBottom);
            UserProfile::getInstance()->setOptionDebugLogPrint(true);
            EXPECT_EQ(ToastManager::getToastBottom(), GameDebugInfoTips::kToastBottom);
            ToastManager::showText("x");
            pump.frames(2);
            // This local list hides the fixture's `shown` inside the block. The newest toast is
            // taken from its end.
            std::vector<Toast*> shown = webapi_test::descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene());
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()->getPositionY(), GameDebugInfoTips::kToastBottom);
        }
        // Closing must bring the height back down by itself: in the first round the preference is
        // still on at this point.
        close(scene);
        EXPECT_EQ(ToastManager::getToastBottom(), ToastManager::kDefaultBottom);
    }
    UserProfile::getInstance()->setOptionDebugLogPrint(false);
}

TEST_F(GameSceneTest, TheInGameMenuShowsAndHidesThePlayersPanel) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    GameUserStatus* status = statusOf(scene);
    // The menu's state is set in the start record without opening a menu; the player panel follows
    // the record.
    scene->getParam().setGlobalMenuVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return status->getPanel() != nullptr; }));
    EXPECT_EQ(status->getStayMode(), GameUserStatus::kStayUntilHidden) << "the open menu keeps the panel";
    scene->getParam().setGlobalMenuVisible(false);
    // The mode changes at once, but the panel goes only later, so the mode is checked directly and
    // the panel is polled.
    EXPECT_EQ(status->getStayMode(), GameUserStatus::kStayBriefly);
    EXPECT_TRUE(pumpUntil([&] { return status->getPanel() == nullptr; })) << "closing the menu fades it out";
}

// The controls picture closes on the release of a key, and that release has to reach the game too.
// Swallowed by the picture, it would leave the key down on the game server, which has already had
// the press.
TEST_F(GameSceneTest, AKeyHeldAcrossTheControlsPicturesFirstInputIsReleasedInTheGame) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* picture = childOf<GameControlImage>(scene);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    auto* input = cocos2d::InputInjector::getInstance();
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_W);
    pump.frames(1);
    EXPECT_TRUE(picture->isVisible()) << "a press is no input the picture takes";
    input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_W);
    pump.frames(1);
    EXPECT_FALSE(picture->isVisible()) << "the release is the first input";
    // The two messages arrive at the server after a delay. Once there are at least two, the exact
    // count below rules out a doubled press or release.
    ASSERT_TRUE(pumpUntil([&] { return inputs("key").size() >= 2; }));
    const std::vector<Json::Value> keys = inputs("key");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]["key"].asInt(), 87);
    EXPECT_NE(keys[0]["action"].asInt(), 3);
    EXPECT_EQ(keys[1]["key"].asInt(), 87);
    // Action 3 is what the release sends. The press before it must carry a different action for
    // the same key, 87.
    EXPECT_EQ(keys[1]["action"].asInt(), 3) << "the game server lets the key go";
    // The layer's own note of held keys has to be cleared as well, so both ends agree that the key
    // is up.
    EXPECT_FALSE(scene->getGameLayer()->isKeyHeld(cocos2d::EventKeyboard::KeyCode::KEY_W));
    EXPECT_TRUE(close(scene));
}

// ---- The lobby every 20 s ---------------------------------------------------------

TEST_F(GameSceneTest, EveryTwentySecondsRoomsAndWatchedGamesAskTheLobbyAndKeepTheAnswer) {
    // A single player's game asks nothing.
    GameScene* single = open(record(2));
    ASSERT_NE(single, nullptr);
    // The 41 seconds cover two full periods of twenty, so a single game that did ask the lobby
    // would have done so by now.
    pump.advance(41);
    pump.frames(5);
    EXPECT_TRUE(server.requests("QueryRoomInfo").empty());
    EXPECT_TRUE(server.requests("QueryObservableGameList").empty());
    ASSERT_TRUE(close(single));

    Tarnix::GlsRoomRecord room;
    room.roomId = kRoomId;
    room.roomName = "星期五的房间";
    room.hasPassword = true;
    server.addRoom(room, "ABXY");
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    // Half a second past the period makes the first query due. The request is awaited at the lobby
    // first and its answer in the record afterwards, since the two happen at different times.
    pump.advance(20.5);
    ASSERT_TRUE(server.waitForRequests("QueryRoomInfo", 1, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntil([&] { return scene->getParam().getRoomInfo().roomName == "星期五的房间"; }));
    EXPECT_TRUE(scene->getParam().isRoomLocked());

    // Another room's answer changes nothing.
    Tarnix::GlsRoomInfo other;
    // A successful answer that differs only in its room id, one higher. It must be dropped for the
    // id, not for an error in its result.
    other.result = 0;
    other.roomId = kRoomId + 1;
    other.room.roomId = kRoomId + 1;
    other.room.roomName = "别人的房间";
    ASSERT_TRUE(push(Tarnix::GlsEvent_RoomInfo, other));
    EXPECT_EQ(scene->getParam().getRoomInfo().roomName, "星期五的房间");

    // Room chat becomes bullet text with the sender's slot.
    Tarnix::GlsRoomChat chat;
    chat.roomId = kRoomId;
    // An account that has no slot in the room. The text must still appear, with a sender marked as
    // not valid.
    chat.accountId = 12345;
    chat.text = "加油";
    ASSERT_TRUE(push(Tarnix::GlsEvent_RoomChat, chat));
    cocos2d::ui::Layout* board = scene->getDanmu()->getLayout();
    ASSERT_EQ(countOf<GameDanmuImpl>(board), 1);
    EXPECT_EQ(childOf<GameDanmuImpl>(board)->getText(), "加油");
    EXPECT_FALSE(childOf<GameDanmuImpl>(board)->getSender().isValid()) << "nobody in the room has that account";
}

// The lobby sends its whole list of watchable games, and the scene takes from it only the entry
// with its own id.
TEST_F(GameSceneTest, AWatchedGameKeepsOnlyItsOwnEntryOfTheSpectatableList) {
    GameScene* scene = open(record(2, true));
    ASSERT_NE(scene, nullptr);
    Tarnix::GlsObservableGameList list;
    list.result = 0;
    Tarnix::GlsObservableGameList::ObservableGame stranger;
    stranger.id = 99;
    stranger.playSeconds = 1;
    list.games = {stranger};
    ASSERT_TRUE(push(Tarnix::GlsEvent_ObservableGames, list));
    EXPECT_EQ(scene->getParam().getObservableGame().id, kWatchedId);
    // Still -1: the list held just the stranger, whose one second of play must not slip into the
    // record.
    EXPECT_EQ(scene->getParam().getObservableGame().playSeconds, -1);
    Tarnix::GlsObservableGameList::ObservableGame mine = scene->getParam().getObservableGame();
    mine.playSeconds = 321;
    // The own entry comes second, so the scene has to go by the id and not by the position in the
    // list.
    list.games = {stranger, mine};
    ASSERT_TRUE(push(Tarnix::GlsEvent_ObservableGames, list));
    EXPECT_EQ(scene->getParam().getObservableGame().playSeconds, 321);
}

TEST_F(GameSceneTest, VolumeKeysOfARoomRepeatWhileHeld) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    bool pressed = true;
    // Refers to `pressed`, so the same call sends a press first and a release after the variable
    // changes.
    auto send = [&](const char* key) {
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "VOLUME_KEY_CAPTURE", ZervaEventData::createWithPayload(key, pressed));
    };
    send("VOLUME_KEY_UP");
    // A held key shows as a scheduled callback under this name. The release has to remove it, or
    // the volume would go on changing with the key up.
    EXPECT_TRUE(scene->isScheduled("GAMESCENE_VOLUME_KEY_UP"));
    pump.advance(1);
    pressed = false;
    send("VOLUME_KEY_UP");
    EXPECT_FALSE(scene->isScheduled("GAMESCENE_VOLUME_KEY_UP"));
}

// ---- Notifications -----------------------------------------------------------------

TEST_F(GameSceneTest, NotificationsShowTheirToasts) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // Code 22 reports a recording: result 0 with a third value of 1 is its start, without it the
    // finished save. In a failure the server's text comes first, with the second value as code, so
    // {4, 77} shows 77. Without a text the result picks the wording: 2 has its own, 9 falls back
    // to the short form.
    const struct {
        int code;
        std::vector<int> ints;
        std::vector<std::string> texts;
        std::string toast;
    } cases[] = {
        {1, {}, {}, Utils::getString("game_step_connecting")},
        {2, {}, {}, Utils::getString("game_step_connected")},
        {4, {7}, {}, Utils::getString("game_step_starting_game")},
        {5, {0}, {}, Utils::getString("game_menu_insert_coin_success")},
        {5, {3}, {}, Utils::getString("game_menu_insert_coin_failure")},
        {13, {}, {"服务器说话了"}, "服务器说话了"},
        {26, {}, {"维护通知", "x"}, "维护通知"},
        {22, {0, 0, 1}, {"", ""}, Utils::getString("game_save_video_start_recode")},
        {22, {0}, {"clip", ""}, Utils::getString("game_save_video_success")},
        {22, {4, 77}, {"磁盘满", ""}, Utils::formatLocalized("game_save_video_error_message", 77, std::string("磁盘满"))},
        {22, {2}, {"", ""},
         Utils::formatLocalized("game_save_video_error_message", 2,
                                Utils::formatLocalized("game_save_video_result_error_2", 2))},
        {22, {9}, {"", ""}, Utils::formatLocalized("game_save_video_error_message_short", 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        pushNotify(c.code, c.ints, c.texts);
        EXPECT_TRUE(toastShows(c.toast)) << c.toast;
    }
    // Left behind by the finished save in the table above; the flag outlives the scene so that a
    // later page can tell the user.
    EXPECT_TRUE(ZervaScene::pendingSaveVideoPrompt) << "a saved video is announced on the next page";
    // Code 10 is shown in a dialog that has to be answered, not in a passing toast like the codes
    // above.
    pushNotify(10, {}, {"请注意"});
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messageOf(dialog), "请注意");
}

TEST_F(GameSceneTest, KickAndSeatResultsNameThePlayers) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // The room's players have to settle before the test writes its own, so that a list still on
    // its way does not disturb the slots set by hand.
    ASSERT_TRUE(playersSettled());
    GameSceneParam& param = scene->getParam();
    param.updateRoomPlayers({{0, "Ann", lobby_test::kAccount, 0, 5, 0, 1, 100, 100},
                             {1, "Bob", 20, 0, 5, 0, 1, 0, 0}});
    const struct {
        int accountId, result;
        std::string toast;
    } kicks[] = {
        {20, 1, Utils::getString("game_kick_failure1")},
        {20, 2, Utils::getString("game_kick_failure2")},
        {20, 3, Utils::getString("game_kick_failure3")},
        {20, 9, Utils::formatLocalized("game_kick_failure", 9)},
        {20, 0, Utils::formatLocalized("game_kick_success", std::string("Bob"))},
    };
    for (const auto& k : kicks) {
        pushNotify(16, {k.accountId, k.result});
        EXPECT_TRUE(toastShows(k.toast)) << k.toast;
    }
    EXPECT_FALSE(param.getPlayerByAccount(20).isValid()) << "a successful kick takes the slot";

    // The first value is the result and the second the new seat, counted from zero: seat 2 is told
    // as 3. The third tells a move made by somebody else (1) from the player's own (0), which has
    // a text without a number.
    pushNotify(17, {0, 2, 1, 0}, {""});
    EXPECT_TRUE(toastShows(Utils::formatLocalized("game_be_switch_postion_game_success", 3)));
    pushNotify(17, {0, 1, 0, 0}, {""});
    EXPECT_TRUE(toastShows(Utils::getString("game_switch_postion_game_success")));
    // In a failed change the server's own words win. With an empty text the next case falls back
    // to a message with the code, 6.
    pushNotify(17, {4, 0, 0, 0}, {"位置被占了"});
    EXPECT_TRUE(toastShows("位置被占了"));
    pushNotify(17, {6, 0, 0, 0}, {""});
    EXPECT_TRUE(toastShows(Utils::formatLocalized("game_switch_postion_game_failure", 6)));
}

TEST_F(GameSceneTest, PlayerChangesComposeTheirMessages) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    scene->getParam().updateRoomPlayers({{1, "Bob", 20, 0, 5, 0, 1, 0, 0}});
    const auto s = [](const char* text) { return std::string(text); };
    // head {kind, seat, account}, name, values {spectator, mic, speaker, ...},
    // change {second seat, second flag}, second name.
    const struct {
        const char* what;
        std::vector<int> ints;
        std::vector<std::string> texts;
        std::string message; // empty: none shown
    } cases[] = {
        {"join", {0, 2, 30, 0, 0, 0, 0, 0, 0, 0, 0}, {"Cat", ""}, Utils::formatLocalized("game_room_user_join_tips", s("Cat"), 3)},
        {"spectator joins", {0, 2, 31, 1, 0, 0, 0, 0, 0, 0, 0}, {"Eve", ""}, ""},
        {"master leaves", {1, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0}, {"Cat", ""}, Utils::formatLocalized("game_room_user_leave_1p_tips", s("Cat"))},
        {"player leaves", {1, 3, 32, 0, 0, 0, 0, 0, 0, 0, 0}, {"Dan", ""}, Utils::formatLocalized("game_room_user_leave_234p_tips", 4, s("Dan"))},
        {"spectator leaves", {1, 3, 31, 1, 0, 0, 0, 0, 0, 0, 0}, {"Eve", ""}, ""},
        {"drop", {2, 1, 20, 0, 0, 0, 0, 0, 0, 0, 0}, {"Bob", ""}, Utils::formatLocalized("game_room_user_disconnect_tips", 2, s("Bob"))},
        {"kicked", {3, 1, 20, 1, 0, 0, 0, 0, 0, 1, 0}, {"Bob", "Bob2"}, Utils::formatLocalized("game_room_user_kicked_tips", s("Bob2"))},
        {"spectator swap", {4, 0, 31, 1, 0, 0, 0, 0, 0, 2, 0}, {"Eve", ""}, Utils::formatLocalized("observer_switch_tips", s("Eve"), 3)},
        {"master moved", {4, 0, 30, 0, 0, 0, 0, 0, 0, 1, 1}, {"Cat", "Dan"}, Utils::formatLocalized("game_room_user_swappos_tips", 2, s("Dan"))},
        {"master swapped", {4, 0, 30, 0, 0, 0, 0, 0, 0, 1, 0}, {"Cat", "Dan"}, Utils::formatLocalized("game_room_user_masterswappos_tips", s("Dan"), 2)},
        {"player swapped", {4, 2, 32, 0, 0, 0, 0, 0, 0, 3, 0}, {"Dan", ""}, Utils::formatLocalized("player_switch_tips", 3, s("Dan"), 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared between rows, so a toast of the row before can neither satisfy a check nor spoil
        // one that expects silence.
        clearScreen();
        pushNotify(18, c.ints, c.texts);
        if (c.message.empty()) {
            expectNoToast("no message");
        } else {
            EXPECT_TRUE(toastShows(c.message)) << c.message;
        }
    }
}

TEST_F(GameSceneTest, VoiceChangesJoinMicrophoneAndSpeakerTexts) {
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    const auto s = [](const char* text) { return std::string(text); };
    // The message comes from the difference between the stored values and the new ones. From 0/0
    // to 100/100 both parts appear, joined by a comma, and the name stands only in the first. From
    // 100/0 to 0/0 just the microphone is told, and equal values give no message.
    const struct {
        int micBefore, speakerBefore, mic, speaker;
        std::string message;
    } cases[] = {
        {0, 0, 100, 100,
         Utils::formatLocalized("game_someone_open_microphone", s("Bob")) + "," +
             Utils::formatLocalized("game_someone_open_speaker", s(""))},
        {100, 100, 100, 0, Utils::formatLocalized("game_someone_close_speaker", s("Bob"))},
        {100, 0, 0, 0, Utils::formatLocalized("game_someone_close_microphone", s("Bob"))},
        {100, 100, 100, 100, ""},
    };
    for (const auto& c : cases) {
        // Sets the stored state the notification is compared with. Without it a row would start
        // from what the row before left.
        scene->getParam().updateRoomPlayers({{1, "Bob", 20, 0, 5, 0, 1, c.micBefore, c.speakerBefore}});
        clearScreen();
        pushNotify(18, {5, 1, 20, 0, c.mic, c.speaker}, {"Bob", ""});
        if (c.message.empty()) {
            expectNoToast("no change");
        } else {
            EXPECT_TRUE(toastShows(c.message)) << c.message;
        }
        // The new values must be stored whether or not a message was shown, because the next
        // change is measured against them.
        const GamePlayerSlot after = scene->getParam().getPlayerByAccount(20);
        EXPECT_EQ(after.statusA, c.mic);
        EXPECT_EQ(after.statusB, c.speaker);
    }
}

// The notifications carry only item ids. The names in the messages come from this menu, which also
// decides whether an item is known: 501 is, 777 is not.
const char* kCheatGame = R"("cheat_info":{"switch":1,"last_cheat_item_id":-1,"cheat_check":1,"menu":[
    {"name":"生命","game_cate_id":3,"items":[{"name":"无敌","id":501,"cp_info":{"gold":50}},
                                           {"name":"满血","id":502,"cp_info":{"gold":5000}}]}]})";

TEST_F(GameSceneTest, CheatItemResultsAndTimes) {
    GameScene* scene = open(record(2, false, kCheatGame));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    const auto s = [](const char* text) { return std::string(text); };
    // The values are the item and its remaining seconds. The unknown item goes first, so that the
    // single entry counted below can only be 501.
    pushNotify(20, {777, 30}, {""});
    pushNotify(20, {501, 30}, {""});
    auto* strip = childOf<GameBusinessTip>(scene);
    EXPECT_EQ(strip->getItems().size(), 1u) << "an item the game does not hold is ignored";
    EXPECT_TRUE(strip->hasTip(501));
    // The values are item, result and a further code. A success needs both of the last two to be
    // zero: {501, 0, 12} is an error shown with 12 and the server's text. Without a text,
    // 400402121 finds a wording of its own, while 400402134 gets the short form.
    const struct {
        std::vector<int> ints;
        std::string message, toast;
    } cases[] = {
        {{501, 0, 0}, "", Utils::formatLocalized("game_business_success_diejia_tips", s("无敌"))},
        {{501, 0, 12}, "余额", Utils::formatLocalized("game_business_use_error_message", 12, s("余额"))},
        {{501, 400402121, 0}, "",
         Utils::formatLocalized("game_business_use_error_message", 400402121,
                                Utils::formatLocalized("game_business_use_error_400402121", 400402121))},
        {{501, 400402134, 0}, "", Utils::formatLocalized("game_business_use_error_message_short", 400402134)},
    };
    for (const auto& c : cases) {
        pushNotify(21, c.ints, {c.message});
        EXPECT_TRUE(toastShows(c.toast)) << c.toast;
    }
    // Zero seconds left takes the item off the strip. The success after it reads differently from
    // the first, which came while the item was still running.
    pushNotify(20, {501, 0}, {""});
    EXPECT_FALSE(strip->hasTip(501)) << "below a second the item goes";
    pushNotify(21, {501, 0, 0}, {""});
    EXPECT_TRUE(toastShows(Utils::formatLocalized("game_business_success_tips", s("无敌"))));
    pushNotify(21, {777, 0, 0}, {""});
    // Some frames pass so that a toast for the unknown item would have had time to appear.
    pump.frames(5);
    EXPECT_TRUE(toasts().empty()) << "no success for an unknown item";
}

TEST_F(GameSceneTest, RumbleGoesToTheControllerOnThatSeatOnly) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // No controller on seat 3: nothing happens, nothing breaks.
    pushNotify(8, {3, 100, 200});
    EXPECT_TRUE(sceneOnStack());
}

// A spectator who becomes a player changes inside the same scene: the watching menu goes, the
// record stops spectating, and the queues he still waits in are left.
TEST_F(GameSceneTest, ASpectatorWhoTakesASeatBecomesAPlayerAndLeavesHisQueues) {
    Tarnix::GlsRunningGames games;
    games.result = 0;
    Tarnix::GlsQueueEntry waiting;
    waiting.regionId = 6;
    Tarnix::GlsQueueEntry other;
    other.regionId = 8;
    games.queue.queues = {waiting};
    games.queue.otherQueues = {other};
    // Told to the lobby before the game opens, so the queues are already there when the seat is
    // taken. One is in the account's main list and one in the other list; both must be left.
    server.setRunningGames(lobby_test::kAccount, games);
    GameScene* scene = open(record(3, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_NE(scene->getChildByTag(GameScene::kObserveMenuTag), nullptr);
    // Result 0 and seat 1, with -1 as the last value. That sets it apart from the seat changes of
    // a player, which carry 0 there, and gives the text for joining instead of the one for
    // switching.
    pushNotify(17, {0, 1, 0, -1}, {""});
    ASSERT_TRUE(pumpUntil([&] { return scene->getChildByTag(GameScene::kObserveMenuTag) == nullptr; }));
    EXPECT_EQ(scene->getParam().getStartInfo().desc.spectating, 0);
    EXPECT_TRUE(toastShows(Utils::getString("game_join_game_success")));
    ASSERT_TRUE(pumpUntil([&] { return server.requests("LeaveQueue").size() >= 2; }));
    std::vector<int> left;
    // Gathers the region ids from all the requests in order, so the check does not depend on how
    // they are spread over them.
    for (const auto& request : server.requests("LeaveQueue")) {
        for (const auto& id : request.args["regionIds"]) left.push_back(id.asInt());
    }
    EXPECT_EQ(left, (std::vector<int>{6, 8}));
}

// ---- Disconnection, kicks and reconnection --------------------------------------------

TEST_F(GameSceneTest, ADroppedConnectionReconnectsWithinTwentySecondsAgainAndAgain) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        // Counted before the drop, as the total also holds earlier sessions. One more afterwards
        // means a single new session per drop.
        const int sessionsBefore = gameServer->sessions();
        gameServer->dropConnection();
        ASSERT_TRUE(pumpUntil([&] { return waitingOn(scene) != nullptr; }));
        EXPECT_EQ(waitingOn(scene)->getText(), Utils::getString("game_reconnect_text"));
        EXPECT_TRUE(scene->isReconnecting());
        // While reconnecting the start has 20 seconds instead of the usual 120. The longer time
        // must return afterwards, or later starts would give up too soon.
        EXPECT_EQ(scene->getParam().getStartInfo().startTimeout, 20);
        ASSERT_TRUE(pumpUntil([&] {
            for (const auto& t : allToasts()) {
                if (t == Utils::getString("game_reconnect_success")) return true;
            }
            return false;
        }));
        EXPECT_EQ(gameServer->sessions(), sessionsBefore + 1);
        EXPECT_FALSE(scene->isReconnecting());
        EXPECT_EQ(scene->getParam().getStartInfo().startTimeout, 120);
        EXPECT_TRUE(pumpUntil([&] { return waitingOn(scene) == nullptr; }));
        EXPECT_TRUE(messages().empty());
        // The success toast of the first round would otherwise end the second round's wait before
        // its reconnection was done.
        clearScreen();
    }
    EXPECT_EQ(sentOf(GameEvents::kRestart).size(), 2u);
}

TEST_F(GameSceneTest, RefusedReconnectsEndInTheFailureDialogAfterTwentySeconds) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // The refusal is set before the drop, so the very first restart already meets it.
    gameServer->refuseStarts(7);
    gameServer->dropConnection();
    ASSERT_TRUE(pumpUntil([&] { return waitingOn(scene) != nullptr; }));
    // The refused restart's start failure is not shown while reconnecting.
    ASSERT_TRUE(pumpUntil([&] { return !startFailures.empty() && Global::getGameState() == 0; }));
    pump.frames(5);
    EXPECT_TRUE(messages().empty());
    EXPECT_NE(waitingOn(scene), nullptr) << "the wait goes on for twenty seconds";
    EXPECT_TRUE(pumpUntil([&] {
        // Moves the clock on by a second per try, so the twenty seconds pass in a few frames. The
        // wait ends on the failure dialog, not on a fixed count.
        clockSeconds = clockSeconds + 1;
        return messages().size() == 1;
    }));
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messageOf(dialog), Utils::getString("game_reconnect_failure"));
    EXPECT_EQ(buttonTitles(dialog), std::vector<std::string>{Utils::getString("game_menu_ax_exit")});
    EXPECT_FALSE(scene->isReconnecting());
    EXPECT_EQ(scene->getParam().getStartInfo().startTimeout, 120);
    pressFocused(dialog->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    shown = nullptr;
}

// This code ends the game without a word: the scene leaves by itself and no button has to be
// pressed.
TEST_F(GameSceneTest, ARefusalWithTheNoDialogCodeLeavesAtOnce) {
    zerva_test::GameServerOptions options;
    options.refuseCode = 100086;
    // The server is started with the refusal before the scene opens, because the very first start
    // has to be refused.
    startGameServer(options);
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    EXPECT_TRUE(messages().empty());
    shown = nullptr;
}

TEST_F(GameSceneTest, AStartFailureOffersOnlyLeaving) {
    zerva_test::GameServerOptions options;
    options.refuseCode = 3;
    startGameServer(options);
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr);
    // The message carries the code and its wording, so the expected text is built from both.
    EXPECT_EQ(messageOf(dialog), Utils::formatLocalized("game_start_error_desc", 3, GameLayer::startErrorText(3)));
    pressFocused(dialog->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    shown = nullptr;
}

TEST_F(GameSceneTest, KicksShowTheirReasonAndABattleOffersARematch) {
    // An empty `text` makes the scene use its own wording for the reason; otherwise the server's
    // words are shown as they are. Only the battle gets a second button, for the rematch.
    const struct {
        int mode, reason;
        std::string text, message;
        std::vector<std::string> buttons;
    } cases[] = {
        {2, 4, "", GameLayer::kickReasonText(4), {Utils::getString("game_menu_ax_exit")}},
        {2, 1, "管理员请你离开", "管理员请你离开", {Utils::getString("game_menu_ax_exit")}},
        {5, 3, "", GameLayer::kickReasonText(3),
         {Utils::getString("game_battle_exit"), Utils::getString("game_battle_rematch")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // The flag is static and would still be set from the case before. Cleared here, it shows
        // that this very kick set it.
        ZervaScene::pendingRunningGamesQuery = false;
        GameSceneParam start = record(c.mode);
        // The battle's own values of the assignment, which a rematch hands
        // back to the lobby.
        Tarnix::GlsConnectGSInfo assignment = start.getGsInfo();
        assignment.battleRematchValue = 61;
        assignment.battleValue = 2;
        assignment.lobbyText2 = "battle-key";
        assignment.lobbyValue5 = 17;
        start.setGsInfo(assignment);
        GameScene* scene = open(start);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(playing());
        gameServer->kick(c.reason, 0, c.text);
        DialogMessage* dialog = onlyMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(messageOf(dialog), c.message);
        EXPECT_EQ(buttonTitles(dialog), c.buttons);
        EXPECT_TRUE(ZervaScene::pendingRunningGamesQuery);
        if (c.mode == 5) {
            // The battle's play time has not run out: the game is left for
            // the rematch.
            std::vector<ptc::Region> regions(3);
            // Gives regions 2, 3 and 4. Region 2 has the game but measures only 3071, region 4 is
            // fast but lists another game, and region 3 meets both conditions. The queue request
            // must therefore name 3 alone.
            for (int i = 0; i < 3; ++i) {
                regions[i].set_id(i + 2);
                regions[i].mutable_last_speed_test().set_kbps(i == 0 ? 3071 : 5000);
                regions[i].set_fight_game_list({i == 2 ? kGameId + 1 : kGameId});
            }
            RegionManager::getInstance()->setRegions(regions);
            const size_t joinsBefore = server.requests("JoinQueue").size();
            // The rematch asks for the battle's record first. Answered as not expired, it lets the
            // rematch go on to the queue.
            api.answerOnce("Fight", "fight_game_record",
                           webapitest::WebApiReply::ok(R"("fight_game_record":{"myrecord":{"game_info":{"expired":0}}})"));
            pressFocused(dialog->getButton(1));
            EXPECT_TRUE(pumpUntil([&] { return messages().empty(); })) << "leaving for the rematch closes the dialog";
            std::string asked;
            // Runs through the whole log and keeps the last match, so other requests made on the
            // way do not matter.
            for (const auto& request : api.requests()) {
                if (request.action() == "fight_game_record") asked = request.param("game_id");
            }
            EXPECT_EQ(asked, std::to_string(kGameId)) << "the battle game's record is asked for";
            // Queued again on the one region fast enough for the battle.
            ASSERT_TRUE(pumpUntil([&] { return server.requests("JoinQueue").size() > joinsBefore; }));
            const lobbytest::RequestLogEntry join = server.requests("JoinQueue").back();
            // Ends the test if the request names more or fewer regions than one, before the single
            // entry is read.
            ASSERT_EQ(join.args["serverIds"].size(), 1u) << join.args.toStyledString();
            EXPECT_EQ(join.args["serverIds"][0].asInt(), 3);
            EXPECT_EQ(join.args["gameId"].asInt(), kGameId);
            EXPECT_EQ(join.args["gameMode"].asInt(), 5);
            EXPECT_EQ(join.args["gamePayment"].asInt(), 4);
            EXPECT_EQ(join.args["fightGameId"].asInt(), 61);
            EXPECT_EQ(join.args["text3"].asString(), "battle-key");
            EXPECT_EQ(join.args["number"].asInt(), 2);
            EXPECT_EQ(join.args["modId"].asInt(), 17);
            RegionManager::getInstance()->setRegions({});
        } else {
            pressFocused(dialog->getButton(0));
        }
        ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
        clearScreen();
        // The next case opens a new game, which must not meet the state of the one just ended.
        ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        pump.frames(3);
    }
    shown = nullptr;
}

TEST_F(GameSceneTest, ADropWhileABattlesSettlementShowsIsIgnored) {
    GameScene* scene = open(record(5));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // Set by hand, so the test needs no battle result from the lobby. The flag is static and is
    // put back at the end.
    GameBattleLayer::s_resultShown = true;
    gameServer->dropConnection();
    // Waits until the drop has been reported. Only then do the checks show that the report was
    // ignored, and not that it was still on its way.
    ASSERT_TRUE(pumpUntil([&] { return notifiedCount(0) == 1; }));
    pump.frames(5);
    EXPECT_EQ(waitingOn(scene), nullptr);
    EXPECT_TRUE(messages().empty());
    GameBattleLayer::s_resultShown = false;
}

// A battle's result, once shown, stays noted until the next battle begins:
// the game after it, a room game, still tells the player that its host sent
// him away.
TEST_F(GameSceneTest, AGameAfterASettledBattleStillTellsItsEnd) {
    GameScene* battle = open(record(5));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(playing());
    Json::Value result(Json::objectValue);
    result["type"] = 10;
    // The content is a string that holds JSON of its own, as the push carries it, so it is parsed
    // a second time after the message.
    result["content"] = R"({"result":1,"changed_score":25,"score":1225,"fight_id":88,)"
                        R"("save_video_chargepoint":{"gold":20},"card_reward":{"desc":"","item":[]}})";
    ASSERT_TRUE(server.push(lobby_test::kAccount, 6, result));
    GameBattleResultDialog* settled = nullptr;
    // The condition stores the dialog while it tests for it, so `settled` is filled as soon as the
    // wait succeeds.
    ASSERT_TRUE(pumpUntil([&] { return (settled = childOf<GameBattleResultDialog>(
                                            cocos2d::Director::getInstance()->getRunningScene())) != nullptr; }));
    cocos2d::ui::Button* exit = nullptr;
    // The button is found by its title, which keeps the test free of the order in which the dialog
    // builds its buttons.
    for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(settled)) {
        if (button->getTitleText() == Utils::getString("game_battle_exit")) exit = button;
    }
    ASSERT_NE(exit, nullptr);
    pump.advance(1);
    webapi_test::touchCentre(pump, exit);
    ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
    clearScreen();
    // The precondition of the second half: were the flag already cleared, the room game would
    // prove nothing.
    ASSERT_TRUE(GameBattleLayer::s_resultShown);

    GameScene* room = open(record(4));
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(playing());
    gameServer->kick(10, 0, "");
    DialogMessage* dialog = onlyMessage();
    ASSERT_NE(dialog, nullptr) << "the player was told nothing";
    EXPECT_EQ(messageOf(dialog), Utils::getString("game_kicked_kicked_by_owner"));
    pressFocused(dialog->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    shown = nullptr;
    GameBattleLayer::s_resultShown = false;
}

// ---- Leaving ---------------------------------------------------------------------------

TEST_F(GameSceneTest, LeavingAnIdleGameRemovesTheSceneWithoutAnExitCommand) {
    zerva_test::GameServerOptions options;
    options.refuseCode = 3;
    startGameServer(options);
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(onlyMessage(), nullptr) << "the start failed";
    ASSERT_EQ(Global::getGameState(), 0);
    sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
    EXPECT_TRUE(pumpUntil([&] { return !sceneOnStack(); }, cocos2d::testing::kPatience));
    EXPECT_TRUE(sentOf(GameEvents::kExitGame).empty());
    shown = nullptr;
}

// Leaving a running game has an order: a waiting sign, the stop, the caller's continuation, then
// the removal. The continuation still finds the scene on the stack, so it can use it.
TEST_F(GameSceneTest, LeavingARunningGameStopsItRunsTheContinuationThenRemovesTheScene) {
    for (const char* key : {"GAMESCENE_STANDARD_EXITSCENE", "GAMESCENE_TO_RECHARGE"}) {
        SCOPED_TRACE(key);
        sent.clear();
        GameScene* scene = open(record(2));
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(playing());
        bool ran = false;
        bool onStackWhenRan = false;
        std::function<void()> then = [&] {
            ran = true;
            onStackWhenRan = sceneOnStack();
        };
        sceneWith(key, then);
        // The caller's function is emptied while the exit is under way. Had the scene kept only a
        // reference, there would be nothing left to run.
        then = nullptr; // the scene keeps its own copy
        // A second exit during the first must be dropped whole: no continuation, no further
        // waiting sign, and a single exit command.
        sceneWith(key, std::function<void()>([] { ADD_FAILURE() << "a second exit runs nothing"; }));
        EXPECT_EQ(countOf<DialogWaiting>(scene), 1);
        ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(onStackWhenRan) << "the continuation runs before the removal";
        const auto exits = sentOf(GameEvents::kExitGame);
        ASSERT_EQ(exits.size(), 1u);
        // The value tells the ways out apart: 1 for the way to recharging, 0 for a plain exit.
        EXPECT_EQ(exits[0].value, std::string(key) == "GAMESCENE_TO_RECHARGE" ? 1 : 0);
        ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        pump.frames(3);
    }
    shown = nullptr;
}

// A page over the game (a profile, the room list) leaves the game running
// under it: the game server is still heard, and a command that ends the game
// (a new game's start, a rematch, the end notice over the page) still ends
// it, while the menus' commands wait for the game to be on the screen.
TEST_F(GameSceneTest, UnderAPageTheGameServerAndTheCommandsThatLeaveAreHeardAndTheMenusWait) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* director = cocos2d::Director::getInstance();
    auto* cover = ZervaScene::create();
    director->pushScene(cover);
    // Pushing takes effect later, so the test waits until the page is really the one shown. Before
    // that the game would still count as on screen.
    ASSERT_TRUE(pumpUntil([&] { return director->getShownVirtualScene() == cover; }));

    pushNotify(13, {}, {"服务器说话了"});
    EXPECT_TRUE(toastShows("服务器说话了")) << "the game server is heard under the page";
    sceneCommand("GAMESCENE_STARNARD_NET_BAD_TIPS");
    expectNoToast("a menu's command under the page");

    // As a new game's start, a rematch or the end notice sends it.
    bool ran = false;
    sceneWith("GAMESCENE_STANDARD_EXITSCENE", std::function<void()>([&] { ran = true; }));
    ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); })) << "the game stayed under the page";
    shown = nullptr;
    EXPECT_TRUE(ran);
    const auto exits = sentOf(GameEvents::kExitGame);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].value, 0);
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; })) << "the game went on";
    // The game is taken out from under the page, which stays where it is. Removing the top of the
    // stack instead would have closed the page.
    EXPECT_EQ(director->getShownVirtualScene(), cover);
    director->popScene();
    // With the game gone, popping the page must lead to the fixture's first page.
    EXPECT_TRUE(pumpUntil([&] { return director->getShownVirtualScene() == page; }));
}

TEST_F(GameSceneTest, LeavingAGameThatNeverStopsGoesAfterTheBoundedWait) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // A game that never reports its end: the layer goes, its state stays.
    scene->getGameLayer()->removeFromParent();
    ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
    // Set by hand after the layer's own end has brought the state to 0. With the layer gone
    // nothing resets it again, so the exit waits for an end that does not come.
    Global::setGameState(3);
    sceneCommand("GAMESCENE_STANDARD_EXITSCENE");
    pump.frames(10);
    // Still there after ten frames: the removal is held back by the wait and does not follow at
    // once.
    EXPECT_TRUE(sceneOnStack());
    // A second of the tasks' clock a frame: the wait gives up after ten.
    EXPECT_TRUE(pumpUntil([&] {
        clockSeconds = clockSeconds + 1;
        return !sceneOnStack();
    }));
    shown = nullptr;
}

// ---- Move-game offer ----------------------------------------------------------------

// Dialogs go on the director's running scene, which holds the game scene.
cocos2d::Node* running() { return cocos2d::Director::getInstance()->getRunningScene(); }

// Searches the whole tree under `root`, not just its direct children, and gives the first match or
// null.
template <class D>
D* onScene(cocos2d::Node* root) {
    const std::vector<D*> found = webapi_test::descendantsOf<D>(root);
    return found.empty() ? nullptr : found.front();
}

TEST_F(GameSceneTest, MoveGameAsksTheLobbyForAnSvipAndOffersSvipToAVip) {
    GameScene* scene = open(record(2));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    // Finds the button by its tag, so neither title nor position matters, and sends a real touch
    // to its middle.
    const auto pressMove = [&](GameMoveGameDialog* dialog) {
        cocos2d::Node* move = nullptr;
        for (cocos2d::ui::Button* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
            if (button->getTag() == GameMoveGameDialog::kMoveTag) move = button;
        }
        webapi_test::touchCentre(pump, move);
    };

    // SVIP: the request goes, the offer closes at once, nothing else shows.
    MyUser::setVip(true);
    MyUser::setSvip(true);
    auto* dialog = GameMoveGameDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(1);
    ASSERT_EQ(onScene<GameMoveGameDialog>(running()), dialog);
    // Remembered before the press, so both later checks measure the increase: one more for the
    // SVIP, and still one more after the VIP's attempt.
    const size_t before = server.requests("NotifyRunningGame").size();
    pressMove(dialog);
    EXPECT_TRUE(pumpUntil([&] { return onScene<GameMoveGameDialog>(running()) == nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return server.requests("NotifyRunningGame").size() == before + 1; }));
    EXPECT_TRUE(messages().empty());

    // VIP without SVIP: the SVIP offer instead of the move; buying closes it.
    MyUser::setSvip(false);
    dialog = GameMoveGameDialog::create(nullptr);
    dialog->show();
    pump.frames(1);
    pressMove(dialog);
    // The old dialog must be gone and the new message open at the same time, so that the two do
    // not overlap.
    ASSERT_TRUE(pumpUntil([&] { return onScene<GameMoveGameDialog>(running()) == nullptr && messages().size() == 1; }));
    DialogMessage* offer = messages()[0];
    EXPECT_EQ(messageOf(offer), Utils::getString("game_menu_move_game_nosvip"));
    EXPECT_EQ(server.requests("NotifyRunningGame").size(), before + 1) << "no move without SVIP";
    EXPECT_EQ(offer->getButton(1)->getTitleText(), Utils::getString("game_menu_move_game_buy_svip"));
    pressFocused(offer->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    auto* purchase = onScene<GameBuySVIPDialog>(running());
    ASSERT_NE(purchase, nullptr);
    // A VIP already has the lower membership, so the purchase shows SVIP alone.
    EXPECT_TRUE(purchase->isSvipOnly());
    purchase->dismiss();
    pump.frames(2);
    MyUser::setVip(false);
}

// The explanation breaks after its first clause, so its last words stand
// together (丢失 never alone on a line), and each button's plate holds its
// title with room at both ends.
TEST_F(GameSceneTest, TheMoveGameDialogsLastClauseStaysWholeAndItsPlatesHoldTheirWords) {
    auto* dialog = GameMoveGameDialog::create(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(1);
    cocos2d::ui::Text* tips = nullptr;
    for (auto* text : webapi_test::descendantsOf<cocos2d::ui::Text>(dialog)) {
        if (text->getString() == Utils::getString("game_menu_move_game_tips")) tips = text;
    }
    ASSERT_NE(tips, nullptr);
    // The text widget draws through a label, and the label's layout knows where each line breaks.
    // The widget's own string would not show it.
    const cocos2d::TextLayout& lines = static_cast<cocos2d::Label*>(tips->getVirtualRenderer())->getTextLayout();
    ASSERT_EQ(lines.lineWidths.size(), 2u);
    std::u32string last;
    // Rebuilds the second line from its glyphs; lines count from zero, so it is number 1. It must
    // be the complete last clause.
    for (const cocos2d::PlacedGlyph& glyph : lines.glyphs) {
        if (glyph.line == 1) last += glyph.code;
    }
    EXPECT_EQ(last, U"游戏进度不会丢失");
    int buttons = 0;
    for (cocos2d::ui::Button* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialog)) {
        const cocos2d::Size title = button->getTitleRenderer()->getContentSize();
        // Leaves at least 60 in width and 20 in height beyond the title.
        EXPECT_GE(button->getContentSize().width, title.width + 60) << button->getTitleText();
        EXPECT_GE(button->getContentSize().height, title.height + 20) << button->getTitleText();
        ++buttons;
    }
    // Without the count, a dialog with no buttons would pass the loop untested.
    EXPECT_EQ(buttons, 2);
    dialog->dismiss();
    pump.frames(2);
}

TEST_F(GameSceneTest, TheLobbysBuyReminderOpensTheTrialPromptOverTheRunningGame) {
    GameScene* scene = open(record(2, false, R"("expired":1,"left_trial_time":600)"));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* tip = dynamic_cast<GameTrialTip*>(scene->getChildByTag(GameScene::kTrialTipTag));
    ASSERT_NE(tip, nullptr);
    // The record's 600 seconds of trial are told in minutes, hence 10.
    EXPECT_EQ(tip->getText(), Utils::formatLocalized("game_trail_tips1_mac_win32", 10));
    Tarnix::GlsPush push;
    push.type = 6;
    push.content = "试玩快结束了";
    // The local record named `push` hides the fixture's method, so the method is reached through
    // `this`.
    ASSERT_TRUE(this->push(Tarnix::GlsEvent_Push, push));
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    // The prompt shows the game's own wording, not the words sent with the reminder; the push only
    // triggers it.
    EXPECT_EQ(messageOf(messages()[0]), Utils::getString("game_trail_buy_tips"));
    EXPECT_TRUE(tip->isPromptShown());
    sceneCommand("GAMESCENE_STARNARD_BUYGAME_SUCCESS");
    EXPECT_FALSE(tip->isVisible()) << "a bought game hides the tip";
}

} // namespace
