#pragma once

// One page in the web engine (engine-internal; the program uses
// ui/UIWebView.h): a WPE view backend that exports its frames as shared
// memory and the WebKit view drawing into it. Everything runs on the UI
// thread, inside the engine's pump; what the page has to say waits in its
// view's inbox for the view's next frame update.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
struct wpe_fdo_shm_exported_buffer;
struct wpe_view_backend;

namespace cocos2d {
namespace experimental {
namespace ui {

struct WebPageEvent {
    // LoadCommitted: the new page's content has begun to arrive (the view
    // shows frames from then on; it is not one of the view's callbacks).
    enum class Kind { LoadStarted, LoadCommitted, LoadFinished, LoadFailed, ScriptDone };
    Kind kind = Kind::LoadFinished;
    std::string url;
    // Scripts: whether it ran, and its value as text. Failed loads: why,
    // and whether the load only gave way to another one.
    bool ok = false;
    std::string value;
    bool cancelled = false;
    std::function<void(bool ok, const std::string& value)> done;
};

// Shared by a view and its page, so news from WebKit that arrives after
// the page closed still finds the view (or nobody, once it has gone).
struct WebPageInbox {
    std::vector<WebPageEvent> events;
};

class WebPage {
public:
    // Pages are at most this big on a side; a frame beyond it is dropped.
    static constexpr int kMaxSide = 8192;

    // One frame of the backend (BGRA or BGRX rows of `stride` bytes) as
    // RGBA rows without padding; opaque forces alpha to 255 (BGRX).
    static void convertFrame(const unsigned char* bgra, int stride, int width, int height, bool opaque,
                             unsigned char* rgba);

    // Null when the engine is not available.
    static std::unique_ptr<WebPage> open(std::shared_ptr<WebPageInbox> inbox, int width, int height);

    explicit WebPage(std::shared_ptr<WebPageInbox> inbox);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Lets go of the WebKit view; later calls do nothing.
    void close();
    bool isOpen() const { return view_ != nullptr; }

    // http and https addresses only (the view checks before it calls).
    void load(const std::string& url);
    void reload();
    void stop();
    std::string currentUrl() const;
    bool loading() const;

    void resize(int width, int height);
    void setActivity(bool visible, bool focused);

    // Page coordinates: pixels from the top-left corner.
    void pointerMotion(int x, int y, bool buttonDown);
    void pointerButton(int x, int y, bool pressed);
    // dy in pixels, positive moves the page's content up (scrolls down).
    void scroll(int x, int y, double dy);
    void key(uint32_t keysym, bool pressed, uint32_t modifiers);
    void runScript(const std::string& script, std::function<void(bool, const std::string&)> done);

    // The newest frame since the last take: swapped into `pixels` (RGBA,
    // rows top first, no padding), whose old buffer is kept to fill next.
    bool takeFrame(std::vector<unsigned char>& pixels, int* width, int* height);

    // WebKit's and the backend's news (static callbacks land here).
    void onFrame(wpe_fdo_shm_exported_buffer* buffer);
    void onLoadChanged(int event);
    void onLoadFailed(const std::string& url, const std::string& why, bool cancelled);
    void onProcessEnded(int reason);
    void openFromPage(const std::string& url);
    // The load of `url` is made once more, its certificate now accepted.
    void retryTrusted(const std::string& url);

    // The backend's client data (see UIWebPage.cpp).
    struct BackendLink;

private:
    enum class Retry { None, Waiting, Restarting };

    bool start(int width, int height);
    void loadLater(const std::string& url);
    void post(WebPageEvent event);
    void postLoad(WebPageEvent::Kind kind, const std::string& url, const std::string& why = std::string(),
                  bool cancelled = false);

    std::shared_ptr<WebPageInbox> inbox_;
    std::shared_ptr<int> token_; // idle callbacks hold a weak share
    WebKitWebView* view_ = nullptr;
    wpe_view_backend* backend_ = nullptr;
    BackendLink* link_ = nullptr; // owned by the backend; cut on close
    GCancellable* cancellable_ = nullptr;
    uint32_t activity_ = 0;
    bool loadRunning_ = false;
    bool loadFailed_ = false;
    Retry retrying_ = Retry::None;

    std::vector<unsigned char> latest_;
    int latestWidth_ = 0;
    int latestHeight_ = 0;
    bool fresh_ = false;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
