#include "profile/AwardRuleScene.h"

#include <new>

#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "core/Utils.h"
#include "signin/WebViewLayer.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr int kLeftStickY = 1001;
constexpr float kStickFull = 32767.0f;
constexpr float kStickPage = 0.5f;

bool isUpKey(int key) { return key == 28 || key == 37 || key == 161; }
bool isDownKey(int key) { return key == 29 || key == 43 || key == 162; }

}  // namespace

AwardRuleScene::WebView* AwardRuleScene::WebView::create() {
    auto* view = new (std::nothrow) WebView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

void AwardRuleScene::WebView::loadURL(const std::string& address) {
    url = address;
    if (layer) layer->removeFromParent();
    // The layer opens the page in the browser (http and https only) and
    // shows its panel; it stands centred on the scene, not on this node.
    layer = WebViewLayer::create(address);
    if (layer) {
        layer->setPosition(-getPosition());
        addChild(layer);
    }
}

AwardRuleScene* AwardRuleScene::create(const std::string& url) {
    auto* scene = new (std::nothrow) AwardRuleScene(url);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool AwardRuleScene::init() {
    if (!ZervaScene::init()) return false;
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("award_rule_scene_title")));

    webView = WebView::create();
    webView->setContentSize(cocos2d::Size(1700, 820));
    webView->setAnchorPoint(Vec2(0.5f, 0.5f));
    webView->setPosition(Vec2(960, 525));
    addChild(webView);
    webView->loadURL(url);

    JoystickTipsWidget* hints = JoystickTipsWidget::create();
    hints->addTip(1005);
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    addChild(hints);

    setBackEnabled(true);
    return true;
}

void AwardRuleScene::onEnter() {
    ZervaScene::onEnter();
    keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
        onKey(static_cast<int>(key));
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    pad = cocos2d::EventListenerController::create();
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kPadUp) webView->pageUp();
        if (key == kPadDown) webView->pageDown();
    };
    pad->onAxisEvent = [this](cocos2d::Controller* controller, int key, cocos2d::Event*) {
        if (key != kLeftStickY || !controller) return;
        onStick(controller->getKeyStatus(key).value / kStickFull);
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(pad, 1);
    lastStickY = 0;
}

void AwardRuleScene::onExit() {
    if (keys) getEventDispatcher()->removeEventListener(keys);
    if (pad) getEventDispatcher()->removeEventListener(pad);
    keys = nullptr;
    pad = nullptr;
    ZervaScene::onExit();
}

void AwardRuleScene::onKey(int key) {
    if (isUpKey(key)) webView->pageUp();
    if (isDownKey(key)) webView->pageDown();
}

void AwardRuleScene::onStick(float value) {
    // One page per push past half way: the stick must come back first.
    if (value >= kStickPage && lastStickY < kStickPage) {
        webView->pageUp();
    } else if (value <= -kStickPage && lastStickY > -kStickPage) {
        webView->pageDown();
    }
    lastStickY = value;
}
