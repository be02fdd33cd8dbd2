#pragma once

// The web module's engine (libzerva_web.so, see ui/UIWebModule.h): one WPE
// WebKit context with the FDO backend's shared-memory export, its settings
// and the script every page gets, shared by every page of the process.

#include <set>
#include <string>

#include "ui/UIWebModule.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace cocos2d {
namespace experimental {
namespace ui {

class WpeWebPage;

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
    void end() override;

    WebKitWebContext* context() const { return context_; }
    WebKitSettings* settings() const { return settings_; }
    WebKitUserContentManager* userContent() const { return userContent_; }
    std::string caFile() const { return host_->caFile(); }
    bool mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via) const {
        return host_->mayNavigate(url, pageUrl, via);
    }

    // A line of the engine's log, as printf formats it.
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Pages register themselves so that end() can close them first.
    void addPage(WpeWebPage* page) { pages_.insert(page); }
    void removePage(WpeWebPage* page) { pages_.erase(page); }

private:
    WebHost* host_;
    WebKitWebContext* context_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    WebKitUserContentManager* userContent_ = nullptr;
    std::set<WpeWebPage*> pages_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
