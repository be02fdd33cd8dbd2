// The action router and the web page scene on the home page of the demo
// player, against the local Zerva service, with every subsystem's pages
// registered as at launch and the browser's starts recorded instead of run.
#pragma once

#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "HomeTestSupport.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "platform/System.h"

namespace navigation_test {

using namespace home_test;

class NavigationTest : public HomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page on top of the director's stack, when it is a T.
    template <class T>
    T* top() const {
        return dynamic_cast<T*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    size_t depth() const { return cocos2d::Director::getInstance()->getSceneStackSize(); }
    // Pops every page above the home page and lets the frames settle.
    void backToHome();
    // GoAnyWhere, then frames until the stack holds `pages` more pages and
    // no waiting dialog is left (false when that did not come).
    bool route(int action, const std::string& json, size_t pages);

    // The argument vectors the program tried to start (the browser).
    std::vector<std::vector<std::string>> started;
};

}  // namespace navigation_test
