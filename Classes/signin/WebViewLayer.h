// The service's web page over the whole window: the layer builds the
// page's address (the local server's port and the build's channel; the
// user's identity only for an https page of a host on the settings' list)
// and loads it into the engine's web view, which takes the keys once the
// page has loaded.
//
// A page that does not load (a refused or broken connection, a certificate
// that does not check out) leaves words saying so and a retry button over
// the view, which then have the keys; the retry loads the address again.
//
// A page whose web process ends (killed, crashed, past its memory bound)
// leaves the view's notice with its reload button, which then has the keys.
//
// Where the web engine cannot run (no EGL at all) the page opens in the
// system browser instead, and a panel shows its host, an "open again"
// button and the back hint; "loaded" then means the browser was started.
#pragma once

#include <string>

#include "2d/CCLayer.h"
#include "ui/UIWebView.h"
#include "ui/WidgetsForward.h"

class PageLoadFailure;

class WebViewLayer : public cocos2d::Layer {
public:
    static constexpr float kPanelWidth = 1149;
    static constexpr float kPanelHeight = 762;  // the title bar sits at 685

    // What a page address is made of besides the page's own URL.
    struct Identity {
        int port = 0;
        std::string deviceId;
        std::string loginToken;
        int accountId = -1;
        std::string channel;
    };
    enum class IdentityKeys { Left, Included };

    static WebViewLayer* create(const std::string& url);

    // The page's address: the URL with "port" and "pid", and with
    // "deviceid", "logintoken" and "account_id" between them when asked;
    // values percent-encoded, joined with "&" to a query the URL already
    // has, before any "#fragment".
    static std::string pageAddress(const std::string& url, const Identity& identity, IdentityKeys keys);
    // The identity of the running client: the local server's port, the
    // stored device id and login token, the signed-in account.
    static Identity currentIdentity();

    bool init() override;
    void onEnter() override;

    // The browser panel only: opens the address in the browser again; true
    // when it was started.
    bool openInBrowser();
    // Shown, drawn and taking input while the page's scene is on top.
    void setPageShown(bool shown);

    const std::string& getUrl() const { return url; }
    // What the browser was given, and what the log and the usage report
    // carry instead (never the identity keys).
    const std::string& getAddress() const { return address; }
    const std::string& getLoggedAddress() const { return loggedAddress; }
    bool isLoaded() const { return loaded; }
    // The page's view; null where the browser panel stands in for it.
    cocos2d::experimental::ui::WebView* getWebView() const { return webView; }
    // The notice of a page that did not load; null with the browser panel.
    PageLoadFailure* getLoadFailure() const { return loadFailure; }
    // The browser panel and its parts; null while the web view shows.
    cocos2d::ui::Layout* getPanel() const { return panel; }
    cocos2d::ui::Button* getOpenAgainButton() const { return openAgain; }
    cocos2d::ui::Text* getHostText() const { return hostText; }
    cocos2d::ui::Text* getStateText() const { return stateText; }

private:
    friend struct CreateNodeAccess;
    explicit WebViewLayer(std::string pageUrl) : url(std::move(pageUrl)) {}
    void buildWebView();
    void buildPanel();
    // The keys to the loaded page (or to the panel's button).
    void focusPage();
    void showState();

    std::string url;
    std::string address;
    std::string loggedAddress;
    bool loaded = false;
    cocos2d::experimental::ui::WebView* webView = nullptr;
    PageLoadFailure* loadFailure = nullptr;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Button* openAgain = nullptr;
    cocos2d::ui::Text* hostText = nullptr;
    cocos2d::ui::Text* stateText = nullptr;
};
