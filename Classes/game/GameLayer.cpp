#include "game/GameLayer.h"

#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "game/GameLayerSession.h"
#include "lobby/GLS.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

namespace {

using Tarnix::GsConnect;

// Posts a task for the layer; it runs on the UI thread while the layer lives.
void postFor(const LivenessToken::Share& alive, GameLayer* layer, std::function<void(GameLayer*)> task) {
    ui_thread::post([alive, layer, task = std::move(task)] {
        if (*alive) task(layer);
    });
}

} // namespace

void GameLayer::Session::setPlayState(int state) const {
    if (spectating) {
        Global::setOvserveState(state);
    } else {
        Global::setGameState(state);
    }
}

void GameLayer::Session::tellLobby(const GameStartInfo& info, Tarnix::ConnectGSResult result, int code) const {
    // The lobby hears only of players' connections.
    // The instance may be gone by now (the client or a test ending).
    if (spectating) return;
    GLS::tellResultThrough(lobby, info.serverId, info.roomId, result, code);
}

void GameLayer::Session::endPlayState() const {
    if (spectating) {
        Global::endRunningOvserveState();
    } else {
        Global::endRunningGameState();
    }
}

int GameLayer::Session::playState() const { return spectating ? Global::getOvserveState() : Global::getGameState(); }

GameLayer* GameLayer::create(GameStartInfo* startInfo) {
    if (!startInfo) return nullptr;
    return createNode<GameLayer>(startInfo);
}

GameLayer::GameLayer(GameStartInfo* startInfo)
    : startInfo(startInfo), spectating(startInfo->desc.spectating == 1),
      session(std::make_shared<Session>(spectating, GLS::getInstance())) {
    auto* profile = UserProfile::getInstance();
    const int testFps = profile->getCustomHackTestFPS();
    if (testFps > 0) startInfo->desc.fps = testFps;
    bitrate = startInfo->desc.bitrate;
    const int testBitrate = profile->getCustomHackTestBitrate();
    if (testBitrate > 0) bitrate = testBitrate;
    inputDevice = startInfo->desc.inputDevice;
    tipTimer.restart();
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    int error = 0;
    session->audio = System::createAudioOutput(error);
    if (error != 0) LOG(ERROR) << "GameLayer audio decoder error " << error;
    publishStartInfo();
    installListeners();
    return true;
}

void GameLayer::onEnter() {
    Layer::onEnter();
    // The connection starts once the layer is on stage, so that the page
    // above it is listening when the first notifications come (a fast
    // server answers within the frame that shows the page).
    if (!connectionWorker.joinable()) {
        connectionWorker = std::thread(&GameLayer::connectionThread, session, this, alive.share());
    }
}

void GameLayer::onExit() { Layer::onExit(); }

GameLayer::~GameLayer() {
    alive.end();
    if (commandListener) {
        getEventDispatcher()->removeEventListener(commandListener);
        commandListener->release();
    }
    session->endPlayState();
    // Always, whatever the state says: an exit's own Stop may still be
    // waiting on the worker, and the connection must be quiet before this
    // layer, its notify receiver, goes.
    if (auto current = session->close()) current->Stop(true);
    session->queue.push(GameCommandQueue::kStopToken);
    session->queue.stop();
    if (connectionWorker.joinable()) connectionWorker.join();
    session->swapVideo({});
    Global::setCanUseHevc(false);
    Global::setSceneName("others");
}

void GameLayer::publishStartInfo() {
    session->framesPerSecond = startInfo->desc.fps;
    session->publish(*startInfo);
}

void GameLayer::setPlayState(int state) const { session->setPlayState(state); }

void GameLayer::postToLayer(std::function<void(GameLayer*)> task) const {
    postFor(alive.share(), const_cast<GameLayer*>(this), std::move(task));
}

std::shared_ptr<Tarnix::GsConnect> GameLayer::connection() const { return session->current(); }

// ---- The connection thread ------------------------------------------------

void GameLayer::connectionThread(std::shared_ptr<Session> s, GameLayer* layer, LivenessToken::Share alive) {
    // The cycle's video pair goes on the UI thread, where its picture lives.
    auto dropVideo = [&] {
        auto pair = s->swapVideo({});
        if (pair.first || pair.second) postFor(alive, layer, [pair](GameLayer*) {});
    };
    for (;;) {
        dropVideo();
        auto connection = s->beginCycle();
        if (!connection) break;
        s->setPlayState(1);
        const GameStartInfo info = s->published();
        const Tarnix::ResultMessage result =
            connection->Start(info.desc, layer, std::max(1, info.startTimeout) * 1000);
        LOG(INFO) << "GameLayer tResult.s_Code=====" << result.s_Code << ", tResult.s_Desc=" << result.s_Desc;
        const bool exit = result.s_Code == Tarnix::GsStart_Running
                              ? runStartedGame(*s, connection, info, layer, alive)
                              : endFailedStart(*s, result.s_Code, result.s_Desc, info, layer, alive);
        // Quiet before the devices go: nothing of this cycle touches them later.
        connection->Stop(true);
        s->setPlayState(0);
        dropVideo();
        if (exit) break;
    }
}

bool GameLayer::runStartedGame(Session& s, const std::shared_ptr<Tarnix::GsConnect>& connection,
                               const GameStartInfo& info, GameLayer* layer, const LivenessToken::Share& alive) {
    s.tellLobby(info, Tarnix::ConnectGS_Started, 0);
    if (s.audio.first) connection->ResetDevices(s.audio.first.get());
    if (s.audio.second) connection->ResetDevices(s.audio.second.get());
    connection->SetUDPPacketTimeout(info.udpPacketTimeout);
    bool exit = false;
    int token = 0;
    for (;;) {
        if (!s.queue.pop(token) || token == GameCommandQueue::kStopToken) {
            exit = true;
            break;
        }
        if (token == GameCommandQueue::kRestartToken) break;
        if (token == GameCommandQueue::kDecodeTypeToken) {
            if (s.videoCreated.exchange(true)) continue; // once per cycle
            const int decodeType = s.decodeType;
            postFor(alive, layer, [decodeType, connection](GameLayer* l) {
                int announced = decodeType;
                ui_thread::dispatch(GameEvents::kDecodeTypeChange, &announced);
                l->installVideo(connection, true);
            });
        } else if (token == GameCommandQueue::kResolutionToken) {
            ++s.videoGeneration; // the old decoder's failures no longer count
            postFor(alive, layer, [connection](GameLayer* l) { l->installVideo(connection, false); });
        } else if (token == GameCommandQueue::kHevcFailureToken) {
            LOG(ERROR) << "GAME_HEVC_DECODE_ERROR===>";
            connection->SendClientDecodeStatus();
            ++s.videoGeneration;
            postFor(alive, layer, [](GameLayer* l) { l->onHevcFailure(); });
        }
    }
    // A second reconnect sent while the first was handled makes no
    // further cycle.
    s.queue.clear();
    s.setPlayState(3);
    return exit;
}

bool GameLayer::endFailedStart(Session& s, int code, const std::string& description, const GameStartInfo& info,
                               GameLayer* layer, const LivenessToken::Share& alive) {
    const auto tellFailure = [&] {
        const GameStartFailure failure{code, description};
        postFor(alive, layer, [failure](GameLayer*) {
            GameStartFailure shown = failure;
            ui_thread::dispatch(GameEvents::kStartFailure, &shown);
        });
    };
    bool restart = false;
    int token = 0;
    if (code == Tarnix::GsStart_Stopped) {
        // Our own Stop ended the start: an exit, a reconnect or the
        // layer's end, and its token follows.
        while (s.queue.pop(token)) {
            if (token == GameCommandQueue::kStopToken) break;
            if (token == GameCommandQueue::kRestartToken) {
                restart = true;
                break;
            }
        }
        s.queue.clear();
    } else if (code == Tarnix::GsStart_WaitForStop) {
        // The interface hears of it now (the game scene leaves at
        // once on this code); the stop it sends ends the wait.
        tellFailure();
        while (s.queue.pop(token) && token != GameCommandQueue::kStopToken) {
        }
        s.queue.clear();
    }
    s.tellLobby(info, Tarnix::ConnectGS_Failed, code);
    if (restart) return false;
    // A start the user left or that the layer's own Stop ended
    // is no failure to show.
    if (code != Tarnix::GsStart_Stopped && code != Tarnix::GsStart_WaitForStop && !s.exitRequested) tellFailure();
    return true;
}

// ---- Notifications (the connection's callback thread) ----------------------

void GameLayer::notify(int code, void* data) {
    switch (code) {
    case Tarnix::GsNotify_NetworkDelay:
        if (data) autoBitrate.OnSample(*static_cast<int*>(data), session->framesPerSecond);
        break;
    case Tarnix::GsNotify_Running:
        session->setPlayState(2);
        break;
    case Tarnix::GsNotify_PositionResult:
        // A spectator took a player's seat.
        if (data && static_cast<Tarnix::GsPositionResult*>(data)->values[0] == 0 && Global::getOvserveState() == 2) {
            Global::setOvserveState(0);
            Global::setGameState(2);
        }
        break;
    case Tarnix::GsNotify_Resolution:
        if (data) {
            const auto size = *static_cast<Tarnix::GsIntsRecord<4>*>(data);
            postToLayer([size](GameLayer* l) { l->onResolutionNotified(size.values[2], size.values[3]); });
        }
        break;
    case Tarnix::GsNotify_DecodeType:
        if (data) {
            session->decodeType = *static_cast<int*>(data);
            session->queue.push(GameCommandQueue::kDecodeTypeToken);
            LOG(INFO) << "GameLayer videoDecodeFormat:" << session->decodeType;
        }
        break;
    default:
        break;
    }
    if (!GSEventData::isForwarded(code)) return;
    std::any payload = GSEventData::copyPayload(code, data);
    postToLayer([code, payload](GameLayer*) {
        if (GSEventData* event = GSEventData::create(code, payload))
            ui_thread::dispatch(GameEvents::kNotifyEvent, event);
    });
}

// ---- Texts --------------------------------------------------------------

std::string GameLayer::kickReasonText(int reason) {
    static const char* const keys[] = {
        "game_kicked_io_remote_disconnected",    // -3
        "game_kicked_io_local_disconnected",     // -2
        "game_kicked_protocol_error",            // -1
        "game_kicked_unknown",                   // 0
        "game_kicked_required",                  // 1
        "game_kicked_game_proc_close",           // 2
        "game_kicked_charge_timeup",             // 3
        "game_kicked_long_time_no_input",        // 4
        "game_kicked_charge_coin_failed",        // 5
        "game_kicked_charge_coin_not_enough",    // 6
        "game_kicked_no_video_device_left",      // 7
        "game_kicked_trial_over",                // 8
        "game_kicked_arena_lose_battle",         // 9
        "game_kicked_kicked_by_owner",           // 10
        "game_kicked_video_stream_channel_fail", // 11
        "game_kicked_only_spectator_left",       // 12
        "game_kicked_same_account_online",       // 13
    };
    if (reason < -3 || reason > 13) return Utils::formatLocalized("game_unknown_error", reason);
    if (reason == 2) Utils::reportAction(189, "GameProcClose");
    return Utils::getString(keys[reason + 3]);
}

std::string GameLayer::startStepText(int step) {
    if (step == 1) return Utils::getString("game_step_check_params");
    if (step == 7) return Utils::getString("game_step_starting_game");
    return {};
}

std::string GameLayer::startErrorText(int code) {
    const bool known = (code >= 1 && code <= 10) || (code >= 12 && code <= 14) || (code >= 100087 && code <= 100089);
    if (!known) return {};
    return Utils::formatLocalized(Utils::format("game_start_error_%d", code), code);
}
