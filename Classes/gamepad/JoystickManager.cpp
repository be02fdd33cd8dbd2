#include "gamepad/JoystickManager.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"

#include <glog/logging.h>

namespace {
JoystickManager* instance = nullptr;
}

JoystickManager* JoystickManager::getInstance() {
    if (!instance) {
        instance = new JoystickManager();
    }
    return instance;
}

void JoystickManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

JoystickManager::~JoystickManager() {
    if (listener_) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
}

void JoystickManager::startListening() {
    if (listener_) {
        return;
    }
    listener_ = cocos2d::EventListenerController::create();
    listener_->onConnected = [](cocos2d::Controller*, cocos2d::Event*) { LOG(INFO) << "Controller connected"; };
    listener_->onDisconnected = [](cocos2d::Controller*, cocos2d::Event*) {
        LOG(INFO) << "Controller disconnected";
    };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, -2);
}
