/*
 * Builds a page around a web view that loads the address given to create, with a retry callback
 * that loads the same address again. The view is made once in init, and the input listeners need
 * it, so they are added in onEnter. onExit takes them away again, which ties them to the time the
 * scene is entered.
 */
#include "profile/AwardRuleScene.h"

#include <new>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/PageHeader.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

using cocos2d::Vec2;

AwardRuleScene* AwardRuleScene::create(const std::string& url) {
    return createNode<AwardRuleScene>(url);
}

bool AwardRuleScene::init() {
    if (!ZervaScene::init()) return false;
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("award_rule_scene_title")));

    webView = cocos2d::experimental::ui::WebView::create();
    webView->ignoreContentAdaptWithSize(false);
    webView->setContentSize(cocos2d::Size(1700, 820));
    webView->setAnchorPoint(Vec2(0.5f, 0.5f));
    webView->setPosition(Vec2(960, 525));
    addChild(webView);
    webView->loadURL(url);
    loadFailure = PageLoadFailure::watch(webView, [this] { webView->loadURL(url); });

    page_header::addKeyHints(this, {1005});

    setBackEnabled(true);
    return true;
}

void AwardRuleScene::onEnter() {
    ZervaScene::onEnter();
    keys = pageKeys.keyboardListener(webView);
    // A fixed-priority listener belongs to no node, so it would outlive the scene in the
    // dispatcher if onExit did not remove it.
    getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    pad = pageKeys.controllerListener(webView);
    getEventDispatcher()->addEventListenerWithFixedPriority(pad, 1);
    pageKeys.resetStick();
}

void AwardRuleScene::onExit() {
    if (keys) getEventDispatcher()->removeEventListener(keys);
    if (pad) getEventDispatcher()->removeEventListener(pad);
    // Cleared so that the null checks above skip listeners the dispatcher has already let go.
    keys = nullptr;
    pad = nullptr;
    ZervaScene::onExit();
}
