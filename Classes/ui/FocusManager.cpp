#include "ui/FocusManager.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"

namespace {
FocusManager* instance = nullptr;
}

FocusManager* FocusManager::getInstance() {
    if (!instance) {
        instance = new FocusManager();
    }
    return instance;
}

void FocusManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

FocusManager::~FocusManager() { stop(); }

void FocusManager::start() {
    if (isStarted()) {
        return;
    }
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [](cocos2d::EventKeyboard::KeyCode, cocos2d::Event*) {};
    keyboard->onKeyReleased = [](cocos2d::EventKeyboard::KeyCode, cocos2d::Event*) {};
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return false; };
    auto* controller = cocos2d::EventListenerController::create();
    dispatcher->addEventListenerWithFixedPriority(keyboard, -1);
    dispatcher->addEventListenerWithFixedPriority(touch, -1);
    dispatcher->addEventListenerWithFixedPriority(controller, -1);
    keyboard_ = keyboard;
    touch_ = touch;
    controller_ = controller;
}

void FocusManager::stop() {
    if (!isStarted()) {
        return;
    }
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(keyboard_);
    dispatcher->removeEventListener(touch_);
    dispatcher->removeEventListener(controller_);
    keyboard_ = touch_ = controller_ = nullptr;
}
