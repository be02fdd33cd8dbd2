/*
 * Shows the agreement page in a web view and lets keys and controller scroll it. init builds the
 * view and either loads the configured address under a failure watch or puts a text in its place.
 * The input listeners exist just between onEnter and onExit, so init must have made the web view
 * before the scene is entered.
 */
#include "settings/AgreementScene.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/PageHeader.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

using cocos2d::Size;
using cocos2d::Vec2;

AgreementScene* AgreementScene::create() {
    return createNode<AgreementScene>();
}

AgreementScene::~AgreementScene() = default;

bool AgreementScene::init() {
    if (!ZervaScene::init()) return false;
    page_header::add(this, Utils::getString("agreement_title"));
    page_header::addKeyHints(this, {1005});

    webView = cocos2d::experimental::ui::WebView::create();
    webView->ignoreContentAdaptWithSize(false);
    webView->setContentSize(Size(1700, 820));
    webView->setAnchorPoint(Vec2(0.5f, 0.5f));
    webView->setPosition(Vec2(960, 525));
    addChild(webView);
    const std::string url = CoreSettings::getAgreementUrl();
    if (!url.empty()) {
        webView->loadURL(url);
        // The retry callback holds its own copy of the address, since the local one ends with
        // init.
        loadFailure = PageLoadFailure::watch(webView, [this, url] { webView->loadURL(url); });
    } else {
        // No deployment address: say so where the agreement would stand.
        unavailableText = cocos2d::ui::Text::create(Utils::getString("agreement_unavailable_tips"), "", 36);
        unavailableText->setTextColor(cocos2d::Color4B(200, 200, 200, 255));
        unavailableText->setPosition(Vec2(960, 525));
        addChild(unavailableText);
    }

    setBackEnabled(true);
    return true;
}

// Listeners with a fixed priority are not bound to a node, so the dispatcher would keep them after
// the scene has left. Each entry makes a new pair, and onExit must remove it.
void AgreementScene::onEnter() {
    ZervaScene::onEnter();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    keyboardListener = pageKeys.keyboardListener(webView);
    dispatcher->addEventListenerWithFixedPriority(keyboardListener, 1);
    gamepadListener = pageKeys.controllerListener(webView);
    dispatcher->addEventListenerWithFixedPriority(gamepadListener, 1);
    pageKeys.resetStick();
}

void AgreementScene::onExit() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    if (gamepadListener) dispatcher->removeEventListener(gamepadListener);
    if (keyboardListener) dispatcher->removeEventListener(keyboardListener);
    // Clearing the pointers keeps a later exit from removing the same listeners twice.
    gamepadListener = nullptr;
    keyboardListener = nullptr;
    ZervaScene::onExit();
}
