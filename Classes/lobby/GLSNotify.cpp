/*
 * Carries lobby events from the library's thread to the UI thread. notify filters and copies, then
 * posts deliver, which plays the notice sound and dispatches the event to the listeners.
 */
#include "lobby/GLSNotify.h"

#include <glog/logging.h>

#include <memory>

#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ZervaScene.h"

namespace {
constexpr const char* kNoticeSound = "notifi_sound.mp3";
}

// Both ranges include their ends: 17 and 21 pass, 18 and 33 do not.
bool GLSNotify::isForwarded(int code) { return (code >= 0 && code <= 17) || (code >= 21 && code <= 32); }

void GLSNotify::notify(int code, void* data) {
    if (!isForwarded(code)) return;
    // The library owns `data` only during this call.
    std::shared_ptr<void> copy = Tarnix::copyGlsPayload(code, data);
    // The closure shares ownership of the copy, which thus outlives the dispatch and is freed with
    // the closure.
    ui_thread::post([code, copy] { deliver(code, copy.get()); });
}

void GLSNotify::deliver(int code, void* data) {
    // These tests mirror onServerAssigned, so an offer ignored there makes no sound. They run
    // before the dispatch, which may itself set connectPromptOpen.
    if (code == Tarnix::GlsEvent_GameServerAssigned) {
        const int gameState = Global::getGameState();
        if (ZervaScene::connectPromptOpen) {
            LOG(WARNING) << "DialogConnectGS is showing, ignore this request";
        } else if (gameState == 1 || gameState == 2) {
            LOG(WARNING) << "Game is running, ignore this request";
        } else if (UserProfile::getInstance()->getConnectGsTipsSwitch() == 0) {
            LOG(INFO) << "lobby assigned a game server: playing " << kNoticeSound;
            CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(kNoticeSound, false, 1.0f, 0.0f, 1.0f);
        }
    }
    GLSEventData* event = GLSEventData::create(code, data);
    if (!event) return;
    ui_thread::dispatch(GLS::EventCuscomName, event);
}
