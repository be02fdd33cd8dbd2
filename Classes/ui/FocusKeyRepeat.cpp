// The focus manager's key repeat: a held arrow, Tab or gamepad direction
// key is pressed again after 0.4 s, 0.7 s and 0.9 s, then every 0.2 s, by
// events tagged as the repeat's own.
#include "ui/FocusManagerInternal.h"

#include "2d/CCNode.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"

using cocos2d::Director;
using cocos2d::Node;
using focus_internal::runningScene;

namespace {

const char* const kTurboKey = "FOCUSMANAGER-SCENEINFO-KEYTURBO";

// The engine's constructor is protected; the key repeat needs a gamepad of
// its own for each synthetic press and release.
class TempController : public cocos2d::Controller {
public:
    TempController() = default;
};

} // namespace

void focus_internal::endTurbo() {
    FocusInputState::turboActive = false;
    FocusInputState::turboTicks = 0;
    if (Node* scene = runningScene()) {
        scene->unschedule(kTurboKey);
    }
}

void FocusManager::repeatKey(int* field, int key) {
    if (FocusInputState::turboActive) {
        stopKeyboardTurbo(FocusInputState::turboKeyboardKey);
        stopControllerTurbo(FocusInputState::turboControllerKey);
    }
    // Whichever kind was repeating, its key is no longer the repeated one;
    // a stale key left in the other field would keep that key from ever
    // repeating again.
    FocusInputState::turboKeyboardKey = 0;
    FocusInputState::turboControllerKey = 0;
    *field = key;
    startTurbo();
}

void FocusManager::startTurbo() {
    FocusInputState::turboActive = true;
    FocusInputState::turboTicks = 0;
    if (Node* scene = runningScene()) {
        scene->unschedule(kTurboKey);
        scene->schedule([this](float) { onTurboTick(); }, 0.1f, kTurboKey);
    }
}

void FocusManager::stopKeyboardTurbo(int key) {
    if (key != FocusInputState::turboKeyboardKey || !FocusInputState::turboActive) {
        return;
    }
    FocusInputState::turboKeyboardKey = 0;
    focus_internal::endTurbo();
}

void FocusManager::stopControllerTurbo(int key) {
    if (key != FocusInputState::turboControllerKey || !FocusInputState::turboActive) {
        return;
    }
    FocusInputState::turboControllerKey = 0;
    focus_internal::endTurbo();
}

void FocusManager::onTurboTick() {
    const int ticks = ++FocusInputState::turboTicks;
    // 0.4 s, 0.7 s, 0.9 s after the press, then every 0.2 s.
    if (!(ticks == 4 || ticks == 7 || (ticks >= 9 && ticks % 2 == 1))) {
        return;
    }
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (FocusInputState::turboKeyboardKey != 0) {
        const auto key = static_cast<cocos2d::EventKeyboard::KeyCode>(FocusInputState::turboKeyboardKey);
        cocos2d::EventKeyboard press(key, true);
        press.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&press);
        cocos2d::EventKeyboard release(key, false);
        release.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&release);
    } else if (FocusInputState::turboControllerKey != 0) {
        const int key = FocusInputState::turboControllerKey;
        TempController controller;
        controller.setPreviousKeyStatus(key, false, 0.0f, false);
        controller.setKeyStatus(key, true, static_cast<float>(key), false);
        cocos2d::EventController down(cocos2d::EventController::ControllerEventType::BUTTON_STATUS_CHANGED,
                                      &controller, key);
        down.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&down);
        controller.setPreviousKeyStatus(key, true, static_cast<float>(key), false);
        controller.setKeyStatus(key, false, 0.0f, false);
        cocos2d::EventController up(cocos2d::EventController::ControllerEventType::BUTTON_STATUS_CHANGED,
                                    &controller, key);
        up.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&up);
    }
}