#include "signin/WebViewScene.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "signin/WebViewLayer.h"

WebViewScene* WebViewScene::create(const std::string& url) {
    return createNode<WebViewScene>(url);
}

WebViewScene::~WebViewScene() = default;

bool WebViewScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    setBackCallback([] { cocos2d::Director::getInstance()->popScene(); });
    layer = WebViewLayer::create(url);
    if (!layer) return false;
    addChild(layer);
    // A page drawn over the whole window would hide any dialog: the page
    // gives way instead. The listener hears only while the scene is shown.
    auto* listener = cocos2d::EventListenerCustom::create(kExitBecauseDialogEvent, [this](cocos2d::EventCustom*) {
        // The dialog is still entering: the scene stays alive to the end of
        // the frame, whatever the stack held of it.
        retain();
        cocos2d::Director::getInstance()->removeScene(this);
        autorelease();
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void WebViewScene::onEnter() {
    ZervaScene::onEnter();
    if (layer) layer->setPageShown(true);
}

void WebViewScene::onExit() {
    LOG(INFO) << "WebViewScene::onExit.........................";
    ZervaScene::onExit();
    if (layer) layer->setPageShown(false);
}
