/*
 * Carries out a share as a clipboard copy followed by a browser launch, each through a replaceable
 * hook or, when none is set, through SDL and System::openUrl. share() tests the network's
 * application id first and the link second, and both must pass before either step runs. The hooks
 * are process-wide and guarded by a mutex, while the ids belong to the single instance.
 */
#include "platform/UmSocialSdk.h"

#include <SDL.h>

#include <mutex>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "platform/System.h"

namespace {

std::mutex hooksMutex;
UmSocialSdk::Opener opener;
UmSocialSdk::Clipboard clipboard;

bool isWebAddress(const std::string& link) {
    return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0;
}

bool openLink(const std::string& link) {
    UmSocialSdk::Opener open;
    {
        // Copied under the lock, called outside it: a hook may itself call setOpener() without
        // deadlocking.
        std::lock_guard<std::mutex> lock(hooksMutex);
        open = opener;
    }
    return open ? open(link) : System::openUrl(link);
}

void copyLink(const std::string& link) {
    UmSocialSdk::Clipboard copy;
    {
        std::lock_guard<std::mutex> lock(hooksMutex);
        copy = clipboard;
    }
    if (copy) {
        copy(link);
    } else if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // Without a video subsystem (a headless run) there is no clipboard.
        SDL_SetClipboardText(link.c_str());
    }
}

}  // namespace

UmSocialSdk* UmSocialSdk::create() {
    static UmSocialSdk* instance = new UmSocialSdk();
    return instance;
}

void UmSocialSdk::setPlatformKeys(int platform, const std::string& appId, const std::string& /*appKey*/) {
    // The key would sign a network SDK's requests; the desktop hand-over
    // needs none, and it is kept nowhere.
    appIds[platform] = appId;
}

// An empty id counts like a missing one, and find() avoids adding an entry for an unknown network.
bool UmSocialSdk::isConfigured(int platform) const {
    auto found = appIds.find(platform);
    return found != appIds.end() && !found->second.empty();
}

void UmSocialSdk::resetKeys() {
    appIds.clear();
    configured = false;
}

void UmSocialSdk::share(int platform, const char* title, const char* /*text*/, const char* link,
                        const char* /*picture*/, Callback callback) {
    // A null link becomes empty and, for a configured network, ends as kStatusBadLink.
    const std::string address = link ? link : "";
    int status = kStatusSuccess;
    std::string message;
    if (!isConfigured(platform)) {
        status = kStatusNotConfigured;
        message = "no application id for network " + std::to_string(platform);
    } else if (!isWebAddress(address)) {
        status = kStatusBadLink;
        message = "not a web address: " + address;
    } else {
        // Copying comes before opening, so the user still has the link when the browser fails to
        // start.
        copyLink(address);
        if (!openLink(address)) {
            status = kStatusNotOpened;
            message = "the browser could not be started";
        }
    }
    (void)title;
    if (!callback) return;
    // Refusals are posted too, so the callback takes one path for every outcome; it owns copies of
    // its values because share() has returned by then.
    ui_thread::post(
        [callback = std::move(callback), platform, status, message] { callback(platform, status, message); });
}

void UmSocialSdk::setOpener(Opener open) {
    std::lock_guard<std::mutex> lock(hooksMutex);
    opener = std::move(open);
}

void UmSocialSdk::setClipboard(Clipboard copy) {
    std::lock_guard<std::mutex> lock(hooksMutex);
    clipboard = std::move(copy);
}
