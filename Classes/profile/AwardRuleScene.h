#pragma once

#include <string>

#include "2d/CCNode.h"
#include "ui/ZervaScene.h"

class WebViewLayer;
namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
}  // namespace cocos2d

// The rules of the invitation awards, a web page of the service. With no
// browser engine in the window the page opens once in the system browser
// (WebViewLayer's panel with its host and "open again"); the keyboard's and
// gamepad's up and down, and the left stick pushed past half way, page it.
class AwardRuleScene : public ZervaScene {
public:
    // The page's stand-in for an embedded web view: loads the address once
    // and counts the pages asked for (the browser scrolls on its own).
    class WebView : public cocos2d::Node {
    public:
        static WebView* create();
        void loadURL(const std::string& url);
        void pageUp() { ++pagesUp; }
        void pageDown() { ++pagesDown; }

        const std::string& getUrl() const { return url; }
        int getPagesUp() const { return pagesUp; }
        int getPagesDown() const { return pagesDown; }
        WebViewLayer* getLayer() const { return layer; }

    private:
        std::string url;
        WebViewLayer* layer = nullptr;
        int pagesUp = 0;
        int pagesDown = 0;
    };

    static AwardRuleScene* create(const std::string& url);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    WebView* getWebView() const { return webView; }
    const std::string& getUrl() const { return url; }

private:
    explicit AwardRuleScene(std::string ruleUrl) : url(std::move(ruleUrl)) {}

    void onKey(int key);
    void onStick(float value);

    std::string url;
    WebView* webView = nullptr;
    cocos2d::EventListenerKeyboard* keys = nullptr;
    cocos2d::EventListenerController* pad = nullptr;
    float lastStickY = 0;
};
