#pragma once

// One page of the web module (see ui/UIWebModule.h): a WPE view backend
// that exports its frames as shared memory and the WebKit view drawing into
// it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIWebPage.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
struct wpe_fdo_shm_exported_buffer;
struct wpe_view_backend;

namespace cocos2d {
namespace experimental {
namespace ui {

class WpeWebEngine;

class WpeWebPage : public WebPage {
public:
    WpeWebPage(WpeWebEngine& engine, std::shared_ptr<WebPageInbox> inbox);
    ~WpeWebPage() override;

    bool start(int width, int height);
    WpeWebEngine& engine() const { return engine_; }

    void close() override;
    bool isOpen() const override { return view_ != nullptr; }

    void load(const std::string& url) override;
    void reload() override;
    void stop() override;
    std::string currentUrl() const override;
    bool loading() const override;

    void resize(int width, int height) override;
    void setPixelScale(float scale) override;
    void setActivity(bool visible, bool focused) override;

    void pointerMotion(int x, int y, bool buttonDown) override;
    void pointerButton(int x, int y, bool pressed) override;
    void scroll(int x, int y, double dy) override;
    void key(int engineKey, bool pressed) override;
    void releaseModifiers() override { modifiers_ = 0; }
    void runScript(const std::string& script, std::function<void(bool, const std::string&)> done) override;

    bool takeFrame(std::vector<unsigned char>& pixels, int* width, int* height) override;
    bool hasFrame() const override { return fresh_; }
    void releaseSpare() override;
    size_t spareBytes() const override { return latest_.capacity(); }

    // WebKit's and the backend's news (static callbacks land here).
    void onFrame(wpe_fdo_shm_exported_buffer* buffer);
    void onLoadChanged(int event);
    void onLoadFailed(const std::string& url, const std::string& why, bool cancelled);
    void onProcessEnded(int reason);
    // The web process's word on the origins of the page's documents.
    void onDocuments(const std::string& list);
    // Whether a navigation of this view (of any frame) to `url` may go, as
    // the program judges the page it starts from.
    bool mayNavigate(const std::string& url, bool redirect);
    void openFromPage(const std::string& url);
    // The load of `url` is made once more, its certificate now accepted.
    void retryTrusted(const std::string& url);

    // The backend's client data (see WpeWebPage.cpp).
    struct BackendLink;

private:
    // A page pixel's place in the frame's pixels.
    int framePixel(int pagePixel) const;
    enum class Retry { None, Waiting, Restarting };

    void sendKey(uint32_t keysym, bool pressed);
    // `onBehalfOf`: the page that asked for the load, empty for the program.
    void loadLater(const std::string& url, const std::string& onBehalfOf);
    void startLoad(const std::string& url, const std::string& onBehalfOf);
    void post(WebPageEvent event);
    void postLoad(WebPageEvent::Kind kind, const std::string& url, const std::string& why = std::string(),
                  bool cancelled = false);

    WpeWebEngine& engine_;
    std::shared_ptr<WebPageInbox> inbox_;
    std::shared_ptr<int> token_; // idle callbacks hold a weak share
    WebKitWebView* view_ = nullptr;
    wpe_view_backend* backend_ = nullptr;
    BackendLink* link_ = nullptr; // owned by the backend; cut on close
    GCancellable* cancellable_ = nullptr;
    uint32_t activity_ = 0;
    uint32_t modifiers_ = 0; // WPE's bits of the modifier keys held down
    float pixelScale_ = 1.0f; // frame pixels per page pixel, WebKit's device scale
    // The page that navigations start from: the main frame's address as its
    // last load committed (WebKit's own address moves on to a load's target
    // as soon as it starts).
    std::string committed_;
    // The origins of every document of the page, as its web process told
    // them last (see the extension).
    std::vector<std::string> documents_;
    // The program's load (or one it makes for a page) until WebKit asks
    // about it, and for whom.
    std::string ownLoad_;
    std::string ownLoadFor_;
    // What the navigation that WebKit asked about last went to: the hop a
    // redirect comes from.
    std::string lastNavigation_;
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
