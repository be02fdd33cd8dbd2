// The game scene's team voice room through the test voice server: a room
// game joins on "running", the preferences decide what opens and what the
// game server is told, every voice call posts its status, and leaving closes
// both and quits.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceServer.h"

#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game_test;
using gcloud_voice::GetVoiceEngine;

namespace {

constexpr const char* kOpenId = "scene-device---";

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
