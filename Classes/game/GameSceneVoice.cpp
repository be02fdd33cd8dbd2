// The game scene's team voice room: a room game joins the voice room named
// after its lobby room once the game runs, polls the engine every frame from
// then on, reports every voice call as a status event for the debug overlay,
// keeps the room while a page covers the game, and closes the microphone and
// the speaker and quits once when the game ends: as the scene leaves the
// stack, or at once under one of its end dialogs.
#include "core/UiThread.h"
#include "game/GameScene.h"

#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ui/ToastManager.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

using gcloud_voice::GCloudVoiceCompleteCode;
using gcloud_voice::GetVoiceEngine;

namespace {

constexpr const char* kJoinStatus = "GAME_SCENE_GVOICE_JOIN_STATUS";
constexpr const char* kMicStatus = "GAME_SCENE_GVOICE_MIC_STATUS";
constexpr const char* kSpeakerStatus = "GAME_SCENE_GVOICE_SPEAKER_STATUS";

void postToast(const std::string& key) {
    ui_thread::post([key] { ToastManager::showKey(key); });
}

// A voice call's result as the statistics overlay shows it: in words, with
// the engine's code only when it failed.
std::string callResult(int code, const char* done, const char* failed) {
    return code == 0 ? Utils::getString(done) : Utils::formatLocalized(failed, code);
}

} // namespace

void GameScene::openMic() {
    postStatusEvent(kMicStatus, callResult(GetVoiceEngine()->OpenMic(), "game_debug_voice_open", "game_debug_voice_open_failed"));
}

void GameScene::closeMic() {
    postStatusEvent(kMicStatus, callResult(GetVoiceEngine()->CloseMic(), "game_debug_voice_closed", "game_debug_voice_close_failed"));
}

void GameScene::openSpeaker() {
    postStatusEvent(kSpeakerStatus,
                    callResult(GetVoiceEngine()->OpenSpeaker(), "game_debug_voice_open", "game_debug_voice_open_failed"));
}

void GameScene::closeSpeaker() {
    postStatusEvent(kSpeakerStatus,
                    callResult(GetVoiceEngine()->CloseSpeaker(), "game_debug_voice_closed", "game_debug_voice_close_failed"));
}

void GameScene::postStatusEvent(const std::string& eventName, const std::string& text) {
    ui_thread::post([eventName, text] {
        std::string data = text;
        ui_thread::dispatch(eventName, &data);
    });
}

std::string GameScene::voiceRoomName() const { return Utils::format("%d", param.getRoomInfoId()); }

void GameScene::prepareVoice() {
    auto* engine = GetVoiceEngine();
    engine->SetNotify(this);
    engine->SetMode(gcloud_voice::RealTime);
    voicePrepared = true;
}

void GameScene::joinVoiceRoom() {
    // A game that ended under its dialog talks no more, whatever the game
    // server still says.
    if (param.getRoomInfoId() <= 0 || pollingVoice || voiceEnded) return;
    const std::string room = voiceRoomName();
    LOG(INFO) << "GVoice Join Room " << room;
    const int code = GetVoiceEngine()->JoinTeamRoom(room.c_str(), kVoiceTimeoutMs);
    if (code == 0) {
        postStatusEvent(kJoinStatus, Utils::getString("game_debug_voice_joining"));
        pollingVoice = true;
        voiceLeft = false;
        scheduleUpdate();
        // The engine wakes the loop when a notification waits for the poll.
        getScheduler()->setUpdateRestTest(this, [] { return GetVoiceEngine()->SecondsUntilPoll(); });
    } else {
        postStatusEvent(kJoinStatus, Utils::formatLocalized("game_debug_voice_join_failed", code));
        LOG(ERROR) << "GVoice Join Room Failure With Code " << code;
    }
}

void GameScene::endVoice() {
    voiceEnded = true;
    leaveVoiceRoom();
}

void GameScene::quitVoiceRoom() {
    // The game is over: a later "running" joins nothing.
    endVoice();
    // The engine outlives the scene: it must not call a scene that is gone.
    // A dialog over the game that held the engine hands it back to the
    // scene as the dialog goes, after the scene's own exit: the scene looks
    // again as it is freed.
    auto* engine = GetVoiceEngine();
    if (engine->GetNotify() == this) engine->SetNotify(nullptr);
}

void GameScene::leaveVoiceRoom() {
    // Once: a game that ended under its dialog has left already when the
    // scene goes.
    if (param.getRoomInfoId() > 0 && !voiceLeft) {
        voiceLeft = true;
        closeMic();
        closeSpeaker();
        const std::string room = voiceRoomName();
        LOG(INFO) << "GVoice Quit Room " << room;
        const int code = GetVoiceEngine()->QuitRoom(room.c_str(), kVoiceTimeoutMs);
        if (code != 0) LOG(ERROR) << "GVoice Quit Room Failure With Code " << code;
    }
    pollingVoice = false;
    unscheduleUpdate();
}

void GameScene::OnJoinRoom(GCloudVoiceCompleteCode code, const char* roomName, int) {
    const std::string room = roomName ? roomName : "";
    if (code == gcloud_voice::GV_ON_JOINROOM_SUCC) {
        postStatusEvent(kJoinStatus, Utils::getString("game_debug_voice_joined"));
        LOG(INFO) << "GVoice JoinRoom " << room << " Successful";
        auto* profile = UserProfile::getInstance();
        const bool mic = profile->getCustomDefaultOpenMic();
        const bool speaker = profile->getCustomDefaultOpenSpeaker();
        if (mic) openMic();
        if (speaker) openSpeaker();
        sendGamePayload(GameEvents::kVolumeChange, GameVolumeLevels{mic ? 100 : 0, speaker ? 100 : 0});
        postToast("game_join_team_callback_success");
    } else {
        postStatusEvent(kJoinStatus, Utils::formatLocalized("game_debug_voice_join_failed", static_cast<int>(code)));
        LOG(ERROR) << "GVoice JoinRoom " << room << " Failure With Code " << static_cast<int>(code);
        postToast("game_join_team_callback_failure");
    }
}

void GameScene::OnStatusUpdate(GCloudVoiceCompleteCode status, const char* roomName, int memberID) {
    LOG(INFO) << "GVoice OnStatusUpdate status[" << static_cast<int>(status) << "], roomName["
              << (roomName ? roomName : "") << "], memberID[" << memberID << "]";
}

void GameScene::OnQuitRoom(GCloudVoiceCompleteCode code, const char* roomName) {
    LOG(INFO) << "GVoice OnQuitRoom code[" << static_cast<int>(code) << "], roomName[" << (roomName ? roomName : "")
              << "]";
}
