#pragma once

#include "ui/PageScrollInput.h"
#include "ui/UIWebView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
} // namespace cocos2d

class PageLoadFailure;

// The user agreement: the deployment's agreement page ("agreement_url") in
// the engine's web view, or a line saying it cannot be shown where no
// address is configured; a page that does not load says so over the view,
// with a retry button that loads it again. Up and down keys, the D-pad and
// each push of the left stick past half its travel page up and down. B goes
// back.
class AgreementScene : public ZervaScene {
public:
    static AgreementScene* create();
    ~AgreementScene() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;

    cocos2d::experimental::ui::WebView* getWebView() const { return webView; }
    // Null without an agreement address.
    PageLoadFailure* getLoadFailure() const { return loadFailure; }
    // Shown only without an agreement address.
    cocos2d::ui::Text* getUnavailableText() const { return unavailableText; }

private:
    friend struct CreateNodeAccess;
    AgreementScene() = default;

    cocos2d::experimental::ui::WebView* webView = nullptr;
    cocos2d::ui::Text* unavailableText = nullptr;
    PageLoadFailure* loadFailure = nullptr;
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    cocos2d::EventListenerController* gamepadListener = nullptr;
    PageScrollInput pageKeys;
};
