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

// Pumps frames until `done` holds; the worker threads involved run on the
// real clock.
inline bool pumpUntil(cocos2d::testing::FramePump& pump, const std::function<bool()>& done) {
    return pump.runUntil(done);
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
