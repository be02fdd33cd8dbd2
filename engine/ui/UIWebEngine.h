#pragma once

// The process's one web engine for the web views (engine-internal; the
// program uses ui/UIWebView.h). WPE WebKit with the FDO backend's
// shared-memory export: pages render in WebKit's own processes and their
// frames arrive here as pixels, so no display is needed.

#include <functional>
#include <set>
#include <string>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace cocos2d {
namespace experimental {
namespace ui {

class WebPage;

class WebEngine {
public:
    // Starts the engine on the first call (UI thread only); the engine may
    // have failed, see available().
    static WebEngine& get();
    // Whether get() has run, without starting anything.
    static bool started();

    bool available() const { return context_ != nullptr && enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& failure() const { return failure_; }

    WebKitWebContext* context() const { return context_; }
    WebKitSettings* settings() const { return settings_; }
    WebKitUserContentManager* userContent() const { return userContent_; }

    // Runs the engine's part of the UI thread's loop once per director
    // frame: hooks the pump into the current director's scheduler when it
    // is not there yet (a director made anew loses it).
    void attachToFrames();
    // Dispatches what is ready on GLib's main context, never waiting, and
    // stops after a small budget so one frame is never held up.
    void pump();

    // Pages register themselves so that end() can close them first.
    void addPage(WebPage* page) { pages_.insert(page); }
    void removePage(WebPage* page) { pages_.erase(page); }

    // Closes every page and drops the context: WebKit ends its processes.
    void end();

    static void setDataFolder(const std::string& folder);
    static std::string dataFolder();
    static void setCaFileProvider(std::function<std::string()> provider);
    static std::string caFile();

private:
    WebEngine();
    // The engine lives until the process ends; leaving WebKit is end()'s
    // work, never that of the static teardown.
    ~WebEngine() = default;
    bool start();
    void fail(const std::string& why);

    WebKitWebContext* context_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    WebKitUserContentManager* userContent_ = nullptr;
    std::string failure_;
    std::set<WebPage*> pages_;
    bool ended_ = false;
    bool enabled_ = true;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
