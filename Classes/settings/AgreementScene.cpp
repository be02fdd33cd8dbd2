#include "settings/AgreementScene.h"

#include <new>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CoreSettings.h"
#include "core/Utils.h"
#include "settings/SettingsHeader.h"
#include "ui/PageTextView.h"

using cocos2d::Size;
using cocos2d::Vec2;

AgreementScene* AgreementScene::create() {
    auto* scene = new (std::nothrow) AgreementScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

AgreementScene::~AgreementScene() = default;

bool AgreementScene::init() {
    if (!ZervaScene::init()) return false;
    settings_header::add(this, Utils::getString("agreement_title"), {1005});

    textView = PageTextView::create(Size(1700, 820));
    textView->setAnchorPoint(Vec2(0.5f, 0.5f));
    textView->setPosition(Vec2(960, 525));
    textView->setFallbackText(Utils::getString("agreement_unavailable_tips"));
    addChild(textView);
    // Only an https address is ever configured; without one the view keeps
    // its fallback text.
    const std::string url = CoreSettings::getAgreementUrl();
    if (!url.empty()) textView->loadURL(url);

    setBackEnabled(true);
    return true;
}

void AgreementScene::onEnter() {
    ZervaScene::onEnter();
    using Code = cocos2d::EventKeyboard::KeyCode;
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();

    keyboardListener = cocos2d::EventListenerKeyboard::create();
    keyboardListener->onKeyPressed = [this](Code key, cocos2d::Event*) {
        if (key == Code::KEY_UP_ARROW || key == Code::KEY_KP_UP || key == Code::KEY_DPAD_UP) textView->pageUp();
        if (key == Code::KEY_DOWN_ARROW || key == Code::KEY_KP_DOWN || key == Code::KEY_DPAD_DOWN) textView->pageDown();
    };
    dispatcher->addEventListenerWithFixedPriority(keyboardListener, 1);

    gamepadListener = cocos2d::EventListenerController::create();
    gamepadListener->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == cocos2d::Controller::BUTTON_DPAD_UP) textView->pageUp();
        if (key == cocos2d::Controller::BUTTON_DPAD_DOWN) textView->pageDown();
    };
    gamepadListener->onAxisEvent = [this](cocos2d::Controller* pad, int axis, cocos2d::Event*) {
        if (pad && axis == cocos2d::Controller::JOYSTICK_LEFT_Y) onStick(pad->getKeyStatus(axis).value / kStickScale);
    };
    dispatcher->addEventListenerWithFixedPriority(gamepadListener, 1);
    stickY = 0;
}

void AgreementScene::onExit() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    if (gamepadListener) dispatcher->removeEventListener(gamepadListener);
    if (keyboardListener) dispatcher->removeEventListener(keyboardListener);
    gamepadListener = nullptr;
    keyboardListener = nullptr;
    ZervaScene::onExit();
}

void AgreementScene::onStick(float value) {
    // One push past half the travel pages once; the stick comes back inside
    // the band before it pages again that way.
    if (value >= kStickThreshold && stickY < kStickThreshold) {
        textView->pageUp();
    } else if (value <= -kStickThreshold && stickY > -kStickThreshold) {
        textView->pageDown();
    }
    stickY = value;
}
