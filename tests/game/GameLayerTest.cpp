// The game layer against the test game server and the scripted lobby, on a
// pumped director: a game starts, streams its picture, takes input and
// commands, changes its resolution, falls back from a failing H.265 stream,
// and ends in every way a connection can end.
#include "GameTestSupport.h"
#include "testing/Patience.h"

#include "core/Global.h"
#include "core/UserProfile.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "game/GameLayer.h"
#include "game/TarnixVideoPlayer.h"
#include "gamepad/JoystickManager.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "renderer/CCTexture2D.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

using namespace game_test;
using zerva_test::VideoCodec;
using Clock = std::chrono::steady_clock;

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<int> codesOf(const std::vector<Notified>& notified) {
    std::vector<int> codes;
    for (const auto& n : notified) codes.push_back(n.code);
    return codes;
}

class GameStart : public GameFixture, public ::testing::WithParamInterface<VideoCodec> {};

} // namespace

TEST_P(GameStart, ConnectsThenShowsTheStreamsPicturesAndTellsTheLobby) {
    const VideoCodec codec = GetParam();
    zerva_test::GameServerOptions options;
    options.acceptDelayMs = 300; // long enough to see the connecting state
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    ASSERT_TRUE(play(startInfo(codec)));
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 1; })) << "connecting";
    ASSERT_TRUE(pumpUntilPlaying());
    EXPECT_EQ(lobbyResults(1), (std::vector<std::vector<int>>{{kRegion, kAssignment, 0, 0}}));
    EXPECT_EQ(gameServer->description()["videoDecodeFormat"].asInt(), codec == VideoCodec::H265 ? 2 : 1);

    // The picture on the texture is one of the clip's own frames, bit for bit.
    const auto digests = digestsOf(codec, 1280, 720);
    const std::set<std::string> frames(digests.begin(), digests.end());
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(pumpUntil([&] { return frames.count(pictureDigest()) == 1; })) << pictureDigest();

    TarnixVideoPlayer* shown = player();
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(shown->getScaleY(), 1.5f);
    EXPECT_EQ(shown->getPosition(), cocos2d::Vec2(960, 540));
    EXPECT_EQ(shown->getAnchorPoint(), cocos2d::Vec2(0.5f, 0.5f));
    EXPECT_EQ(decodeTypes, (std::vector<int>{codec == VideoCodec::H265 ? 2 : 1}));
    EXPECT_EQ(codecAnnouncements, (std::vector<int>{codec == VideoCodec::H265 ? 1 : 0}));

    // Steps, the start and the run reach the interface in order.
    const std::vector<int> codes = codesOf(notified);
    const std::vector<int> start(codes.begin(), codes.begin() + std::min<std::size_t>(codes.size(), 5));
    EXPECT_EQ(start, (std::vector<int>{1, 2, 4, 4, 3}));
    EXPECT_EQ(notifiedCount(29), 0) << "the decode type is the layer's own";

    leave(1);
    EXPECT_TRUE(startFailures.empty());
    EXPECT_EQ(lobbyResults().size(), 1u) << "an ended game is not a failed start";
    EXPECT_TRUE(contains(commandOps(), "bye")) << "exit 1 says goodbye";
}

INSTANTIATE_TEST_SUITE_P(Codecs, GameStart, ::testing::Values(VideoCodec::H264, VideoCodec::H265),
                         [](const auto& info) { return info.param == VideoCodec::H265 ? "H265" : "H264"; });

// Pictures the player gets as RGBA from the CPU (4:4:4 streams of odd and
// tiny sizes, converted by the scaler, which writes whole blocks of pixels):
// each shown bit for bit as ffmpeg makes it, the picture scaled to fill.
TEST_F(GameFixture, OddAndTinyStreamsShowTheirOwnPicturesBitForBit) {
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {10, 6}, {318, 180}, {1921, 1081}};
    zerva_test::GameServerOptions options;
    for (const auto& [w, h] : sizes) {
        options.extraClips.push_back({VideoCodec::H264, w, h, zerva_test::oddClipPath("444", w, h)});
    }
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameStartInfo start = startInfo();
        start.desc.width = w;
        start.desc.height = h;
        ASSERT_TRUE(play(start));
        ASSERT_TRUE(pumpUntilPlaying());
        const auto digests = zerva_test::readFrameDigests(zerva_test::oddClipPath("444", w, h) + ".rgba.md5");
        const std::set<std::string> frames(digests.begin(), digests.end());
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(pumpUntil([&] { return frames.count(pictureDigest()) == 1; })) << pictureDigest();
        ASSERT_TRUE(player());
        EXPECT_FLOAT_EQ(player()->getScaleX(), 1920.0f / static_cast<float>(w));
        EXPECT_FLOAT_EQ(player()->getScaleY(), 1080.0f / static_cast<float>(h));
        leave();
    }
}

TEST_F(GameFixture, InputOfEveryKindReachesTheServerInOrder) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    JoystickManager::getInstance()->startListening();
    cocos2d::Controller::triggerConnectEvent("pad", 5, "pad-5");
    pump.frames(1);

    auto* input = cocos2d::InputInjector::getInstance();
    send(GameEvents::kMouseAbsolute, GameMouseVector{300.7f, 200.2f, 1.0f});
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_W);
    pump.frames(1);
    input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_W);
    input->mouseDown(cocos2d::Vec2(10, 10), cocos2d::EventMouse::MouseButton::BUTTON_RIGHT);
    input->mouseUp(cocos2d::Vec2(10, 10), cocos2d::EventMouse::MouseButton::BUTTON_RIGHT);
    input->mouseScrolled(cocos2d::Vec2(10, 10), 0, 2);
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent("pad", 5, cocos2d::Controller::BUTTON_A, true, "pad-5");
    cocos2d::Controller::triggerAxisEvent("pad", 5, cocos2d::Controller::JOYSTICK_LEFT_X, 1e9f, "pad-5");
    cocos2d::Controller::triggerAxisEvent("pad", 5, cocos2d::Controller::AXIS_RIGHT_TRIGGER, 200.0f, "pad-5");
    cocos2d::Controller::triggerButtonEvent("pad", 5, cocos2d::Controller::BUTTON_A, false, "pad-5");
    input->touchBegan(3, cocos2d::Vec2(960, 540));
    pump.frames(1);
    input->touchMoved(3, cocos2d::Vec2(970, 530));
    pump.frames(1);
    input->touchEnded(3, cocos2d::Vec2(970, 530));
    pump.frames(1);
    send(GameEvents::kChar, std::string("你好"));
    send(GameEvents::kMouseRelative, GameMouseVector{-5.9f, std::numeric_limits<float>::quiet_NaN(), 2.0f});

    const std::vector<std::string> expected = {"cursor_pos", "key",   "key",        "mouse_click", "mouse_click",
                                               "wheel",      "gamepad", "gamepad",  "gamepad",     "gamepad",
                                               "touch",      "touch_move", "touch",  "string",      "mouse_pos"};
    ASSERT_TRUE(pumpUntil([&] { return inputs().size() >= expected.size(); }));
    std::vector<Json::Value> got = inputs();
    std::vector<std::string> kinds;
    for (const auto& e : got) kinds.push_back(e["kind"].asString());
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(got[0]["x"].asInt(), 300);
    EXPECT_EQ(got[1]["key"].asInt(), 87);
    EXPECT_EQ(got[1]["action"].asInt(), 2);
    EXPECT_EQ(got[2]["action"].asInt(), 3);
    EXPECT_EQ(got[3]["button"].asInt(), 514);
    EXPECT_EQ(got[3]["x"].asInt(), 300) << "clicks go where the cursor command put the cursor";
    EXPECT_EQ(got[3]["y"].asInt(), 200);
    EXPECT_EQ(got[3]["extra"].asInt(), 1);
    EXPECT_EQ(got[5]["delta"].asInt(), -2);
    EXPECT_EQ(got[6]["slot"].asInt(), 0) << "the pad's seat";
    EXPECT_EQ(got[6]["buttons"].asUInt(), 0x1000u);
    EXPECT_EQ(got[7]["lx"].asInt(), 32767) << "a stick value out of range is clamped";
    EXPECT_EQ(got[8]["rt"].asInt(), 200);
    EXPECT_EQ(got[9]["buttons"].asUInt(), 0u);
    EXPECT_EQ(got[10]["action"].asInt(), 2);
    EXPECT_EQ(got[10]["points"][0]["x"].asInt(), 960);
    EXPECT_NEAR(got[10]["points"][0]["nx"].asDouble(), 0.5, 1e-6);
    EXPECT_EQ(got[12]["action"].asInt(), 3);
    EXPECT_EQ(got[13]["text"].asString(), "你好");
    EXPECT_EQ(got[14]["x"].asInt(), -5);
    EXPECT_EQ(got[14]["y"].asInt(), 0) << "NaN is no number";

    cocos2d::Controller::triggerDisconnectEvent("pad", 5, "pad-5");
    JoystickManager::destroyInstance();
    cocos2d::Controller::removeAllControllers();
}

TEST_F(GameFixture, EveryCommandForTheServerReachesIt) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    UserProfile::getInstance()->setCustomSaveVideoTime(2);
    send(GameEvents::kInsertCoin, GameCoinRequest{1, -3});
    send(GameEvents::kKickOne, 10002);
    send(GameEvents::kSwapPos, 2);
    send(GameEvents::kSaveShortVideo, 15);
    command(GameEvents::kQueryBusiness);
    send(GameEvents::kUseBusiness, GameBusinessUse{77, 1});
    send(GameEvents::kModifyFps, 60);
    send(GameEvents::kChangeBitrate, 8000);
    send(GameEvents::kVolumeChange, GameVolumeLevels{30, 80});
    send(GameEvents::kPlayerStatusInfo, GamePlayerStatusQuery{true, {10001, 10002}});
    command(GameEvents::kSendNullOperator);
    send(GameEvents::kSendKeyCode, std::vector<int>{static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_A),
                                                       static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_F1)});
    send(GameEvents::kObserveToPlayer, 1); // a player is not watching: nothing
    send(GameEvents::kInsertCoin, 1);         // the wrong payload: logged and dropped

    const std::vector<std::string> expected = {"insert_coin", "kick", "change_pos", "save_video", "query_business",
                                               "use_business", "fps", "bitrate", "volume", "query_players"};
    auto ops = [&] {
        std::vector<std::string> mine;
        for (const auto& c : gameServer->commands()) {
            const std::string op = c["op"].asString();
            if (op != "switch_avc" && op != "key_frame") mine.push_back(op);
        }
        return mine;
    };
    ASSERT_TRUE(pumpUntil([&] { return ops().size() >= expected.size() && inputs().size() >= 5; }));
    EXPECT_EQ(ops(), expected);
    const auto commands = gameServer->commands();
    auto find = [&](const char* op) {
        for (const auto& c : commands)
            if (c["op"].asString() == op) return c;
        return Json::Value();
    };
    EXPECT_EQ(find("insert_coin")["count"].asInt(), 0) << "a count below 1 is the server's default";
    EXPECT_EQ(find("insert_coin")["slot"].asInt(), 1);
    EXPECT_EQ(find("kick")["player"].asInt(), 10002);
    EXPECT_EQ(find("save_video")["seconds"].asInt(), 60) << "the preference's length wins";
    EXPECT_EQ(find("use_business")["id"].asInt(), 77);
    EXPECT_EQ(find("volume")["kind"].asInt(), 30);
    EXPECT_EQ(find("volume")["volume"].asInt(), 80);
    EXPECT_EQ(find("query_players")["ids"].size(), 2u);
    EXPECT_EQ(layer->getBitrate(), 8000);
    std::vector<std::string> kinds;
    for (const auto& e : inputs()) kinds.push_back(e["kind"].asString() + (e["key"].isInt() ? e["key"].asString() + "/" + e["action"].asString() : ""));
    EXPECT_EQ(kinds, (std::vector<std::string>{"null", "key65/2", "key112/2", "key65/3", "key112/3"}));
    EXPECT_TRUE(logged("ZervaEventData GAME_STANDARD_INSERT_COIN carries")) << "the wrong payload is told";

    // The server's answers come back as notifications.
    EXPECT_TRUE(pumpUntil([&] { return notifiedCount(5) == 1 && notifiedCount(16) == 1 && notifiedCount(17) == 1; }));
}

TEST_F(GameFixture, RefusedKeysShowTheTipAndSendNothingNorTheirRelease) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    GameStartInfo room = startInfo();
    room.desc.gameMode = 3;
    ASSERT_TRUE(play(room));
    ASSERT_TRUE(pumpUntilPlaying());
    clearScreen();
    auto* input = cocos2d::InputInjector::getInstance();
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_W);
    pump.frames(1);
    input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_W);
    pump.frames(2);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"当前游戏模式请使用手柄操作"}));
    command(GameEvents::kSendNullOperator);
    ASSERT_TRUE(pumpUntil([&] { return !inputs().empty(); }));
    EXPECT_EQ(inputs().size(), 1u) << "only the marker went out";
}

// A room game takes no keys: the client's own (Ctrl+Alt opens the menu,
// Alt+Enter switches the window, the menu key) say nothing there, and the
// game's say so once at a time, not once a key.
TEST_F(GameFixture, ARoomGameSaysItTakesNoKeysOnceAtATimeAndNeverForTheClientsOwnKeys) {
    using K = cocos2d::EventKeyboard::KeyCode;
    const std::string refused = "当前游戏模式请使用手柄操作";
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    GameStartInfo room = startInfo();
    room.desc.gameMode = 4;
    ASSERT_TRUE(play(room));
    ASSERT_TRUE(pumpUntilPlaying());
    clearScreen();
    auto* input = cocos2d::InputInjector::getInstance();
    const auto strike = [&](const std::vector<K>& chord) {
        for (K key : chord) {
            input->keyPressed(key);
            pump.frames(1);
        }
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
            input->keyReleased(*key);
            pump.frames(1);
        }
    };
    for (const std::vector<K>& chord : std::vector<std::vector<K>>{{K::KEY_LEFT_CTRL, K::KEY_LEFT_ALT},
                                                                   {K::KEY_RIGHT_CTRL, K::KEY_RIGHT_ALT},
                                                                   {K::KEY_LEFT_ALT, K::KEY_ENTER},
                                                                   {K::KEY_MENU}}) {
        strike(chord);
        EXPECT_TRUE(toasts().empty()) << static_cast<int>(chord.back());
        EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 0u) << static_cast<int>(chord.back());
    }
    for (K key : {K::KEY_W, K::KEY_A, K::KEY_S, K::KEY_D, K::KEY_ENTER}) strike({key});
    EXPECT_EQ(toasts(), std::vector<std::string>{refused});
    EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 0u) << "one toast for the keys, none waiting behind it";
    // Once its words have gone, the next key says it again.
    pump.advance(5.0);
    ASSERT_TRUE(toasts().empty());
    strike({K::KEY_W});
    EXPECT_EQ(toasts(), std::vector<std::string>{refused});
    command(GameEvents::kSendNullOperator);
    ASSERT_TRUE(pumpUntil([&] { return !inputs().empty(); }));
    EXPECT_EQ(inputs().size(), 1u) << "no key reached the game, only the marker";
}

TEST_F(GameFixture, TheKeyboardTipOfAGameWithBothControlsComesFirstThenAtMostEveryHalfMinute) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo())); // controls 3: gamepad and keyboard
    ASSERT_TRUE(pumpUntilPlaying());
    clearScreen();
    auto* input = cocos2d::InputInjector::getInstance();
    for (auto key : {cocos2d::EventKeyboard::KeyCode::KEY_W, cocos2d::EventKeyboard::KeyCode::KEY_A}) {
        input->keyPressed(key);
        pump.frames(1);
        input->keyReleased(key);
        pump.frames(1);
    }
    EXPECT_EQ(toasts(), (std::vector<std::string>{"本游戏也可以使用键盘和鼠标操作"}));
    EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 0u) << "the second key shows nothing";
}

// In a game played on the gamepad only, a key of the game tells the player
// so; the client's own keys (Ctrl+Alt opens the menu, Alt+Enter switches the
// window, the menu key) are no attempt to play and tell nothing.
TEST_F(GameFixture, TheGamepadOnlyTipAnswersTheGamesKeysButNeverTheClientsOwn) {
    using K = cocos2d::EventKeyboard::KeyCode;
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    GameStartInfo gamepadOnly = startInfo();
    gamepadOnly.controller = 1;
    ASSERT_TRUE(play(gamepadOnly));
    ASSERT_TRUE(pumpUntilPlaying());
    clearScreen();
    auto* input = cocos2d::InputInjector::getInstance();
    const std::vector<std::vector<K>> clientKeys = {
        {K::KEY_LEFT_CTRL, K::KEY_LEFT_ALT}, {K::KEY_RIGHT_CTRL, K::KEY_RIGHT_ALT}, {K::KEY_LEFT_ALT, K::KEY_ENTER},
        {K::KEY_RIGHT_ALT, K::KEY_KP_ENTER}, {K::KEY_MENU}};
    for (const auto& chord : clientKeys) {
        for (K key : chord) {
            input->keyPressed(key);
            pump.frames(1);
        }
        for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
            input->keyReleased(*key);
            pump.frames(1);
        }
        pump.frames(2);
        EXPECT_TRUE(toasts().empty()) << static_cast<int>(chord.back());
        clearScreen();
    }
    for (K key : {K::KEY_W, K::KEY_ENTER}) {
        input->keyPressed(key);
        pump.frames(1);
        input->keyReleased(key);
        pump.frames(2);
        EXPECT_EQ(toasts(), (std::vector<std::string>{"本游戏仅支持手柄操作"})) << static_cast<int>(key);
        clearScreen();
    }
}

TEST_F(GameFixture, TurningTheMouseOffReleasesEveryHeldKeyAndClearingReleasesThePadsToo) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    auto* input = cocos2d::InputInjector::getInstance();
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_W);
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_A);
    pump.frames(1);
    bool off = false;
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameEvents::kMouseListenerEnable, &off);
    ASSERT_TRUE(pumpUntil([&] { return inputs("key").size() >= 4; }));
    std::vector<int> releases;
    for (const auto& e : inputs("key"))
        if (e["action"].asInt() == 3) releases.push_back(e["key"].asInt());
    std::sort(releases.begin(), releases.end());
    EXPECT_EQ(releases, (std::vector<int>{65, 87}));
    input->mouseDown(cocos2d::Vec2(1, 1), cocos2d::EventMouse::MouseButton::BUTTON_RIGHT);
    pump.frames(1);

    // A key held as the in-game menu opens is released by the clear command.
    input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_W);
    input->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_A);
    input->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_D);
    pump.frames(1);
    command(GameEvents::kClearKeyCode);
    ASSERT_TRUE(pumpUntil([&] { return inputs("gamepad").size() >= 4; }));
    const auto keys = inputs("key");
    EXPECT_EQ(keys.back()["key"].asInt(), 68);
    EXPECT_EQ(keys.back()["action"].asInt(), 3);
    EXPECT_TRUE(inputs("mouse_click").empty()) << "the mouse is off";
    std::set<int> slots;
    for (const auto& e : inputs("gamepad")) slots.insert(e["slot"].asInt());
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(GameFixture, AResolutionChangeScalesTheBitrateAndShowsThePictureOfTheNewSize) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    TarnixVideoPlayer* before = player();
    send(GameEvents::kChangeSize, static_cast<int>(UserProfile::DisplaySize576));
    const auto digests = digestsOf(VideoCodec::H264, 1024, 576);
    const std::set<std::string> frames(digests.begin(), digests.end());
    ASSERT_TRUE(pumpUntil([&] {
        TarnixVideoPlayer* now = player();
        return now && now != before && now->getStreamWidth() == 1024 && frames.count(pictureDigest()) == 1;
    }));
    EXPECT_EQ(info->desc.width, 1024);
    EXPECT_EQ(info->desc.height, 576);
    EXPECT_EQ(layer->getBitrate(), 6400);
    ASSERT_FALSE(bitrateProposals.empty());
    EXPECT_EQ(bitrateProposals.front(), 6400);
    EXPECT_FALSE(proposalsRelative.front()) << "the new bitrate, not a step";
    EXPECT_FLOAT_EQ(player()->getScaleX(), 1.875f);
    EXPECT_FLOAT_EQ(player()->getScaleY(), 1.875f);
    std::size_t renders = 0;
    for (cocos2d::Node* child : layer->getChildren())
        if (dynamic_cast<TarnixVideoPlayer*>(child)) ++renders;
    EXPECT_EQ(renders, 1u) << "the old picture is gone";
    EXPECT_EQ(toasts().size() + ToastManager::getInstance()->queuedCount(), 2u);
    EXPECT_TRUE(contains(commandOps(), "resolution"));
}

TEST_F(GameFixture, AFailingH265StreamCountsTheFailureAndReconnectsAskingForH264) {
    UserProfile::getInstance()->setCustomHevcVideoError(3);
    UserProfile::getInstance()->setCustomDevicesSupportHevc(true);
    UserProfile::getInstance()->setOptionDecoderType(3);
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo(VideoCodec::H265)));
    ASSERT_TRUE(pumpUntilPlaying());
    gameServer->corruptH265(true);
    ASSERT_TRUE(pumpUntil([&] { return gameServer->sessions() == 2 && Global::getGameState() == 2; },
                          std::chrono::seconds(15)));
    EXPECT_EQ(gameServer->description()["videoDecodeFormat"].asInt(), 1);
    EXPECT_EQ(info->desc.videoDecodeFormat, 1);
    EXPECT_TRUE(contains(commandOps(), "decode_status"));
    EXPECT_EQ(UserProfile::getInstance()->getCustomHevcVideoError(), 4);
    EXPECT_TRUE(UserProfile::getInstance()->getCustomDevicesSupportHevc());
    EXPECT_EQ(UserProfile::getInstance()->getOptionDecoderType(), 0);
    const auto digests = digestsOf(VideoCodec::H264, 1280, 720);
    const std::set<std::string> frames(digests.begin(), digests.end());
    EXPECT_TRUE(pumpUntil([&] { return frames.count(pictureDigest()) == 1; })) << "H.264 pictures now";
    EXPECT_EQ(lobbyResults(2).size(), 2u);
    EXPECT_TRUE(startFailures.empty());
}

TEST(HevcFailures, CountUpToFourThenTheDeviceIsMarkedAsUnableToDecodeH265) {
    cocos2d::testing::FramePump pump;
    webapi_test::scratchRoot();
    auto* profile = UserProfile::getInstance();
    profile->setCustomDevicesSupportHevc(true);
    std::vector<int> counts;
    for (int failure = 1; failure <= 5; ++failure) {
        profile->setCustomHevcVideoError(failure == 1 ? 0 : profile->getCustomHevcVideoError());
        GameLayer::recordHevcFailure();
        counts.push_back(profile->getCustomHevcVideoError());
        EXPECT_EQ(profile->getCustomDevicesSupportHevc(), failure < 5) << failure;
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 4}));
    UserProfile::destroyInstance();
}

TEST_F(GameFixture, LeavingWhileTheStartStillWaitsEndsAtOnceWithoutAStartError) {
    zerva_test::GameServerOptions options;
    options.answerHello = false;
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntil([&] { return !gameServer->description().isNull(); }));
    const auto left = Clock::now();
    command(GameEvents::kExitGame, 0);
    ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }, cocos2d::testing::kPatience));
    // Well inside the start's own two minutes.
    EXPECT_LT(Clock::now() - left, std::chrono::seconds(10));
    pump.frames(3);
    EXPECT_TRUE(startFailures.empty()) << "the user left: no start error to show";
    EXPECT_EQ(lobbyResults(1), (std::vector<std::vector<int>>{{kRegion, kAssignment, 2, Tarnix::GsStart_Stopped}}));
    EXPECT_EQ(gameServer->sessions(), 1);
}

TEST_F(GameFixture, AReconnectWhileTheStartStillWaitsStartsTheNextCycleWithoutAStartError) {
    zerva_test::GameServerOptions options;
    options.answerHello = false;
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntil([&] { return !gameServer->description().isNull(); }));
    command(GameEvents::kRestart);
    ASSERT_TRUE(pumpUntil([&] { return gameServer->sessions() == 2 && Global::getGameState() == 1; }));
    EXPECT_TRUE(startFailures.empty());
    EXPECT_EQ(lobbyResults(1), (std::vector<std::vector<int>>{{kRegion, kAssignment, 2, Tarnix::GsStart_Stopped}}))
        << "the lobby hears that the first connection did not come about";
    leave();
    EXPECT_TRUE(startFailures.empty());
    EXPECT_EQ(gameServer->sessions(), 2);
}

TEST_F(GameFixture, ARefusalThatWaitsForTheStopEndsWithTheExitAndIsToldOnce) {
    zerva_test::GameServerOptions options;
    options.refuseCode = Tarnix::GsStart_WaitForStop;
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntil([&] { return logged("GameLayer tResult.s_Code=====100086"); }));
    pump.frames(5);
    EXPECT_EQ(Global::getGameState(), 1) << "waiting for the stop";
    EXPECT_TRUE(lobbyResults().empty());
    // The interface hears of the refusal at once (the game scene leaves on it).
    ASSERT_TRUE(pumpUntil([&] { return !startFailures.empty(); }));
    EXPECT_EQ(startFailures.front().first, Tarnix::GsStart_WaitForStop);
    command(GameEvents::kRestart); // not the stop it waits for
    pump.frames(5);
    EXPECT_EQ(gameServer->sessions(), 1);
    leave();
    EXPECT_TRUE(pumpUntil([&] { return !lobbyResults().empty(); }));
    pump.frames(3);
    EXPECT_EQ(lobbyResults(1), (std::vector<std::vector<int>>{{kRegion, kAssignment, 2, Tarnix::GsStart_WaitForStop}}));
    EXPECT_EQ(startFailures.size(), 1u) << "and only once";
    EXPECT_EQ(gameServer->sessions(), 1);
}

TEST_F(GameFixture, ARefusedStartIsShownAndToldAndNoOtherConnectionFollows) {
    zerva_test::GameServerOptions options;
    options.refuseCode = 5;
    options.refuseText = "no such game";
    ASSERT_NO_FATAL_FAILURE(startGameServer(options));
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntil([&] { return !startFailures.empty(); }));
    EXPECT_EQ(startFailures, (std::vector<std::pair<int, std::string>>{{5, "no such game"}}));
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
    EXPECT_EQ(lobbyResults(1), (std::vector<std::vector<int>>{{kRegion, kAssignment, 2, 5}}));
    pump.frames(5);
    EXPECT_EQ(gameServer->sessions(), 1);
    EXPECT_EQ(GameLayer::startErrorText(5), "游戏暂时无法启动，请稍后再试(5)");
}

TEST_F(GameFixture, AReconnectIsANewCycleThatTheLobbyHearsOfAgain) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    TarnixVideoPlayer* first = player();
    command(GameEvents::kRestart);
    ASSERT_TRUE(pumpUntil([&] { return gameServer->sessions() == 2 && Global::getGameState() == 2 && player() != first; }));
    EXPECT_EQ(lobbyResults(2), (std::vector<std::vector<int>>{{kRegion, kAssignment, 0, 0}, {kRegion, kAssignment, 0, 0}}));
    EXPECT_EQ(decodeTypes.size(), 2u) << "one video output per cycle";
    EXPECT_TRUE(startFailures.empty());
}

TEST_F(GameFixture, AReconnectAskedForTwiceMakesOneNewCycle) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    command(GameEvents::kRestart);
    command(GameEvents::kRestart);
    ASSERT_TRUE(pumpUntil([&] { return gameServer->sessions() == 2 && Global::getGameState() == 2; }));
    // A stray second token would end this cycle as soon as it runs; the
    // marker's round trip comes after that moment.
    command(GameEvents::kSendNullOperator);
    ASSERT_TRUE(pumpUntil([&] { return !inputs("null").empty(); }));
    pump.frames(2);
    EXPECT_EQ(gameServer->sessions(), 2);
    EXPECT_EQ(Global::getGameState(), 2);
    EXPECT_EQ(lobbyResults(2).size(), 2u);
}

TEST_F(GameFixture, ASpectatorNeverTellsTheLobbyAndBecomesAPlayerWhenItTakesASeat) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    GameStartInfo watch = startInfo();
    watch.desc.spectating = 1;
    ASSERT_TRUE(play(watch));
    ASSERT_TRUE(pumpUntil([&] { return Global::getOvserveState() == 2 && player() && player()->getFramesRendered() > 0; }));
    EXPECT_EQ(Global::getGameState(), 0);
    EXPECT_TRUE(pumpUntil([&] { return contains(commandOps(), "switch_avc"); }));
    for (const auto& c : gameServer->commands()) {
        if (c["op"] == "switch_avc") {
            EXPECT_FALSE(c["control"].asBool()) << "a spectator's input is not sent";
        }
    }
    send(GameEvents::kObserveToPlayer, 1);
    ASSERT_TRUE(pumpUntil([] { return Global::getOvserveState() == 0 && Global::getGameState() == 2; }));
    EXPECT_TRUE(lobbyResults().empty());
    command(GameEvents::kExitGame, 0);
    pump.frames(2);
    EXPECT_TRUE(lobbyResults().empty());
}

TEST_F(GameFixture, KicksStatisticsAndRumbleReachTheInterfaceWithTheirData) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    std::vector<std::string> texts;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameEvents::kNotifyEvent, [&](cocos2d::EventCustom* e) {
            const auto* data = static_cast<GSEventData*>(e->getUserData());
            if (data->code == 0) {
                if (const auto* kick = data->as<Tarnix::GsKickInfo>()) texts.push_back(GameLayer::kickReasonText(kick->reason));
            } else if (data->code == 8) {
                if (const auto* rumble = data->as<Tarnix::GsIntsRecord<3>>()) texts.push_back(std::to_string(rumble->values[1]));
                EXPECT_EQ(data->as<int>(), nullptr) << "a rumble is no int";
            }
        });
    Json::Value rumble(Json::objectValue);
    rumble["code"] = 8;
    for (int v : {0, 30000, 100}) rumble["ints"].append(v);
    gameServer->pushNotification(rumble);
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 1; }));
    gameServer->kick(4, 0, "idle");
    ASSERT_TRUE(pumpUntil([&] { return texts.size() == 2; }));
    EXPECT_EQ(texts, (std::vector<std::string>{"30000", "长时间没有操作，游戏已结束"}));
    EXPECT_EQ(Global::getGameState(), 2) << "the thread runs on until the interface leaves or reconnects";
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    leave();
}

TEST_F(GameFixture, ASlowNetworkMakesTheAutomaticBitrateProposeAFastStepDown) {
    UserProfile::getInstance()->setOptionDisplaySize(UserProfile::DisplaySize576);
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    gameServer->addLatency(1200);
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    // Three samples above a second: 0.64 (the default picture size) x -2000.
    ASSERT_TRUE(pumpUntil([&] { return std::count(proposalsRelative.begin(), proposalsRelative.end(), true) >= 1; },
                          std::chrono::seconds(15)));
    const auto at = std::find(proposalsRelative.begin(), proposalsRelative.end(), true) - proposalsRelative.begin();
    EXPECT_EQ(bitrateProposals[static_cast<std::size_t>(at)], -1280);
    EXPECT_TRUE(logged("GameAutoBitrate FastChange -1280"));
}

TEST_F(GameFixture, GameSoundPausesAndResumesWithTheAudioCommand) {
    ASSERT_NO_FATAL_FAILURE(startGameServer());
    ASSERT_TRUE(play(startInfo()));
    ASSERT_TRUE(pumpUntilPlaying());
    send(GameEvents::kGameAudio, false);
    EXPECT_TRUE(logged("GameLayer Game Audio => 0"));
    send(GameEvents::kGameAudio, true);
    EXPECT_TRUE(logged("GameLayer Game Audio => 1"));
}

class GameLayerTexts : public webapi_test::WebApiFixture {};

TEST_F(GameLayerTexts, KickReasonsStepsAndStartErrorsAreWorded) {
    runPage(ZervaScene::create());
    const struct {
        int reason;
        const char* text;
    } kicks[] = {{-3, "游戏服务器已无响应，游戏连接断开"}, {0, "游戏已结束"}, {13, "您的账号已在其他地方开始游戏"},
                 {99, "未知错误(99)"}, {-4, "未知错误(-4)"}};
    for (const auto& k : kicks) EXPECT_EQ(GameLayer::kickReasonText(k.reason), k.text) << k.reason;
    EXPECT_EQ(GameLayer::startStepText(1), "正在检查游戏参数…");
    EXPECT_EQ(GameLayer::startStepText(7), "正在启动游戏…");
    EXPECT_EQ(GameLayer::startStepText(2), "");
    for (int code : {11, 100086, 0, 15, 100090}) EXPECT_EQ(GameLayer::startErrorText(code), "") << code;
    for (int code : {1, 10, 12, 14, 100087, 100089}) {
        const std::string text = GameLayer::startErrorText(code);
        EXPECT_NE(text.find("(" + std::to_string(code) + ")"), std::string::npos) << code << ": " << text;
    }
    leavePage();
}

TEST(GameLayerBitrate, ScalesWithThePictureWidthInSinglePrecision) {
    const struct {
        int bitrate, from, to, expected;
    } cases[] = {{10000, 1280, 1024, 6400}, {10000, 1280, 848, 4400}, {6400, 1024, 1280, 10000}, {3000, 848, 848, 3000}};
    for (const auto& c : cases) EXPECT_EQ(GameLayer::scaleBitrate(c.bitrate, c.from, c.to), c.expected) << c.to;
    EXPECT_EQ(GameLayer::widthLevel(1280), 3);
    EXPECT_EQ(GameLayer::widthLevel(1024), 2);
    EXPECT_EQ(GameLayer::widthLevel(640), 1);
}
