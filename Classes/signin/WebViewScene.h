// The full-screen scene of one of the service's web pages. The page itself
// runs in the system browser (see WebViewLayer); the scene keeps its back
// key, hides its panel while another scene covers it, and removes itself as
// soon as any dialog enters ("WEBVIEW_EXIT_BECAUSE_DIALOG"), as a page drawn
// over the whole window would have to.
#pragma once

#include <string>

#include "ui/ZervaScene.h"

class WebViewLayer;

class WebViewScene : public ZervaScene {
public:
    static constexpr const char* kExitBecauseDialogEvent = "WEBVIEW_EXIT_BECAUSE_DIALOG";

    static WebViewScene* create(const std::string& url);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    const std::string& getUrl() const { return url; }
    WebViewLayer* getLayer() const { return layer; }

private:
    explicit WebViewScene(std::string pageUrl) : url(std::move(pageUrl)) {}
    ~WebViewScene() override;

    std::string url;
    WebViewLayer* layer = nullptr;
};
