#pragma once

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"

// The events between the advanced settings page, its test view and the test
// widgets. They are dispatched synchronously: every listener has handled a
// change before the send returns, so the int payload may live on the stack.
namespace ControllerEvents {

// User data: int* behaviour mode.
constexpr const char* kBehaviorMode = "CONTROLLER_SET_BEHAVIOR_MODE";
// User data: int* what ended the last mode.
constexpr const char* kSourceFrom = "CONTROLLER_SET_SOURCE_FROM";
// User data: the cocos2d::Controller* under test (may be null).
constexpr const char* kSelected = "CONTROLLER_SELECTED";

enum Mode { kFreeTest = 0, kNormal = 1, kKeyChecking = 2, kWholeConfig = 3, kCustomConfig = 4 };
enum Source { kGamepadExit = 0, kKeyboardExit = 1, kWholeRunCompleted = 2 };

inline void sendInt(const char* event, int value) {
    ui_thread::dispatch(event, &value);
}
inline void sendMode(int mode) { sendInt(kBehaviorMode, mode); }
inline void sendSource(int source) { sendInt(kSourceFrom, source); }
inline int intOf(cocos2d::EventCustom* event) {
    auto* value = static_cast<int*>(event->getUserData());
    return value ? *value : -1;
}

} // namespace ControllerEvents
