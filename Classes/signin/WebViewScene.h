// The full-screen scene of one of the service's web pages (see
// WebViewLayer). The back key pops it; while another scene covers it the
// page is hidden and takes no input, and it removes itself as soon as any
// dialog enters ("WEBVIEW_EXIT_BECAUSE_DIALOG"): the page covers the whole
// window, and a dialog under it would be one the user cannot see.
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
    friend struct CreateNodeAccess;
    explicit WebViewScene(std::string pageUrl) : url(std::move(pageUrl)) {}
    ~WebViewScene() override;

    std::string url;
    WebViewLayer* layer = nullptr;
};
