#pragma once

#include "core/UserProfile.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCUserDefault.h"
#include "testing/FramePump.h"
#include "ui/Toast.h"
#include "ui/UIText.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// Shared by the core suites that run the UI thread against real threads.
namespace CoreTestSupport {

// Pumps frames until `done` or 10 s of real time; the worker threads
// involved run on the real clock.
inline bool pumpUntil(cocos2d::testing::FramePump& pump, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Drops the preference store and its file, as on a first start.
inline void erasePreferences() {
    UserProfile::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
    cocos2d::UserDefault::destroyInstance();
}

// Text of the toast on the running scene; empty when none is up.
inline std::string shownToastText() {
    for (auto* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) {
            return static_cast<cocos2d::ui::Text*>(toast->getChildByTag(Toast::kTextTag))->getString();
        }
    }
    return {};
}

} // namespace CoreTestSupport
