/*
 * Passes the scene's creation on as a callback, so nothing is built until the VR step runs it.
 */
#include "signin/WebViewOpener.h"

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "signin/WebViewScene.h"

WebViewOpener* WebViewOpener::getInstance() {
    static WebViewOpener instance;
    return &instance;
}

void WebViewOpener::open(const std::string& url) {
    // The URL is captured by value, as the callback may outlive the caller's string.
    Utils::quitVRModeBeforeJump([url] {
        if (auto* scene = WebViewScene::create(url)) cocos2d::Director::getInstance()->pushScene(scene);
    });
}
