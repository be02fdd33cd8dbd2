#include "ui/UIWebEngine.h"

#include <dlfcn.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "ui/UIWebPage.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

// The FDO backend by its versioned name: without an explicit name libwpe
// looks for "libWPEBackend-default.so", which Debian does not ship, and
// aborts the process.
constexpr const char* kBackendLibrary = "libWPEBackend-fdo-1.0.so.1";

// One frame's share of the loop: enough for the page's messages, never a
// visible stall however busy the web processes are.
constexpr int kPumpIterations = 64;
constexpr std::chrono::milliseconds kPumpBudget{4};

// WPE's own handling of the keys that move around a page: the arrows (a
// line), the page keys and Home and End, unless the page took the key
// itself or a field has it. The space bar scrolls in WebKit already. Runs
// after the page's own listeners, whatever order they came in.
constexpr const char* kKeyScrollScript = R"JS((function () {
  var line = 40;
  addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    var key = event.key;
    if (['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End'].indexOf(key) < 0) return;
    setTimeout(function () {
      if (event.defaultPrevented) return;
      var t = document.activeElement;
      if (t && (t.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName))) return;
      var page = Math.max(innerHeight - line, line);
      var height = document.documentElement.scrollHeight;
      var moves = {ArrowUp: [0, -line], ArrowDown: [0, line], ArrowLeft: [-line, 0], ArrowRight: [line, 0],
                   PageUp: [0, -page], PageDown: [0, page], Home: [0, -height], End: [0, height]};
      scrollBy(moves[key][0], moves[key][1]);
    }, 0);
  });
})();)JS";

std::mutex& folderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& configuredFolder() {
    static std::string folder;
    return folder;
}

std::function<std::string()>& caFileProvider() {
    static std::function<std::string()> provider;
    return provider;
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The web process draws with EGL; without any EGL vendor it loads pages
// and never paints one. Checked here, cheaply, so the program can tell the
// user instead of showing an empty page: the library must load and name
// its client extensions (an empty list means no vendor answered).
bool eglPresent(std::string* why) {
    void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *why = "no EGL library (libEGL.so.1)";
        return false;
    }
    using QueryString = const char* (*)(void*, int);
    auto query = reinterpret_cast<QueryString>(dlsym(library, "eglQueryString"));
    constexpr int kEglExtensions = 0x3055;
    const char* extensions = query ? query(nullptr, kEglExtensions) : nullptr;
    const bool present = extensions && *extensions;
    // The library stays loaded: the web view's backend may use it again.
    if (!present) *why = "no EGL implementation answers (no vendor for libEGL)";
    return present;
}

} // namespace

WebEngine& WebEngine::get() {
    static WebEngine engine;
    return engine;
}

namespace {
bool& startedFlag() {
    static bool started = false;
    return started;
}
} // namespace

bool WebEngine::started() { return startedFlag(); }

WebEngine::WebEngine() {
    startedFlag() = true;
    if (!start()) cocos2d::log("WebView: the web engine cannot run here: %s", failure_.c_str());
}

void WebEngine::setDataFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(folderMutex());
    configuredFolder() = withSlash(folder);
}

std::string WebEngine::dataFolder() {
    {
        std::lock_guard<std::mutex> lock(folderMutex());
        if (!configuredFolder().empty()) return configuredFolder();
    }
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    return writable.empty() ? std::string() : writable + "webview/";
}

void WebEngine::setCaFileProvider(std::function<std::string()> provider) { caFileProvider() = std::move(provider); }

std::string WebEngine::caFile() { return caFileProvider() ? caFileProvider()() : std::string(); }

void WebEngine::fail(const std::string& why) { failure_ = why; }

bool WebEngine::start() {
    std::string why;
    if (!eglPresent(&why)) {
        fail(why);
        return false;
    }
    const std::string root = dataFolder();
    FileUtils* files = FileUtils::getInstance();
    std::string reason;
    if (root.empty() || !files->createDirectory(root) || !FileUtils::checkPrivateFolder(root, &reason)) {
        fail("no private data folder for cookies and cache (" + (reason.empty() ? root : reason) + ")");
        return false;
    }
    const std::string data = root + "data/";
    const std::string cache = root + "cache/";
    for (const std::string& folder : {data, cache}) {
        if (!files->createDirectory(folder) || !FileUtils::checkPrivateFolder(folder, &reason)) {
            fail("the data folder " + folder + " is not private: " + reason);
            return false;
        }
    }
    if (!wpe_loader_init(kBackendLibrary)) {
        fail(std::string("the WPE backend ") + kBackendLibrary + " does not load");
        return false;
    }
    if (!wpe_fdo_initialize_shm()) {
        fail("the WPE backend offers no shared-memory export");
        return false;
    }

    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    // A certificate that does not check out fails the load (no exceptions),
    // nothing of the user's is kept in a keyring, and no tracking.
    webkit_website_data_manager_set_tls_errors_policy(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    webkit_website_data_manager_set_persistent_credential_storage_enabled(manager, FALSE);
    webkit_website_data_manager_set_itp_enabled(manager, FALSE);
    WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(manager);
    webkit_cookie_manager_set_persistent_storage(cookies, (data + "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);

    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    // The pages are documents to read: a small memory cache.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // No page downloads a file, whatever it links to.
    g_signal_connect(context_, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download) {
                         cocos2d::log("WebView: a download from a page was refused");
                         webkit_download_cancel(download);
                     }),
                     nullptr);

    settings_ = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
        "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
        "allow-top-navigation-to-data-urls", FALSE, "enable-write-console-messages-to-stdout", FALSE,
        "media-playback-requires-user-gesture", TRUE, nullptr);
    webkit_settings_set_user_agent_with_application_details(settings_, "ZervaClient", nullptr);

    userContent_ = webkit_user_content_manager_new();
    WebKitUserScript* keys = webkit_user_script_new(kKeyScrollScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(userContent_, keys);
    webkit_user_script_unref(keys);
    return true;
}

void WebEngine::attachToFrames() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isUpdateScheduled(this)) return;
    // Before every node's update, so a view sees this frame's news.
    scheduler->schedulePerFrame([this](float) { pump(); }, this, Scheduler::PRIORITY_SYSTEM, false);
}

void WebEngine::pump() {
    const auto until = std::chrono::steady_clock::now() + kPumpBudget;
    for (int i = 0; i < kPumpIterations && std::chrono::steady_clock::now() < until; ++i) {
        if (!g_main_context_iteration(nullptr, FALSE)) break;
    }
}

void WebEngine::end() {
    if (ended_ || !context_) return;
    ended_ = true;
    // Closing a page takes it out of the set.
    const std::vector<WebPage*> open(pages_.begin(), pages_.end());
    for (WebPage* page : open) page->close();
    g_object_unref(userContent_);
    g_object_unref(settings_);
    g_object_unref(context_);
    userContent_ = nullptr;
    settings_ = nullptr;
    context_ = nullptr;
    fail("the web engine has ended");
    // Let WebKit tell its processes; they also end on their own once the
    // connection to this process closes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
