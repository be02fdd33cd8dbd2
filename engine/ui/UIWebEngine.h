#pragma once

// The process's one web engine for the web views (engine-internal; the
// program uses ui/UIWebView.h). WPE WebKit with the FDO backend's
// shared-memory export: pages render in WebKit's own processes and their
// frames arrive here as pixels, so no display is needed. WebKit itself is
// in the web module (UIWebModule.h), loaded when the engine starts, at the
// first view that needs a page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CCDescriptorWatch.h"
#include "ui/UIWebModule.h"

namespace cocos2d {
namespace experimental {
namespace ui {

class WebEngine {
public:
    // Starts the engine on the first call (UI thread only); the engine may
    // have failed, see available().
    static WebEngine& get();
    // Whether get() has run, without starting anything.
    static bool started();

    bool available() const { return backend_ != nullptr && !ended_ && enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& failure() const { return failure_; }

    // Null when the engine is not available.
    std::unique_ptr<WebPage> openPage(std::shared_ptr<WebPageInbox> inbox, int width, int height);

    // Runs the engine's part of the UI thread's loop once per director
    // frame: hooks the pump into the current director's scheduler when it
    // is not there yet (a director made anew loses it). While GLib has
    // nothing ready the pump lets the loop rest until GLib's next time-out,
    // and a watch of GLib's descriptors ends the rest when one is ready.
    void attachToFrames();
    void pump();
    // Seconds the loop may rest before the pump needs a tick (0: the next
    // one; infinity: until a descriptor wakes it). UI thread.
    double restSeconds();
    // How often GLib's descriptors ended a rest or a would-be rest (tests).
    std::uint64_t wakesByDescriptors() const { return watch_ ? watch_->readyCount() : 0; }

    // Closes every page and drops the context: WebKit ends its processes.
    void end();

    static void setDataFolder(const std::string& folder);
    static std::string dataFolder();
    static void setCaFileProvider(std::function<std::string()> provider);
    static std::string caFile();

    // See WebView::setPageGuard and pageMarkKey. Any thread.
    struct PageGuard {
        std::function<bool(const std::string& url)> guards;
        std::function<bool(const std::string& pageUrl)> trusts;
    };
    static void setPageGuard(PageGuard guard);
    static bool mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via,
                            const std::vector<std::string>& documents);
    static const std::string& pageMarkKey();

    // Read when the engine starts (see WebView::setMemoryLimit). Any thread.
    static void setMemoryLimit(unsigned megabytes);
    static unsigned memoryLimit();

private:
    WebEngine();
    // The engine lives until the process ends; leaving WebKit is end()'s
    // work, never that of the static teardown (the backend's own teardown
    // leaves WebKit alone).
    ~WebEngine() = default;
    bool start();
    bool loadModule(const std::string& dataFolder, const std::string& cacheFolder);
    void fail(const std::string& why);

    std::unique_ptr<WebHost> host_;
    std::unique_ptr<WebBackend> backend_;
    std::string failure_;
    bool ended_ = false;
    bool enabled_ = true;
    std::vector<pollfd> restFds_;
    // Last: it stops before the backend whose descriptors it watches goes.
    std::unique_ptr<DescriptorWatch> watch_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
