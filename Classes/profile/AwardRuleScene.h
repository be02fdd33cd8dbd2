#pragma once

#include <string>

#include "ui/PageScrollInput.h"
#include "ui/UIWebView.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
}  // namespace cocos2d

class PageLoadFailure;

// The rules of the invitation awards, a web page of the service shown in
// the engine's web view; the keyboard's and gamepad's up and down, and the
// left stick pushed past half way, page it. Rules that do not load say so
// over the view, with a retry button that has the keys and loads them again.
class AwardRuleScene : public ZervaScene {
public:
    static AwardRuleScene* create(const std::string& url);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::experimental::ui::WebView* getWebView() const { return webView; }
    const std::string& getUrl() const { return url; }
    PageLoadFailure* getLoadFailure() const { return loadFailure; }

private:
    friend struct CreateNodeAccess;
    explicit AwardRuleScene(std::string ruleUrl) : url(std::move(ruleUrl)) {}

    std::string url;
    cocos2d::experimental::ui::WebView* webView = nullptr;
    PageLoadFailure* loadFailure = nullptr;
    cocos2d::EventListenerKeyboard* keys = nullptr;
    cocos2d::EventListenerController* pad = nullptr;
    PageScrollInput pageKeys;
};
