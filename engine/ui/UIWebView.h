#pragma once

#include "ui/UIWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class Sprite;
class Texture2D;

namespace ui {
class Layout;
class Text;
} // namespace ui

namespace experimental {
namespace ui {

class WebPage;
struct WebPageInbox;

// A web page drawn inside the scene: WPE WebKit renders it off-screen, each
// new frame of the page becomes the pixels of one texture drawn where the
// node stands, at its content size, so the page scales with the window and
// other nodes may be drawn over it. The page is laid out at the content
// size (in design units); setScalesPageToFit is kept for the callers' sake,
// a page always fits its view.
//
// The web engine runs on the UI thread's loop: GLib's main context is
// pumped once per director frame without blocking it. One engine context
// serves the whole process; it starts with the first view (WebView::
// isEngineAvailable() says whether it could) and ends with endEngine() at
// shutdown, which also ends its processes.
//
// Addresses: http and https only. Any other scheme (file:, data:, custom
// ones), given to loadURL or reached from a page, loads nothing; a page
// cannot open a new window (a link that asks for one opens in this view)
// or download a file; a certificate that does not check out (against the
// system's authorities, or those of setCaFileProvider) refuses the page
// (a failed load). Cookies and the cache live in the data folder.
//
// Events arrive on the UI thread in the view's next frame update, in the
// order they happened: should-start-loading when the page's main frame
// starts a load (false stops it, and nothing of it shows), then finished or
// failed for that load. A refused address fails at once, without asking.
//
// Input: a touch or click inside the node goes to the page at the page's
// coordinates, the wheel scrolls it, and the keyboard's keys and the
// gamepad's D-pad (as arrow keys) reach it while the view is the engine's
// focus widget (requestFocus). A hidden or disabled view draws nothing,
// takes no input, and the page stops painting.
//
// A page's web process may end (killed, crashed, or ended by WebKit past
// the memory bound of setMemoryLimit, which bounds WebKit's network process
// as well): the view then drops the page's last picture and says so, with
// a reload button that a tap, Enter, Space or the gamepad's A presses; the
// reload brings a new process.
//
// Requests to this machine: the program's page server takes orders from
// the pages it trusts only, and a page may hide itself (no Origin, no
// Referer). The view tells every request a page makes to 127.0.0.1 or
// localhost who makes it, set by WebKit's web processes where the page
// cannot touch it: the header kPageMarkHeader ("<key> <page origin>",
// and " <origin>" of the hop that redirected it there) names the page's
// main document as it committed (a navigation that is still loading, or
// never shows what it loaded, changes nothing), and kPageDocumentsHeader
// ("<key> <origin>,<origin>...") every document of the page, its frames'
// included: WebKit does not say which of them makes a request, so each
// must be trusted for any to be. A main-frame load names itself.
// Navigations (of any frame) to an address setPageGuard guards are refused
// unless the page they start from, and every document of it, is trusted,
// so a main-frame load that names itself was let through by the view.
class WebView : public cocos2d::ui::Widget {
public:
    using ccWebViewCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    // ok false: the script threw or the page went; value is the result as text.
    using ScriptCallback = std::function<void(bool ok, const std::string& value)>;

    // The folder under which the engine keeps its cookies and cache (made
    // private, 0700); read when the engine starts. Default: "webview/" in
    // the writable folder.
    static void setDataFolder(const std::string& folder);
    static std::string getDataFolder();
    // Starts the engine when nobody has tried yet. False when it cannot
    // run here (no WPE backend, no EGL display); getEngineFailure() says
    // why, and every view then stays empty and fails its loads.
    static bool isEngineAvailable();
    static const std::string& getEngineFailure();
    // Ends the engine: every page closes and its processes end. Views that
    // remain stay empty. Called once at shutdown.
    static void endEngine();
    // A PEM file of certificate authorities that https pages may also be
    // signed by, beside the system's (tests trust their own authority so);
    // asked each time a certificate is not the system's. Empty: the
    // system's alone.
    static void setCaFileProvider(std::function<std::string()> provider);
    // Turns the engine off for the views made from now on (a machine whose
    // drivers cannot paint pages; a test of the pages' fallback), and on
    // again; isEngineAvailable() answers false while off.
    static void setEngineEnabled(bool enabled);

    // The program's own addresses that pages send orders to (`guards`, a
    // whole address) and the pages allowed to (`trusts`, a page's address;
    // empty for the program's own load). Any thread; asked at each
    // navigation. Unset: nothing is guarded.
    struct PageGuard {
        std::function<bool(const std::string& url)> guards;
        std::function<bool(const std::string& pageUrl)> trusts;
    };
    static void setPageGuard(PageGuard guard);
    static const char* const kPageMarkHeader;
    static const char* const kPageDocumentsHeader;
    // The key that opens a mark (random, one a run); the page server
    // compares it. Any thread.
    static const std::string& pageMarkKey();

    // The bound of one page's web process, in megabytes (default 1024),
    // and of WebKit's network process, which holds what every page keeps
    // outside its own (the bytes of its Blobs); read when the engine starts.
    static void setMemoryLimit(unsigned megabytes);
    static unsigned getMemoryLimit();
    // What a view says when its page's process has ended, and its reload
    // button's title; asked each time, so the program's strings may come
    // later. Unset: plain English.
    struct EndedNotice {
        std::string message;
        std::string reload;
    };
    static void setEndedNoticeProvider(std::function<EndedNotice()> provider);

    static WebView* create();

    WebView();
    ~WebView() override;

    bool init() override;

    void loadURL(const std::string& url);
    // What loadURL was given last.
    const std::string& getURL() const { return url_; }
    // The address the page shows now (after redirects and links).
    std::string getCurrentURL() const;
    bool isLoading() const;
    void reload();
    void stopLoading();

    // One view height up or down.
    void pageUp();
    void pageDown();
    // Runs a script in the page; the result comes in a later frame.
    void evaluateJS(const std::string& script, ScriptCallback done = nullptr);

    void setScalesPageToFit(bool scalesPageToFit) { scalesPageToFit_ = scalesPageToFit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    void setOnShouldStartLoading(const ShouldStartLoading& callback) { onShouldStartLoading_ = callback; }
    void setOnDidFinishLoading(const ccWebViewCallback& callback) { onDidFinishLoading_ = callback; }
    void setOnDidFailLoading(const ccWebViewCallback& callback) { onDidFailLoading_ = callback; }
    // Whether the load last told as failed only gave way and left the page
    // as it was: to the next load, or let go after its answer (a download,
    // an answer without content) or stopped. False for one that did not
    // come (refused, unreachable, a bad certificate), which empties the view.
    bool didLoadGiveWay() const { return loadGaveWay_; }
    // The page's process ended (the url is the page it showed).
    void setOnPageEnded(const ccWebViewCallback& callback) { onPageEnded_ = callback; }

    // Whether the notice of an ended page stands (until a reload brings the
    // page's content back), its parts, and why the process ended.
    bool hasPageEnded() const { return pageEnded_; }
    const std::string& getPageEndReason() const { return endReason_; }
    cocos2d::ui::Layout* getEndedNotice() const { return notice_; }
    cocos2d::ui::Text* getEndedNoticeText() const { return noticeText_; }
    cocos2d::ui::Layout* getReloadButton() const { return reloadButton_; }
    cocos2d::ui::Text* getReloadTitle() const { return reloadTitle_; }

    // Keys reach the page while this is the engine's focus widget.
    bool hasKeyboardFocus() const;

    // The page's newest frame (RGBA, top row first) and how many arrived.
    // The frame is the page's size times the pixel scale: the window's
    // pixels per design unit, never above 1. A page in a design of
    // 1920 x 1080 shown in a 1280 x 720 window lays out at its own size
    // and is painted, passed along and held at two thirds of it, as many
    // pixels as the window shows of it.
    Texture2D* getPageTexture() const { return texture_; }
    float getPixelScale() const { return pixelScale_; }
    unsigned int getFrameCount() const { return frames_; }
    // Bytes held beside the picture to pass the page's next frames along,
    // the page's own included. A page still for a while holds none (its
    // next frame makes them again); one that paints on keeps them. Its
    // picture's pixels are then the GPU's alone, where a window draws it.
    size_t getSpareBytes() const;
    Sprite* getPageSprite() const { return picture_; }
    // The page's size in its own pixels (CSS pixels): the content size.
    int getPageWidth() const { return pageWidth_; }
    int getPageHeight() const { return pageHeight_; }

    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The view always takes the size it is given, whatever the adaptation.
    Size getVirtualRendererSize() const override { return customSize_; }

protected:
    void onSizeChanged() override;
    void onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) override;

private:
    bool takesInput() const;
    bool ensurePage();
    void failAtOnce(const std::string& url, const std::string& why);
    void applyActivity();
    void followWindowScale();
    void showFrame();
    void keepSpareWhilePainting();
    void releaseSpare();
    void layoutPicture();
    void deliverEvents();
    bool pagePoint(const Vec2& world, int* x, int* y) const;
    void showEnded(const std::string& why);
    void hideEnded();
    void layoutNotice();
    bool reloadsFromNotice(int engineKey);
    void sendKey(int engineKey, bool pressed);
    void onMouseScroll(const Vec2& world, float scrollY);
    void onMouseMove(const Vec2& world);

    std::shared_ptr<WebPageInbox> inbox_;
    std::unique_ptr<WebPage> page_;
    std::string url_;
    bool refusedLoad_ = false; // should-start said no: its end is not told
    bool loadGaveWay_ = false; // the failed load left the page as it was
    bool scalesPageToFit_ = false;
    bool onStage_ = false;
    bool pointerDown_ = false;
    bool showing_ = false; // a page's content arrived, and no failure since
    bool pageEnded_ = false;
    std::string endReason_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    float pixelScale_ = 1.0f; // frame pixels per page pixel
    unsigned int frames_ = 0;
    std::vector<unsigned char> spare_; // the frame buffer the texture handed back
    bool spareCheckDue_ = false;       // a check of whether the page still paints is scheduled
    unsigned int framesAtSpareCheck_ = 0;

    Texture2D* texture_ = nullptr;
    Sprite* picture_ = nullptr;
    cocos2d::ui::Layout* notice_ = nullptr;
    cocos2d::ui::Text* noticeText_ = nullptr;
    cocos2d::ui::Layout* reloadButton_ = nullptr;
    cocos2d::ui::Text* reloadTitle_ = nullptr;

    ShouldStartLoading onShouldStartLoading_;
    ccWebViewCallback onDidFinishLoading_;
    ccWebViewCallback onDidFailLoading_;
    ccWebViewCallback onPageEnded_;
};

} // namespace ui
} // namespace experimental
} // namespace cocos2d
