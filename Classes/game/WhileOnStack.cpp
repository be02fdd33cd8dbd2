/*
 * Registers listeners and timers that test the owner's place at the moment they fire and do
 * nothing when the test fails. The listen and schedule methods wrap the caller's function in that
 * test, which is isOnStack. The wrappers capture this object, so the destructor has to take them
 * all out.
 */
#include "game/WhileOnStack.h"

#include <utility>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "base/ccMacros.h"

WhileOnStack::WhileOnStack(cocos2d::Node* owner)
    : owner(owner), dispatcher(owner->getEventDispatcher()), scheduler(owner->getScheduler()) {}

WhileOnStack::~WhileOnStack() {
    // A fixed-priority listener belongs to no node, so no node's end would remove it.
    for (cocos2d::EventListener* listener : listeners) {
        dispatcher->removeEventListener(listener);
        listener->release();
    }
    scheduler->unscheduleAllForTarget(this);
}

bool WhileOnStack::isOnStack() const {
    const auto& stack = cocos2d::Director::getInstance()->getSceneStack();
    // The climb goes on past a scene that is not on the stack, since that one may itself sit
    // inside a scene that is.
    for (cocos2d::Node* node = owner; node; node = node->getParent()) {
        auto* scene = dynamic_cast<cocos2d::ZervaVirtualScene*>(node);
        if (scene && stack.contains(scene)) return true;
    }
    return false;
}

void WhileOnStack::listen(const char* eventName, std::function<void(cocos2d::EventCustom*)> handler) {
    auto* listener = cocos2d::EventListenerCustom::create(eventName, [this, handler = std::move(handler)](cocos2d::EventCustom* e) {
        if (isOnStack()) handler(e);
    });
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    listener->retain();
    listeners.push_back(listener);
}

// The timer has no repeats, so one that comes due while the owner is off the stack is spent: its
// callback is not run later.
void WhileOnStack::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The timer's target is this member, not the owner: the engine pauses
    // the owner's own timers while its scene is covered.
    scheduler->schedule(
        [this, callback = std::move(callback)](float dt) {
            if (isOnStack()) callback(dt);
        },
        this, 0.0f, 0, delay, false, key);
}

void WhileOnStack::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    scheduler->schedule(
        [this, callback = std::move(callback)](float dt) {
            if (isOnStack()) callback(dt);
        },
        this, interval, CC_REPEAT_FOREVER, 0.0f, false, key);
}

void WhileOnStack::unschedule(const std::string& key) { scheduler->unschedule(key, this); }
