#include "ui/UIWebEngine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <mutex>
#include <random>

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFrameWake.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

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

// The page guard is set by the program's page server on its own thread and
// asked on the UI thread.
std::mutex& guardMutex() {
    static std::mutex mutex;
    return mutex;
}

WebEngine::PageGuard& pageGuard() {
    static WebEngine::PageGuard guard;
    return guard;
}

// A page that takes the memory of a streaming client's machine is ended
// instead: a bound such a machine can spare beside the game's stream.
constexpr unsigned kDefaultMemoryLimitMegabytes = 1024;

std::atomic<unsigned>& memoryLimitSetting() {
    static std::atomic<unsigned> megabytes{kDefaultMemoryLimitMegabytes};
    return megabytes;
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

// The engine's log and settings, lent to the module.
class EngineHost : public WebHost {
public:
    void log(const std::string& line) override { cocos2d::log("%s", line.c_str()); }
    std::string caFile() override { return WebEngine::caFile(); }
    bool mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via,
                     const std::vector<std::string>& documents) override {
        return WebEngine::mayNavigate(url, pageUrl, via, documents);
    }
    std::string pageMarkKey() override { return WebEngine::pageMarkKey(); }
    unsigned memoryLimitMegabytes() override { return WebEngine::memoryLimit(); }
};

// The folder of the file that holds this code: the program, or the shared
// library the tests load. The main program's own name may be relative to a
// folder the process has since left, so the kernel tells that one.
std::string folderOfEngine() {
    Dl_info info{};
    std::string path;
    if (dladdr(reinterpret_cast<void*>(&folderOfEngine), &info) && info.dli_fname && info.dli_fname[0] == '/') {
        path = info.dli_fname;
    } else {
        char exe[4096];
        const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (length > 0) path.assign(exe, static_cast<size_t>(length));
    }
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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
    // The watch's thread wakes the loop until the engine's teardown joins
    // it: the wake's own state is made first, so it is torn down after.
    FrameWake::isResting();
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

void WebEngine::setPageGuard(PageGuard guard) {
    std::lock_guard<std::mutex> lock(guardMutex());
    pageGuard() = std::move(guard);
}

bool WebEngine::mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via,
                            const std::vector<std::string>& documents) {
    PageGuard guard;
    {
        std::lock_guard<std::mutex> lock(guardMutex());
        guard = pageGuard();
    }
    if (!guard.guards || !guard.guards(url)) return true;
    if (!guard.trusts) return false;
    if (!guard.trusts(pageUrl) || (!via.empty() && !guard.trusts(via))) return false;
    // Any document of the page may have asked (a frame of another site
    // navigating the page, say): each must be a trusted page, or one of the
    // guarded address itself, which only a trusted page reached.
    for (const std::string& origin : documents) {
        const std::string root = origin + "/";
        if (!guard.guards(root) && !guard.trusts(root)) return false;
    }
    return true;
}

const std::string& WebEngine::pageMarkKey() {
    // Fresh for every run: it only has to outlast the web processes of this
    // one, which learn it when they start.
    static const std::string key = [] {
        std::random_device random;
        std::string hex;
        char digits[9];
        for (int i = 0; i < 4; ++i) {
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
            hex += digits;
        }
        return hex;
    }();
    return key;
}

void WebEngine::setMemoryLimit(unsigned megabytes) { memoryLimitSetting().store(megabytes); }

unsigned WebEngine::memoryLimit() { return memoryLimitSetting().load(); }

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
    // What WebKit's processes wrote before they had the module's mask.
    FileUtils::narrowTreeToUser(root);
    return loadModule(data, cache);
}

bool WebEngine::loadModule(const std::string& dataFolder, const std::string& cacheFolder) {
    const std::string folder = folderOfEngine();
    if (folder.empty()) {
        fail("the folder of the program is not known, so neither is that of the web module");
        return false;
    }
    const std::string file = folder + kWebModuleFile;
    // Never unloaded: WebKit's threads and callbacks run its code until
    // the process ends. Local: its symbols stay its own.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        fail("the web module " + file + " does not load (" + (why ? why : "unknown") + ")");
        return false;
    }
    auto start = reinterpret_cast<WebModuleStart>(dlsym(module, kWebModuleEntry));
    if (!start) {
        fail("the web module " + file + " has no " + kWebModuleEntry);
        return false;
    }
    host_ = std::make_unique<EngineHost>();
    std::string why;
    backend_.reset(start(kWebModuleVersion, host_.get(), dataFolder, cacheFolder, &why));
    if (!backend_) {
        fail(why.empty() ? std::string("the web module does not start") : why);
        return false;
    }
    return true;
}

std::unique_ptr<WebPage> WebEngine::openPage(std::shared_ptr<WebPageInbox> inbox, int width, int height) {
    if (!available()) return nullptr;
    return backend_->openPage(std::move(inbox), width, height);
}

void WebEngine::attachToFrames() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isUpdateScheduled(this)) return;
    // Before every node's update, so a view sees this frame's news.
    scheduler->schedulePerFrame([this](float) { pump(); }, this, Scheduler::PRIORITY_SYSTEM, false);
    scheduler->setUpdateRestTest(this, [this] { return restSeconds(); });
}

void WebEngine::pump() {
    if (backend_ && !ended_) backend_->pump();
}

double WebEngine::restSeconds() {
    if (!backend_ || ended_) return std::numeric_limits<double>::infinity();
    const double rest = backend_->restSeconds(restFds_);
    if (!(rest > 0)) return 0;
    // Only the waiting leaves the UI thread: the watch's wake brings a tick,
    // whose pump dispatches there as before.
    if (!watch_) watch_ = std::make_unique<DescriptorWatch>([] { FrameWake::workPosted(); });
    watch_->watch(restFds_);
    return rest;
}

void WebEngine::end() {
    if (ended_ || !backend_) return;
    ended_ = true;
    if (watch_) watch_->stop();
    backend_->end();
    fail("the web engine has ended");
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
