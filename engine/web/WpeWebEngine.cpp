#include "WpeWebEngine.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "WpeWebPage.h"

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

// What WebKit does as a web process, or its network process, nears its
// bound: frees its caches at half of it, harder at three quarters, and past
// the bound the process is ended. WebKit looks every 30 s by default, long
// enough for a page that allocates in a loop to take gigabytes first.
constexpr double kConservativeShare = 0.5;
constexpr double kStrictShare = 0.75;
constexpr double kKillShare = 1.0;
constexpr double kPollSeconds = 0.5;

WebKitMemoryPressureSettings* memoryBound(unsigned megabytes) {
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, megabytes);
    // Each share must stay below the next one's at every step: the kill
    // share first, the conservative one last.
    webkit_memory_pressure_settings_set_kill_threshold(settings, kKillShare);
    webkit_memory_pressure_settings_set_strict_threshold(settings, kStrictShare);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, kConservativeShare);
    webkit_memory_pressure_settings_set_poll_interval(settings, kPollSeconds);
    return settings;
}

// The folder of this module's file.
std::string moduleFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&moduleFolder), &info) || !info.dli_fname) return std::string();
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

bool WpeWebEngine::start(const std::string& data, const std::string& cache, std::string* why) {
    const PrivateFileMask mask;
    if (!wpe_loader_init(kBackendLibrary)) {
        *why = std::string("the WPE backend ") + kBackendLibrary + " does not load";
        return false;
    }
    if (!wpe_fdo_initialize_shm()) {
        *why = "the WPE backend offers no shared-memory export";
        return false;
    }

    // The network process holds what pages keep outside their own (the
    // bytes of their Blobs, for one): bounded as each web process is, or a
    // page could take the machine through it. WebKit reads this as it makes
    // the first data manager.
    WebKitMemoryPressureSettings* networkBound = memoryBound(host_->memoryLimitMegabytes());
    webkit_website_data_manager_set_memory_pressure_settings(networkBound);
    webkit_memory_pressure_settings_free(networkBound);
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

    WebKitMemoryPressureSettings* bound = memoryBound(host_->memoryLimitMegabytes());
    context_ = WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, "memory-pressure-settings", bound, nullptr));
    webkit_memory_pressure_settings_free(bound);
    g_object_unref(manager);
    // The web processes mark pages' requests to this machine (see
    // UIWebView.h); they learn the mark's key as they start.
    const std::string extensions = moduleFolder() + kWebExtensionFolder;
    struct stat folder {};
    if (::stat(extensions.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        log("WebView: no web process extension in %s: pages' requests to this machine go unmarked, and the "
            "program's page server refuses those that name no page",
            extensions.c_str());
    }
    webkit_web_context_set_web_extensions_directory(context_, extensions.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(context_,
                                                                   g_variant_new_string(host_->pageMarkKey().c_str()));
    // The pages are documents to read: a small memory cache.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // No page downloads a file, whatever it links to.
    g_signal_connect(context_, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer engine) {
                         static_cast<WpeWebEngine*>(engine)->log("WebView: a download from a page was refused");
                         webkit_download_cancel(download);
                     }),
                     this);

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

std::unique_ptr<WebPage> WpeWebEngine::openPage(std::shared_ptr<WebPageInbox> inbox, int width, int height) {
    if (!context_) return nullptr;
    const PrivateFileMask mask;
    auto page = std::make_unique<WpeWebPage>(*this, std::move(inbox));
    if (!page->start(width, height)) return nullptr;
    addPage(page.get());
    return page;
}

void WpeWebEngine::log(const char* format, ...) const {
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    host_->log(line);
}

bool WpeWebEngine::holdContext() {
    if (holding_) return true;
    if (holdFailed_) return false;
    holding_ = g_main_context_acquire(g_main_context_default());
    if (!holding_) {
        holdFailed_ = true;
        log("WebView: another thread holds GLib's main context; the pages keep the loop ticking");
    }
    return holding_;
}

bool WpeWebEngine::readyNow(int* priority, int* timeout, Purpose purpose) {
    GMainContext* main = g_main_context_default();
    const bool prepared = g_main_context_prepare(main, priority);
    if (polled_.empty()) polled_.resize(16);
    int count = 0;
    while ((count = g_main_context_query(main, *priority, timeout, polled_.data(), static_cast<gint>(polled_.size()))) >
           static_cast<int>(polled_.size())) {
        polled_.resize(static_cast<size_t>(count));
    }
    polledCount_ = count;
    if (count > 0) g_poll(polled_.data(), static_cast<guint>(count), 0);
    if (purpose == Purpose::Dispatch) return g_main_context_check(main, *priority, polled_.data(), count) || prepared;
    // A rest asks without checking: the check would take GLib's wake-up
    // (and a change of its descriptors made meanwhile) without the
    // dispatch it stands for. A descriptor ready now brings a tick, whose
    // pump checks and dispatches; the next prepare forgets this one.
    if (prepared) return true;
    for (int i = 0; i < count; ++i) {
        if (polled_[static_cast<size_t>(i)].revents != 0) return true;
    }
    return false;
}

void WpeWebEngine::pump() {
    const PrivateFileMask mask;
    const bool held = holdContext();
    const auto until = std::chrono::steady_clock::now() + kPumpBudget;
    for (int i = 0; i < kPumpIterations && std::chrono::steady_clock::now() < until; ++i) {
        if (!held) {
            if (!g_main_context_iteration(nullptr, FALSE)) break;
            continue;
        }
        int priority = 0;
        int timeout = -1;
        if (!readyNow(&priority, &timeout, Purpose::Dispatch)) break;
        g_main_context_dispatch(g_main_context_default());
    }
}

double WpeWebEngine::restSeconds(std::vector<pollfd>& watch) {
    watch.clear();
    if (!context_ || !holdContext()) return 0;
    int priority = 0;
    int timeout = -1;
    if (readyNow(&priority, &timeout, Purpose::Rest)) return 0;
    for (int i = 0; i < polledCount_; ++i) {
        pollfd entry{};
        entry.fd = polled_[static_cast<size_t>(i)].fd;
        entry.events = static_cast<short>(polled_[static_cast<size_t>(i)].events);
        watch.push_back(entry);
    }
    if (timeout < 0) return std::numeric_limits<double>::infinity();
    return timeout / 1000.0;
}

void WpeWebEngine::end() {
    if (!context_) return;
    const PrivateFileMask mask;
    // Closing a page takes it out of the set.
    const std::vector<WpeWebPage*> open(pages_.begin(), pages_.end());
    for (WpeWebPage* page : open) page->close();
    g_object_unref(userContent_);
    g_object_unref(settings_);
    g_object_unref(context_);
    userContent_ = nullptr;
    settings_ = nullptr;
    context_ = nullptr;
    // Let WebKit tell its processes; they also end on their own once the
    // connection to this process closes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
    if (holding_) g_main_context_release(g_main_context_default());
    holding_ = false;
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d

// The module's one export (see ui/UIWebModule.h).
extern "C" __attribute__((visibility("default"))) cocos2d::experimental::ui::WebBackend* zervaWebModuleStart(
    int version, cocos2d::experimental::ui::WebHost* host, const std::string& dataFolder,
    const std::string& cacheFolder, std::string* why) {
    using namespace cocos2d::experimental::ui;
    static_assert(std::is_same<decltype(&zervaWebModuleStart), WebModuleStart>::value,
                  "the export is what the engine calls");
    if (version != kWebModuleVersion) {
        *why = "the web module is of another build (version " + std::to_string(version) + " asked, " +
               std::to_string(kWebModuleVersion) + " here)";
        return nullptr;
    }
    auto engine = std::make_unique<WpeWebEngine>(host);
    if (!engine->start(dataFolder, cacheFolder, why)) return nullptr;
    return engine.release();
}
