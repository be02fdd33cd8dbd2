/*
 * Gathers the held gamepad keys into one set and passes the owner a pointer to that live set on
 * each press and release. The listeners are tied to this node, and the set starts empty each time
 * the node enters the stage.
 */
#include "ui/ControllerKeyButtonsWidget.h"

#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"

#include <cstdarg>
#include <new>

namespace {

bool isControllerKey(int key) { return key >= 1000 && key <= 1023; }

} // namespace

// Compares as sets, so order and repeats do not matter. With 1004 and 1005 held, (1004, 1005, 0)
// matches and (1004, 0) does not.
bool ControllerKeyButtons::isExactly(int key, ...) const {
    std::set<int> listed{key};
    va_list args;
    va_start(args, key);
    for (;;) {
        // The call must end with an int outside the range; without it va_arg would read past the
        // arguments passed.
        const int next = va_arg(args, int);
        if (!isControllerKey(next)) {
            break;
        }
        listed.insert(next);
    }
    va_end(args);
    return listed == keys;
}

ControllerKeyButtonsWidget* ControllerKeyButtonsWidget::create() {
    return createNode<ControllerKeyButtonsWidget>();
}

bool ControllerKeyButtonsWidget::init() {
    if (!Layout::init()) {
        return false;
    }
    setContentSize(cocos2d::Size(1920, 1080));

    // A dialog that opens takes the keys over: keys held before it opened do
    // not leak into combinations after it.
    auto* dialogEntered = cocos2d::EventListenerCustom::create(
        "DIALOG_ENTER_EVENT", [this](cocos2d::EventCustom*) { pressedKeys.clear(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(dialogEntered, this);

    auto* controller = cocos2d::EventListenerController::create();
    controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onKeyDown(key); };
    controller->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onKeyUp(key); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(controller, this);
    return true;
}

void ControllerKeyButtonsWidget::onEnter() {
    Layout::onEnter();
    pressedKeys.clear();
}

void ControllerKeyButtonsWidget::onKeyDown(int key) {
    pressedKeys.insert(key);
    if (keyCallback) {
        KeyCallback callback = keyCallback; // it may replace itself
        callback(&pressedKeys, true);
    }
}

// If the set was cleared while the key was held, the callback gets a set without that key, and the
// erase does nothing.
void ControllerKeyButtonsWidget::onKeyUp(int key) {
    if (keyCallback) {
        KeyCallback callback = keyCallback;
        callback(&pressedKeys, false);
    }
    pressedKeys.erase(key);
}
