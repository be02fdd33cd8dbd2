#include "platform/System.h"

#include "core/Global.h"
#include "core/WorkThread.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

#include "tarnix/analytics/GoogleAnalytics.h"

#include <glog/logging.h>

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>

namespace {

std::atomic<bool> quitVRButtonShown{false};
// The state last handed to the UI thread. The check runs on the worker, so it
// keeps its own copy instead of reading Global's member across threads; both
// start at "no connection".
std::atomic<int> reportedNetworkState{0};

} // namespace

void System::showQuitVRButton(bool show) {
    // Headless there is no native window to put the button in; the state is
    // kept so the button follows the VR mode once a window exists.
    if (quitVRButtonShown.exchange(show) != show) {
        LOG(INFO) << (show ? "Quit-VR button shown" : "Quit-VR button removed");
    }
}

bool System::isQuitVRButtonShown() { return quitVRButtonShown; }

void System::setWindowIcon() {
    // The headless view has no window icon.
}

void System::setAlphanumericInput() {
    // The desktop build has no input-method context on its view.
}

int System::readNetworkState() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return 0;
    }
    int state = 0;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (it->ifa_addr && (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING) &&
            !(it->ifa_flags & IFF_LOOPBACK) &&
            (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6)) {
            state = 1;
            break;
        }
    }
    ::freeifaddrs(list);
    return state;
}

void System::checkNetworkState() {
    const int state = readNetworkState();
    if (reportedNetworkState.exchange(state) != state) {
        cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
            [state] { Global::setNetworkState(state); });
    }
    WorkThread::getInstance()->postDelayed([] { System::checkNetworkState(); }, 2000);
}

void System::sendAnalyticsEvent(const std::string& name) {
    Tarnix::GoogleAnalytics::Instance()->SendEvent("NULL", "NULL", name, 0);
}

void System::sendScreenView(const std::string& sceneName) {
    Tarnix::GoogleAnalytics::Instance()->SendScreenView(sceneName);
}

void System::notifyInfoListUpdate() {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("infolist_update");
}

void System::ImLogout() {
    // No instant-messaging SDK in this build: nothing is signed in.
}
