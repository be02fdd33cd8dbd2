#pragma once

// The web module's engine (libzerva_web.so, see ui/UIWebModule.h): one WPE
// WebKit context with the FDO backend's shared-memory export, its settings
// and the script every page gets, shared by every page of the process.

#include <glib.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "ui/UIWebModule.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace cocos2d {
namespace experimental {
namespace ui {

class WpeWebPage;

// WebKit's processes write the pages' cookies, the HSTS list, the caches and
// the service workers' databases with the file mode mask they had as they
// started, and they start from inside the calls into WebKit (a view's
// first page, a load, the loop's dispatch). Those calls hold this: the
// files are the user's alone (0600, in 0700 folders), as the program's own
// are, and the program's own mask is back as they return (a browser it
// starts later keeps the user's).
class PrivateFileMask {
public:
    PrivateFileMask() : previous_(::umask(077)) {}
    ~PrivateFileMask() { ::umask(previous_); }
    PrivateFileMask(const PrivateFileMask&) = delete;
    PrivateFileMask& operator=(const PrivateFileMask&) = delete;

private:
    mode_t previous_;
};

class WpeWebEngine : public WebBackend {
public:
    explicit WpeWebEngine(WebHost* host) : host_(host) {}
    // The process may end with the engine still running: leaving WebKit is
    // end()'s work, never that of the static teardown.
    ~WpeWebEngine() override = default;

    // False with `why` said when WebKit cannot run here.
    bool start(const std::string& dataFolder, const std::string& cacheFolder, std::string* why);

    std::unique_ptr<WebPage> openPage(std::shared_ptr<WebPageInbox> inbox, int width, int height) override;
    void pump() override;
    double restSeconds(std::vector<pollfd>& watch) override;
    void end() override;

    WebKitWebContext* context() const { return context_; }
    WebKitSettings* settings() const { return settings_; }
    WebKitUserContentManager* userContent() const { return userContent_; }
    std::string caFile() const { return host_->caFile(); }
    bool mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via,
                     const std::vector<std::string>& documents) const {
        return host_->mayNavigate(url, pageUrl, via, documents);
    }

    // A line of the engine's log, as printf formats it.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Pages register themselves so that end() can close them first.
    void addPage(WpeWebPage* page) { pages_.insert(page); }
    void removePage(WpeWebPage* page) { pages_.erase(page); }

private:
    // The UI thread holds GLib's main context from the first pump to the
    // end: a source another thread adds then wakes the context (its
    // wake-up descriptor, which the rest watches), as it would wake a
    // thread waiting in GLib's own loop.
    bool holdContext();
    // GLib's loop once without waiting, short of the dispatch: true when
    // something is ready; the descriptors and time-out GLib would wait on
    // are left in polled_ and `timeout` (milliseconds, -1 none). Only a
    // dispatch that follows may check.
    enum class Purpose { Dispatch, Rest };
    bool readyNow(int* priority, int* timeout, Purpose purpose);

    WebHost* host_;
    bool holding_ = false;
    bool holdFailed_ = false;
    std::vector<GPollFD> polled_;
    int polledCount_ = 0;
    WebKitWebContext* context_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    WebKitUserContentManager* userContent_ = nullptr;
    std::set<WpeWebPage*> pages_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
