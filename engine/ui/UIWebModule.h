#pragma once

// The border between the engine and its web module, libzerva_web.so: the
// one library that talks to WPE WebKit (engine-internal; the program uses
// ui/UIWebView.h). WebKit and what it brings (soup, GStreamer, ICU: most
// of the program's libraries) took more of a start than everything else,
// while only a web page needs them, so the module is loaded at the first
// page. It links nothing of the engine, whose code the program holds in
// itself: what it needs of the engine comes through WebHost.

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/UIWebPage.h"

namespace cocos2d {
namespace experimental {
namespace ui {

// What the engine lends the module.
class WebHost {
public:
    virtual ~WebHost() = default;
    // One line of the engine's log.
    virtual void log(const std::string& line) = 0;
    // A PEM file of certificate authorities that https pages may also be
    // signed by; empty: the system's alone.
    virtual std::string caFile() = 0;
    // Whether a navigation to `url` may go, made by the page at `pageUrl`
    // (empty: the program's own load) through the redirect of `via` (empty:
    // none) while the page holds documents of the origins `documents`
    // (any of which may have made it). False only for an address the
    // program guards, asked by a page it does not trust (see
    // WebView::setPageGuard).
    virtual bool mayNavigate(const std::string& url, const std::string& pageUrl, const std::string& via,
                             const std::vector<std::string>& documents) = 0;
    // The key of the mark that the web processes put on every request a
    // page makes to this machine (WebView::pageMarkKey).
    virtual std::string pageMarkKey() = 0;
    // The bound of one web process's memory in megabytes, past which
    // WebKit ends the process; the network process has the same.
    virtual unsigned memoryLimitMegabytes() = 0;
};

// The web engine inside the module; one a process.
class WebBackend {
public:
    virtual ~WebBackend() = default;
    // Null when WebKit cannot make the page.
    virtual std::unique_ptr<WebPage> openPage(std::shared_ptr<WebPageInbox> inbox, int width, int height) = 0;
    // Dispatches what is ready on GLib's main context, never waiting, and
    // stops after a small budget so one frame is never held up.
    virtual void pump() = 0;
    // Between pumps, UI thread: 0 when something on GLib's main context is
    // ready now; otherwise the seconds until its next timeout (infinity:
    // none), with `watch` holding the descriptors whose readiness must
    // bring the next pump (GLib's own wake-up among them: news posted from
    // WebKit's other threads). Dispatches nothing.
    virtual double restSeconds(std::vector<pollfd>& watch) = 0;
    // Closes every page and drops the context: WebKit ends its processes.
    virtual void end() = 0;
};

// The module's file, looked for beside the program or library that holds
// the engine, and its one export, of WebModuleStart's type.
constexpr const char* kWebModuleFile = "libzerva_web.so";
constexpr const char* kWebModuleEntry = "zervaWebModuleStart";
// Changes whenever the border does: a module left from another build
// refuses to start instead of calling through a different layout.
constexpr int kWebModuleVersion = 7;

// The web process extension that marks pages' requests to this machine: a
// folder of its own (WebKit loads every library in it) beside the module,
// the mark's headers (see UIWebView.h), and the message by which it tells
// the view the origins of a page's documents whenever they change (a text:
// the header's list).
constexpr const char* kWebExtensionFolder = "webextension";
constexpr const char* kPageMarkHeader = "Zerva-Page";
constexpr const char* kPageDocumentsHeader = "Zerva-Page-Documents";
constexpr const char* kPageDocumentsMessage = "zerva-page-documents";

// Starts WebKit with its data and cache in these (private, existing)
// folders; null with `why` said when it cannot run. The host outlives the
// backend.
using WebModuleStart = WebBackend* (*)(int version, WebHost* host, const std::string& dataFolder,
                                       const std::string& cacheFolder, std::string* why);

} // namespace ui
} // namespace experimental
} // namespace cocos2d
