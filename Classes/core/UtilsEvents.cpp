/*
 * Thin entry points that hand events and repeated tries to ui_thread, and the VR quit questions to
 * VRModeConfirm.
 */
#include "core/UiThread.h"
#include "core/Utils.h"

#include "ui/VRModeConfirm.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

void Utils::dispatchAdShow(std::string /*position*/) {
    ui_thread::dispatch("ad_show", nullptr);
}

void Utils::runUntilTrue(std::function<bool()> f) {
    if (f()) {
        return;
    }
    // The first try runs on the caller's thread; each false answer posts one more, until f returns
    // true.
    ui_thread::post([f = std::move(f)]() mutable { Utils::runUntilTrue(std::move(f)); });
}

void Utils::confirmQuitVRMode(std::function<void()> cancel, std::function<void()> go) {
    VRModeConfirm::confirmQuitVRMode(std::move(cancel), std::move(go));
}

void Utils::quitVRModeBeforeJump(std::function<void()> go) { VRModeConfirm::quitVRModeBeforeJump(std::move(go)); }
