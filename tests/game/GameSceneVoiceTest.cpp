// The game scene's team voice room through the test voice server: a room
// game joins on "running", the preferences decide what opens and what the
// game server is told, every voice call posts its status, and leaving closes
// both and quits; a game that ends under its dialog (a kick above all) has
// done so before the player answers it. A page over the game (a partner's
// profile, opened from the in-game chat) leaves the room and its switches as
// they are: the two players hear each other under it and after it, and the
// room is left once, when the game ends; a battle's own end under the page
// leaves it as it comes, before the battle's offer.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "battle/GameBattleLayer.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "profile/UserProfileScene.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceServer.h"

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using namespace game_test;
using gcloud_voice::GetVoiceEngine;
using webapi_test::messageOf;

namespace {

constexpr const char* kOpenId = "scene-device---";
constexpr const char* kPartnerId = "partner-device-";
constexpr int kPartnerAccount = 20;
constexpr int kFrame = gcloud_voice::GCloudVoiceEngine::kFrameSamples;

// The other player of the room, reduced to his voice: an engine of his own
// in the scene's room, with what it hears of the room's members.
struct OtherMember : gcloud_voice::IGCloudVoiceNotify {
    gcloud_voice::GCloudVoiceEngine engine;
    std::vector<int> joins, statuses;

    void OnJoinRoom(gcloud_voice::GCloudVoiceCompleteCode code, const char*, int) override { joins.push_back(code); }
    void OnStatusUpdate(gcloud_voice::GCloudVoiceCompleteCode status, const char*, int) override {
        statuses.push_back(status);
    }
    void OnQuitRoom(gcloud_voice::GCloudVoiceCompleteCode, const char*) override {}
    bool heard(int status) const { return std::find(statuses.begin(), statuses.end(), status) != statuses.end(); }
};

class GameSceneVoiceTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(voice.start(&error)) << error;
        auto* engine = GetVoiceEngine();
        engine->setAudioDevices(gcloud_voice::AudioDevices::External);
        engine->SetAppInfo("1000000002", "00000000000000000000000000000002", kOpenId);
        engine->Init();
        engine->SetServerInfo(voice.address().c_str(), zerva_test::VoiceServer::caFile().c_str());
        auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        for (const char* name :
             {"GAME_SCENE_GVOICE_JOIN_STATUS", "GAME_SCENE_GVOICE_MIC_STATUS", "GAME_SCENE_GVOICE_SPEAKER_STATUS"}) {
            listeners.push_back(dispatcher->addCustomEventListener(name, [this](cocos2d::EventCustom* e) {
                if (const auto* text = static_cast<const std::string*>(e->getUserData())) statuses.push_back(*text);
            }));
        }
        listeners.push_back(dispatcher->addCustomEventListener(GameEvents::kCommandEvent, [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            if (data && data->key == GameEvents::kVolumeChange && data->holds<GameVolumeLevels>()) {
                levels.push_back(*data->payload<GameVolumeLevels>());
            }
        }));
        for (auto* listener : listeners) listener->retain();
    }
    void TearDown() override {
        // The preferences go back before the base fixture takes them down
        // with the director: a profile made after that would outlive its
        // director's dispatcher.
        auto* profile = UserProfile::getInstance();
        profile->setCustomDefaultOpenMic(true);
        profile->setCustomDefaultOpenSpeaker(true);
        GameSceneFixture::TearDown();
        for (auto* listener : listeners) {
            cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
        listeners.clear();
        GetVoiceEngine()->SetServerInfo("");
        voice.stop();
    }

    // A game of that mode running; the scene has heard "running" (sent once
    // more when the first one came before the scene was shown).
    GameScene* running(int mode) { return running(record(mode)); }
    GameScene* running(const GameSceneParam& start) {
        GameScene* scene = open(start);
        if (!scene || !playing() || !playersSettled()) return nullptr;
        if (scene->getParam().getRoomInfoId() > 0 && !scene->isPollingVoice() && statuses.empty()) {
            pushNotify(Tarnix::GsNotify_Running, {});
        }
        return scene;
    }

    // A battle whose record names the room, so it holds the room's team
    // voice, its seats' battle records answered.
    GameSceneParam battleInTheRoom() {
        api.answer("Fight", "get_users_fight_info",
                   webapitest::WebApiReply::ok(R"("fight_info":[{"account_id":)" + std::to_string(lobby_test::kAccount) +
                                               R"(,"score":1200,"fight_count":30,"team_info":{"use_token":0,)"
                                               R"("lead":{"star_level":1,"skin":{"pic":""}},"teammate":[]}}])"));
        GameSceneParam start = record(5);
        Tarnix::GlsRoomRecord room;
        room.roomId = kRoomId;
        room.roomName = "周五开黑";
        start.setRoomInfo(room);
        return start;
    }

    // Pumps (the scene polls the engine each frame) until the voice server
    // saw the event after its first `since` ones.
    bool serverSaw(const std::string& event, std::size_t since) {
        return pumpUntil([&] {
            const auto events = voice.events();
            return events.size() > since &&
                   std::find(events.begin() + static_cast<long>(since), events.end(), event) != events.end();
        });
    }

    bool statusSeen(const std::string& text) {
        return pumpUntil([&] { return std::find(statuses.begin(), statuses.end(), text) != statuses.end(); });
    }

    // The other member is in room 40 before the scene comes.
    bool joinFirst(OtherMember& other, const char* openId) {
        other.engine.setAudioDevices(gcloud_voice::AudioDevices::External);
        other.engine.SetAppInfo("1000000002", "00000000000000000000000000000002", openId);
        other.engine.Init();
        other.engine.SetNotify(&other);
        other.engine.SetMode(gcloud_voice::RealTime);
        other.engine.SetServerInfo(voice.address().c_str(), zerva_test::VoiceServer::caFile().c_str());
        if (other.engine.JoinTeamRoom("40", 5000) != 0) return false;
        return pumpUntil([&] {
            other.engine.Poll();
            return !other.joins.empty();
        }) && other.joins.front() == gcloud_voice::GV_ON_JOINROOM_SUCC;
    }

    // A room game with the partner in its room, talking and listening, and
    // the player's microphone and speaker open by themselves.
    GameScene* runningWith(OtherMember& partner) { return runningWith(partner, record(4)); }
    GameScene* runningWith(OtherMember& partner, const GameSceneParam& start) {
        const std::size_t eventsAtStart = voice.events().size();
        if (!joinFirst(partner, kPartnerId) || partner.engine.OpenMic() != 0 || partner.engine.OpenSpeaker() != 0) {
            return nullptr;
        }
        // The lobby knows the room: the chat over the game asks after it.
        Tarnix::GlsRoomRecord room;
        room.roomId = kRoomId;
        room.roomName = "周五开黑";
        server.addRoom(room, "");
        statuses.clear();
        GameScene* scene = running(start);
        // The player's own switches are in the room (the partner's are
        // recorded under the same room name).
        const bool opened = scene && pumpUntil([&] {
            const auto since = eventsSince(eventsAtStart);
            return std::count(statuses.begin(), statuses.end(), "已打开") == 2 &&
                   std::count(since.begin(), since.end(), "speaker 40 1") == 2;
        });
        const bool heard = opened && pumpUntil([&] {
            partner.engine.Poll();
            return partner.heard(gcloud_voice::kMemberJoined);
        });
        return heard ? scene : nullptr;
    }

    // Both say a tone into their microphones, frame after frame, until the
    // player hears the partner and, when `playerTalks`, the partner hears
    // him: a speaker plays sound once the voice server has relayed frames of
    // the other's since the call.
    bool eachHearsTheOther(OtherMember& partner, bool playerTalks) {
        gcloud_voice::GCloudVoiceEngine& player = *GetVoiceEngine();
        static const std::vector<std::int16_t> tone = [] {
            std::vector<std::int16_t> samples(kFrame);
            for (int i = 0; i < kFrame; ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.0576));
            return samples;
        }();
        const std::size_t fromPartner = voice.audioFramesFrom(kPartnerId);
        const std::size_t fromPlayer = voice.audioFramesFrom(kOpenId);
        // What either played before is not heard now.
        std::vector<std::int16_t> played(gcloud_voice::GCloudVoiceEngine::kSampleRate);
        player.pullPlayback(played.data(), static_cast<int>(played.size()));
        partner.engine.pullPlayback(played.data(), static_cast<int>(played.size()));
        auto plays = [&](gcloud_voice::GCloudVoiceEngine& listener) {
            listener.pullPlayback(played.data(), kFrame);
            return std::any_of(played.begin(), played.begin() + kFrame, [](std::int16_t s) { return s != 0; });
        };
        bool playerHeard = false;
        bool partnerHeard = !playerTalks;
        return pumpUntil([&] {
            player.pushCaptured(tone.data(), kFrame);
            partner.engine.pushCaptured(tone.data(), kFrame);
            playerHeard = playerHeard || (voice.audioFramesFrom(kPartnerId) > fromPartner && plays(player));
            partnerHeard = partnerHeard || (voice.audioFramesFrom(kOpenId) > fromPlayer && plays(partner.engine));
            return playerHeard && partnerHeard;
        });
    }

    // The game ends (the scene off the stack, as its end takes it): the
    // player closes both switches and leaves the room, and the partner
    // hears him go.
    void endLeavesTheRoom(GameScene* scene, OtherMember& partner) {
        const std::size_t eventsAtEnd = voice.events().size();
        ASSERT_TRUE(close(scene));
        ASSERT_TRUE(voice.waitForEvent("left 40", cocos2d::testing::kPatience));
        EXPECT_TRUE(pumpUntil([&] {
            partner.engine.Poll();
            return partner.heard(gcloud_voice::kMemberLeft);
        }));
        EXPECT_EQ(eventsSince(eventsAtEnd), (std::vector<std::string>{"mic 40 0", "speaker 40 0", "quit 40", "left 40"}));
        EXPECT_FALSE(GetVoiceEngine()->isInRoom());
        EXPECT_EQ(GetVoiceEngine()->GetNotify(), nullptr);
    }

    // The stream drops and every restart is refused: the reconnection's
    // twenty seconds pass and its failure is shown.
    void loseTheGameForGood() {
        gameServer->refuseStarts(7);
        gameServer->dropConnection();
        pumpUntil([&] {
            clockSeconds = clockSeconds + 1;
            return !messages().empty();
        });
    }

    // The game has ended, its dialog up and nothing pressed: the player's
    // switches closed (in words, two statuses), then he left the room,
    // which the other member hears, and the scene polls the engine no more.
    void leftTheRoomAtOnce(GameScene* scene, OtherMember& other, std::size_t eventsBefore) {
        ASSERT_TRUE(serverSaw("left 40", eventsBefore)) << "the player stayed in the room";
        EXPECT_EQ(eventsSince(eventsBefore), (std::vector<std::string>{"mic 40 0", "speaker 40 0", "quit 40", "left 40"}));
        EXPECT_FALSE(GetVoiceEngine()->isInRoom());
        EXPECT_FALSE(scene->isPollingVoice());
        EXPECT_TRUE(pumpUntil([&] {
            other.engine.Poll();
            return other.heard(gcloud_voice::kMemberLeft);
        })) << "the other member still hears the player";
        EXPECT_TRUE(statusSeen("已关闭"));
        EXPECT_EQ(statuses, (std::vector<std::string>{"已关闭", "已关闭"}));
    }

    // The game running with the partner in its room and his profile page
    // over it, opened from the in-game chat, the two hearing each other
    // under it; the switches' statuses so far forgotten and the lobby not
    // yet to be asked for the running games. Null unless all of that holds.
    struct Covered {
        GameScene* scene = nullptr;
        UserProfileScene* profile = nullptr;
    };
    Covered underThePartnersPage(OtherMember& partner, const GameSceneParam& start) {
        Covered covered;
        covered.scene = runningWith(partner, start);
        if (!covered.scene) return {};
        covered.profile = profileFromTheChat(kPartnerAccount);
        if (!covered.profile) return {};
        if (!eachHearsTheOther(partner, true)) {
            ADD_FAILURE() << "the two do not hear each other under the page";
            return {};
        }
        statuses.clear();
        ZervaScene::pendingRunningGamesQuery = false;
        return covered;
    }

    // The game ended under the page and the player answered: back from the
    // page to the one below the game, nothing is told again and the room
    // was joined and left once. Then the partner leaves the room too.
    void backFromThePage(OtherMember& partner, std::size_t eventsAtStart) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getShownVirtualScene() == page; }));
        pump.frames(3);
        EXPECT_TRUE(messages().empty());
        const auto all = eventsSince(eventsAtStart);
        EXPECT_EQ(std::count(all.begin(), all.end(), "quit 40"), 1);
        EXPECT_EQ(std::count(all.begin(), all.end(), "join 40 " + std::string(kOpenId)), 1);

        gameServer->refuseStarts(0);
        const std::size_t eventsAtPartnerQuit = voice.events().size();
        partner.engine.QuitRoom("40", 5000);
        ASSERT_TRUE(voice.waitFor([&] { return voice.events().size() >= eventsAtPartnerQuit + 2; },
                                  cocos2d::testing::kPatience));
    }

    std::vector<std::string> eventsSince(std::size_t since) const {
        const auto events = voice.events();
        return std::vector<std::string>(events.begin() + static_cast<long>(std::min(since, events.size())), events.end());
    }

    zerva_test::VoiceServer voice;
    std::vector<std::string> statuses;
    std::vector<GameVolumeLevels> levels;

private:
    std::vector<cocos2d::EventListenerCustom*> listeners;
};

TEST_F(GameSceneVoiceTest, ARoomGameJoinsItsRoomOpensWhatThePreferencesSayAndClosesBothBeforeQuitting) {
    const struct {
        bool mic, speaker;
        std::vector<std::string> joined; // statuses after the join's answer
        std::vector<std::string> serverSaw;
    } cases[] = {
        {true, true, {"加入中", "已加入", "已打开", "已打开"},
         {"join 40 scene-device---", "mic 40 1", "speaker 40 1"}},
        {false, false, {"加入中", "已加入"}, {"join 40 scene-device---"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mic ? "both open by themselves" : "both stay closed");
        statuses.clear();
        levels.clear();
        UserProfile::getInstance()->setCustomDefaultOpenMic(c.mic);
        UserProfile::getInstance()->setCustomDefaultOpenSpeaker(c.speaker);
        const std::size_t eventsBefore = voice.events().size();
        GameScene* scene = running(4);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(statusSeen(c.joined.back()));
        EXPECT_TRUE(scene->isPollingVoice());
        EXPECT_EQ(statuses, c.joined);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].microphone, c.mic ? 100 : 0);
        EXPECT_EQ(levels[0].speaker, c.speaker ? 100 : 0);
        EXPECT_TRUE(toastShows(Utils::getString("game_join_team_callback_success")));
        ASSERT_TRUE(voice.waitFor([&] { return voice.events().size() >= eventsBefore + c.serverSaw.size(); },
                                  std::chrono::seconds(5)));
        {
            const auto events = voice.events();
            EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
                      c.serverSaw);
        }

        statuses.clear();
        ASSERT_TRUE(close(scene));
        ASSERT_TRUE(statusSeen("已关闭"));
        EXPECT_EQ(statuses, (std::vector<std::string>{"已关闭", "已关闭"})) << "in words, never the engine's";
        ASSERT_TRUE(voice.waitForEvent("left 40", cocos2d::testing::kPatience));
        const auto events = voice.events();
        const std::vector<std::string> tail(events.end() - 4, events.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"mic 40 0", "speaker 40 0", "quit 40", "left 40"}));
        EXPECT_FALSE(GetVoiceEngine()->isInRoom());
    }
}

// The host sends the player away, or the game is lost for good: the dialog
// that says so stays up as long as the player leaves it, and all that time
// he neither hears the room nor talks to it.
TEST_F(GameSceneVoiceTest, AGameThatEndsUnderItsDialogHasLeftTheVoiceRoomBeforeThePlayerAnswers) {
    const struct {
        const char* name;
        std::function<void()> end;
        std::string message;
    } cases[] = {
        {"the host's kick", [this] { gameServer->kick(10, 0, ""); }, Utils::getString("game_kicked_kicked_by_owner")},
        {"a lost game that does not come back", [this] { loseTheGameForGood(); },
         Utils::getString("game_reconnect_failure")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherMember host;
        ASSERT_TRUE(joinFirst(host, "host-device----"));

        statuses.clear();
        const std::size_t eventsAtStart = voice.events().size();
        GameScene* scene = running(4);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(serverSaw("speaker 40 1", eventsAtStart)) << "both open by themselves";
        ASSERT_TRUE(pumpUntil([&] { return std::count(statuses.begin(), statuses.end(), "已打开") == 2; }));
        ASSERT_TRUE(pumpUntil([&] {
            host.engine.Poll();
            return host.heard(gcloud_voice::kMemberJoined);
        })) << "the host hears the player come";
        const std::size_t eventsBefore = voice.events().size();
        statuses.clear();

        c.end();
        DialogMessage* dialog = onlyMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(messageOf(dialog), c.message);
        // Nothing pressed: the room has seen him go already.
        ASSERT_NO_FATAL_FAILURE(leftTheRoomAtOnce(scene, host, eventsBefore));
        EXPECT_TRUE(dialog->isShowing());
        EXPECT_TRUE(sceneOnStack());

        // Leaving the dialog leaves the game; the room is not quit twice.
        const std::size_t eventsAtDialog = voice.events().size();
        statuses.clear();
        pressFocused(dialog->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
        shown = nullptr;
        ASSERT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        pump.frames(3);
        EXPECT_EQ(voice.events().size(), eventsAtDialog);
        EXPECT_EQ(statuses, std::vector<std::string>{});
        gameServer->refuseStarts(0);
        host.engine.QuitRoom("40", 5000);
        ASSERT_TRUE(voice.waitFor([&] { return voice.events().size() >= eventsAtDialog + 2; },
                                  cocos2d::testing::kPatience));
    }
}

// The player opens his partner's profile from the in-game chat, looks, and
// goes back to the game: the game went on under the page, and so did its
// voice, with the microphone as he had left it, and its stream.
TEST_F(GameSceneVoiceTest, APageOverTheGameKeepsTheTeamVoiceBothWaysWithTheSwitchesAsThePlayerLeftThem) {
    const struct {
        const char* name;
        bool microphone; // as the player left it before the page
        std::function<void()> leavePage;
    } cases[] = {
        {"both on, the page left by Escape", true, [this] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"his microphone switched off, the page left by the pad's B", false,
         [this] {
             cocos2d::Controller::triggerButtonEvent("voice pad", 9, ZervaScene::kKeyB, true, "voice-pad");
             pump.frames(1);
             cocos2d::Controller::triggerButtonEvent("voice pad", 9, ZervaScene::kKeyB, false, "voice-pad");
         }},
    };
    cocos2d::Controller::triggerConnectEvent("voice pad", 9, "voice-pad");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherMember partner;
        const std::size_t eventsAtStart = voice.events().size();
        GameScene* scene = runningWith(partner);
        ASSERT_NE(scene, nullptr);
        if (!c.microphone) {
            // As the voice settings switch it.
            sceneWith("GAME_SCENE_MICROPHONE", false);
            ASSERT_TRUE(serverSaw("mic 40 0", eventsAtStart));
        }
        ASSERT_TRUE(eachHearsTheOther(partner, c.microphone)) << "before the page";
        const std::size_t eventsAtPage = voice.events().size();
        const std::size_t playerFramesAtPage = voice.audioFramesFrom(kOpenId);

        ASSERT_NE(profileFromTheChat(kPartnerAccount), nullptr);
        EXPECT_TRUE(eachHearsTheOther(partner, c.microphone)) << "under the page";
        c.leavePage();
        ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getShownVirtualScene() == scene; }));
        EXPECT_TRUE(eachHearsTheOther(partner, c.microphone)) << "back in the game";
        EXPECT_TRUE(pictureMoves(scene)) << "the stream went on too";

        EXPECT_EQ(eventsSince(eventsAtPage), std::vector<std::string>{})
            << "the room saw the player neither go nor switch anything";
        if (!c.microphone) {
            EXPECT_EQ(voice.audioFramesFrom(kOpenId), playerFramesAtPage) << "his microphone stayed off";
        }
        EXPECT_TRUE(scene->isPollingVoice());
        EXPECT_EQ(GetVoiceEngine()->GetNotify(), scene);

        // The game's end leaves the room, once.
        ASSERT_NO_FATAL_FAILURE(endLeavesTheRoom(scene, partner));
        const auto all = eventsSince(eventsAtStart);
        EXPECT_EQ(std::count(all.begin(), all.end(), "quit 40"), 1);

        const std::size_t eventsAtPartnerQuit = voice.events().size();
        partner.engine.QuitRoom("40", 5000);
        ASSERT_TRUE(voice.waitFor([&] { return voice.events().size() >= eventsAtPartnerQuit + 2; },
                                  cocos2d::testing::kPatience));
    }
    cocos2d::Controller::removeAllControllers();
}

// The game ends while the page is still over it: the room is left as the
// scene goes, once, and nothing joins it again when the player comes back
// from the page.
TEST_F(GameSceneVoiceTest, AGameThatEndsUnderAPageLeavesItsRoomOnceAndJoinsNoMore) {
    OtherMember partner;
    const std::size_t eventsAtStart = voice.events().size();
    GameScene* scene = runningWith(partner);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(profileFromTheChat(kPartnerAccount), nullptr);
    ASSERT_TRUE(eachHearsTheOther(partner, true)) << "under the page";

    const std::size_t eventsAtEnd = voice.events().size();
    statuses.clear();
    ASSERT_NO_FATAL_FAILURE(endLeavesTheRoom(scene, partner));
    EXPECT_TRUE(statusSeen("已关闭"));
    EXPECT_EQ(statuses, (std::vector<std::string>{"已关闭", "已关闭"}));

    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getShownVirtualScene() == page; }));
    pump.frames(3);
    const auto all = eventsSince(eventsAtStart);
    EXPECT_EQ(std::count(all.begin(), all.end(), "quit 40"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "join 40 " + std::string(kOpenId)), 1);
    EXPECT_EQ(eventsSince(eventsAtEnd).size(), 4u);

    partner.engine.QuitRoom("40", 5000);
    ASSERT_TRUE(voice.waitFor([&] { return voice.events().size() >= eventsAtEnd + 6; }, cocos2d::testing::kPatience));
}

// The game ends while the partner's profile page, opened from the in-game
// chat, covers it: the host sends the player away, the game server ends the
// game for a reason of its own, or the stream is lost and does not come
// back. The player leaves the voice room at that moment, his microphone
// closed, and the notice that says why stands over the page, once, until
// he answers it; its button ends the game under the page, which stays.
TEST_F(GameSceneVoiceTest, AGameThatEndsUnderAProfilePageLeavesTheRoomAtOnceAndSaysSoOverThePage) {
    const struct {
        const char* name;
        std::function<void()> end;
        std::string message;
        bool kicked; // the next page asks the lobby for the running games
    } cases[] = {
        {"the host's kick", [this] { gameServer->kick(10, 0, ""); }, Utils::getString("game_kicked_kicked_by_owner"),
         true},
        {"the game server's end: no input for too long", [this] { gameServer->kick(4, 0, ""); },
         Utils::getString("game_kicked_long_time_no_input"), true},
        {"the stream lost for good", [this] { loseTheGameForGood(); }, Utils::getString("game_reconnect_failure"),
         false},
    };
    auto* director = cocos2d::Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherMember partner;
        const std::size_t eventsAtStart = voice.events().size();
        const auto [scene, profile] = underThePartnersPage(partner, record(4));
        ASSERT_NE(profile, nullptr);

        const std::size_t eventsAtEnd = voice.events().size();
        c.end();
        DialogMessage* notice = onlyMessage();
        ASSERT_NE(notice, nullptr) << "the player was told nothing";
        EXPECT_EQ(messageOf(notice), c.message);
        EXPECT_EQ(notice->getParent(), director->getRunningScene()) << "not over the page";
        EXPECT_EQ(director->getShownVirtualScene(), profile);
        EXPECT_EQ(ZervaScene::pendingRunningGamesQuery, c.kicked);
        // Nothing pressed: the room has seen him go already.
        ASSERT_NO_FATAL_FAILURE(leftTheRoomAtOnce(scene, partner, eventsAtEnd));
        pump.frames(5);
        EXPECT_EQ(messages().size(), 1u) << "told twice";
        EXPECT_TRUE(notice->isShowing());
        EXPECT_TRUE(sceneOnStack()) << "the game ends when the player has read why";

        // Its button ends the game under the page; the page stays.
        pressFocused(notice->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); })) << "the game stayed under the page";
        shown = nullptr;
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        EXPECT_EQ(director->getShownVirtualScene(), profile);
        EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));

        ASSERT_NO_FATAL_FAILURE(backFromThePage(partner, eventsAtStart));
    }
}

// A battle that holds the room's team voice ends while the partner's profile
// page, opened from the in-game chat, covers it: the game server ends it and
// the battle offers at once to leave or to fight again, or it ends it to
// wait for the lobby's result, which does not come within the wait. The
// player leaves the voice room as the end comes, before any offer, and the
// offer stands over the page, once; its 退出 ends the game under the page,
// which stays.
TEST_F(GameSceneVoiceTest, ABattleThatEndsUnderAProfilePageLeavesTheRoomAtOnceAndOffersOnceOverThePage) {
    const struct {
        const char* name;
        int code;
        bool waits; // for the lobby's result first
    } cases[] = {
        {"offered at once", 301013000, false},
        {"offered when the wait for the result runs out", 301011500, true},
    };
    auto* director = cocos2d::Director::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherMember partner;
        const std::size_t eventsAtStart = voice.events().size();
        const auto [scene, profile] = underThePartnersPage(partner, battleInTheRoom());
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(scene->getParam().isBattleGame());

        const std::size_t eventsAtEnd = voice.events().size();
        const int heard = notifiedCount(Tarnix::GsNotify_Kicked);
        gameServer->kick(1, c.code, "对战已结束");
        // The clock stands still: the end has been heard, the wait not begun.
        ASSERT_TRUE(pump.settleUntil([&] { return notifiedCount(Tarnix::GsNotify_Kicked) > heard; }));
        EXPECT_FALSE(GetVoiceEngine()->isInRoom()) << "the player stayed in the room";
        EXPECT_EQ(messages().empty(), c.waits);
        ASSERT_NO_FATAL_FAILURE(leftTheRoomAtOnce(scene, partner, eventsAtEnd));
        if (c.waits) pump.advance(GameBattleLayer::kExitWaitSeconds);
        DialogMessage* offer = onlyMessage();
        ASSERT_NE(offer, nullptr) << "the player was told nothing";
        EXPECT_EQ(messageOf(offer), "对战已结束");
        EXPECT_EQ(webapi_test::buttonTitles(offer), (std::vector<std::string>{Utils::getString("game_battle_exit"),
                                                                              Utils::getString("game_battle_rematch")}));
        EXPECT_EQ(offer->getParent(), director->getRunningScene()) << "not over the page";
        EXPECT_EQ(director->getShownVirtualScene(), profile);
        pump.advance(GameBattleLayer::kExitWaitSeconds + 1);
        EXPECT_EQ(messages().size(), 1u) << "offered twice";
        EXPECT_TRUE(offer->isShowing());
        EXPECT_TRUE(sceneOnStack()) << "the game ends when the player answers";

        // 退出 ends the game under the page; the page stays.
        webapi_test::touchCentre(pump, offer->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); })) << "the game stayed under the page";
        shown = nullptr;
        EXPECT_TRUE(ZervaScene::pendingRunningGamesQuery);
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0; }));
        EXPECT_EQ(director->getShownVirtualScene(), profile);
        EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
        ASSERT_NO_FATAL_FAILURE(backFromThePage(partner, eventsAtStart));
    }
}

TEST_F(GameSceneVoiceTest, TheMenusSwitchesReachTheRoom) {
    UserProfile::getInstance()->setCustomDefaultOpenMic(false);
    UserProfile::getInstance()->setCustomDefaultOpenSpeaker(false);
    GameScene* scene = running(4);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(statusSeen("已加入"));
    const struct {
        const char* key;
        bool on;
        const char* status;
        const char* serverSaw;
    } switches[] = {
        {"GAME_SCENE_MICROPHONE", true, "已打开", "mic 40 1"},
        {"GAME_SCENE_GVOICE_SPEAKER", true, "已打开", "speaker 40 1"},
        {"GAME_SCENE_MICROPHONE", false, "已关闭", "mic 40 0"},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.status);
        sceneWith(s.key, s.on);
        EXPECT_TRUE(statusSeen(s.status));
        EXPECT_TRUE(voice.waitForEvent(s.serverSaw, cocos2d::testing::kPatience));
    }
    ASSERT_TRUE(close(scene));
}

TEST_F(GameSceneVoiceTest, GamesWithoutARoomOrWithARefusedJoinGoOnWithoutVoice) {
    // A single-player game: no room id, no voice at all.
    GameScene* single = running(2);
    ASSERT_NE(single, nullptr);
    pushNotify(Tarnix::GsNotify_Running, {});
    pump.frames(3);
    EXPECT_FALSE(single->isPollingVoice());
    ASSERT_TRUE(close(single));
    pump.frames(3);
    EXPECT_TRUE(voice.events().empty());
    EXPECT_TRUE(statuses.empty());

    // No voice server: the join call itself fails.
    GetVoiceEngine()->SetServerInfo("");
    GameScene* unserved = running(4);
    ASSERT_NE(unserved, nullptr);
    ASSERT_TRUE(statusSeen(Utils::format("加入失败(%d)", gcloud_voice::GCLOUD_VOICE_JOIN_ERR)));
    EXPECT_FALSE(unserved->isPollingVoice());
    ASSERT_TRUE(close(unserved));

    // The server refuses the room: the answer says so.
    statuses.clear();
    GetVoiceEngine()->SetServerInfo(voice.address().c_str(), zerva_test::VoiceServer::caFile().c_str());
    voice.refuseJoins(4);
    GameScene* refused = running(4);
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(statusSeen(Utils::format("加入失败(%d)", gcloud_voice::GV_ON_JOINROOM_SVR_ERR)));
    EXPECT_TRUE(toastShows(Utils::getString("game_join_team_callback_failure")));
    EXPECT_TRUE(levels.empty());
    ASSERT_TRUE(close(refused));
}

} // namespace
