/*
 * Thin forwards from System to the analytics singleton, the UI thread's event dispatch and
 * ImSystem, with no state of their own.
 */
#include "core/UiThread.h"
#include "platform/System.h"

#include "core/ImSystem.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include "tarnix/analytics/GoogleAnalytics.h"

#include <glog/logging.h>

// The window, connectivity and quit-VR services are in SystemDesktop.cpp.

void System::sendAnalyticsEvent(const std::string& name) {
    // Only the third argument varies; the first two are the literal text "NULL", not null
    // pointers.
    Tarnix::GoogleAnalytics::Instance()->SendEvent("NULL", "NULL", name, 0);
}

void System::sendScreenView(const std::string& sceneName) {
    Tarnix::GoogleAnalytics::Instance()->SendScreenView(sceneName);
}

void System::notifyInfoListUpdate() {
    ui_thread::dispatch("infolist_update");
}

void System::ImLogout() { ImSystem::ImLogout(); }
