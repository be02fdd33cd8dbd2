/*
 * Opens the settings page for one seat and decides when the back key may leave it. The settings
 * layer and this scene communicate through custom events: a mode event turns back and the chat
 * shortcut on or off, and a source event tells which device ended key checking. The back callback
 * and the source listener share one heap flag, so a back press can be used up without closing the
 * page.
 */
#include "gamepad/ControllerManagementAdvancedSettingsScene.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerEvents.h"
#include "gamepad/ControllerManagementAdvancedSettingsLayer.h"
#include "gamepad/JoystickManager.h"

#include <new>

using namespace ControllerEvents;

namespace {
constexpr int kReportOpened = 102;
} // namespace

// The check runs before a node is built, so a caller gets null and can simply not push a scene.
ControllerManagementAdvancedSettingsScene* ControllerManagementAdvancedSettingsScene::create(int position) {
    JoystickInfo* seat = JoystickManager::getInstance()->getJoystickInfo(position);
    if (!seat || !seat->controller) {
        return nullptr;
    }
    return createNode<ControllerManagementAdvancedSettingsScene>(position);
}

bool ControllerManagementAdvancedSettingsScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    Utils::reportAction(kReportOpened, "");
    setBackEnabled(true);
    layer = ControllerManagementAdvancedSettingsLayer::create(position);
    if (!layer) {
        return false;
    }

    // ESC that ends key checking reaches the scene after the layer has sent
    // mode 1 (back enabled again): the flag makes that one back stay.
    auto swallowBack = std::make_shared<bool>(false);
    // After a keyboard exit the first back only clears the flag and the page stays; the second one
    // pops the scene. The flag is captured as a shared pointer because the listener below must
    // write to the same bool.
    setBackCallback([swallowBack] {
        if (*swallowBack) {
            *swallowBack = false;
            return;
        }
        cocos2d::Director::getInstance()->popScene();
    });
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kBehaviorMode,
                                             [this](cocos2d::EventCustom* event) {
                                                 const int mode = intOf(event);
                                                 // Values outside the known modes are dropped, so
                                                 // they leave back and chat as they were.
                                                 if (mode < kNormal || mode > kCustomConfig) return;
                                                 setBackEnabled(mode == kNormal);
                                                 chatKeyEnabled = mode == kNormal;
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kSourceFrom,
                                             [swallowBack](cocos2d::EventCustom* event) {
                                                 const int source = intOf(event);
                                                 // A gamepad exit clears the flag, so a mark left by
                                                 // an earlier keyboard exit can't eat the next real
                                                 // back press.
                                                 if (source == kGamepadExit) *swallowBack = false;
                                                 if (source == kKeyboardExit) *swallowBack = true;
                                             }),
        this);
    addChild(layer);
    return true;
}
