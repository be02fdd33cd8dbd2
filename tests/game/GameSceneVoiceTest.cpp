// The game scene's team voice room through the test voice server: a room
// game joins on "running", the preferences decide what opens and what the
// game server is told, every voice call posts its status, and leaving closes
// both and quits; a game that ends under its dialog (a kick above all) has
// done so before the player answers it.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "ui/DialogMessage.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceServer.h"

#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace game_test;
using gcloud_voice::GetVoiceEngine;
using webapi_test::messageOf;

namespace {

constexpr const char* kOpenId = "scene-device---";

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
    GameScene* running(int mode) {
        GameScene* scene = open(record(mode));
        if (!scene || !playing() || !playersSettled()) return nullptr;
        if (mode >= 3 && !scene->isPollingVoice() && statuses.empty()) pushNotify(Tarnix::GsNotify_Running, {});
        return scene;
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
        {"a lost game that does not come back",
         [this] {
             gameServer->refuseStarts(7);
             gameServer->dropConnection();
             // The reconnection's twenty seconds pass.
             pumpUntil([&] {
                 clockSeconds = clockSeconds + 1;
                 return !messages().empty();
             });
         },
         Utils::getString("game_reconnect_failure")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherMember host;
        host.engine.setAudioDevices(gcloud_voice::AudioDevices::External);
        host.engine.SetAppInfo("1000000002", "00000000000000000000000000000002", "host-device----");
        host.engine.Init();
        host.engine.SetNotify(&host);
        host.engine.SetMode(gcloud_voice::RealTime);
        host.engine.SetServerInfo(voice.address().c_str(), zerva_test::VoiceServer::caFile().c_str());
        ASSERT_EQ(host.engine.JoinTeamRoom("40", 5000), 0);
        ASSERT_TRUE(pumpUntil([&] {
            host.engine.Poll();
            return !host.joins.empty();
        }));
        ASSERT_EQ(host.joins.front(), gcloud_voice::GV_ON_JOINROOM_SUCC);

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
        ASSERT_TRUE(serverSaw("left 40", eventsBefore)) << "the player stayed in the room";
        {
            const auto events = voice.events();
            EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
                      (std::vector<std::string>{"mic 40 0", "speaker 40 0", "quit 40", "left 40"}));
        }
        EXPECT_FALSE(GetVoiceEngine()->isInRoom());
        EXPECT_FALSE(scene->isPollingVoice());
        EXPECT_TRUE(pumpUntil([&] {
            host.engine.Poll();
            return host.heard(gcloud_voice::kMemberLeft);
        })) << "the host still hears the player";
        EXPECT_TRUE(statusSeen("已关闭"));
        EXPECT_EQ(statuses, (std::vector<std::string>{"已关闭", "已关闭"}));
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
