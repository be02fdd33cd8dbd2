#include "signin/InitialLayer.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "cocostudio/CCActionTimeline.h"
#include "cocostudio/CSLoader.h"
#include "core/CreateNode.h"
#include "core/SignInState.h"
#include "core/UiThread.h"
#include "ui/ZervaScene.h"

namespace {

constexpr const char* kPendingStepKey = "InitialLayer_runPendingStep";

}  // namespace

InitialLayer* InitialLayer::create(WelcomMultiplex* multiplex) {
    return createNode<InitialLayer>(multiplex);
}

bool InitialLayer::init() {
    if (!WelcomLayer::init()) {
        return false;
    }
    splashFinished = false;
    animation = cocos2d::CSLoader::createNode(kLayoutFile);
    timeline = cocos2d::CSLoader::createTimeline(kLayoutFile);
    if (!animation || !timeline) {
        // Without its animation the start must not wait for a last frame
        // that never comes.
        LOG(ERROR) << kLayoutFile << " cannot be read; the start goes on without the opening animation";
        animation = nullptr;
        timeline = nullptr;
        scheduleOnce([this](float) { onAnimationEnded(); }, 0, "InitialLayer_noAnimation");
        return true;
    }
    addChild(animation);
    animation->runAction(timeline);
    timeline->setLastFrameCallFunc([this] { onAnimationEnded(); });
    timeline->gotoFrameAndPlay(0, kLastFrame, false);
    return true;
}

void InitialLayer::onAnimationEnded() {
    if (animationEnded) {
        return;
    }
    animationEnded = true;
    splashFinished = true;
    // The step parked by then, not the one parked now.
    scheduleOnce([this](float) { runPendingStep(pendingStep); }, kPendingStepDelay, kPendingStepKey);
}

void InitialLayer::onEnter() {
    WelcomLayer::onEnter();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    updaterListener = cocos2d::EventListenerCustom::create(
        kUpdateCheckFinished, [this](cocos2d::EventCustom*) { onUpdateCheckFinished(); });
    dispatcher->addEventListenerWithSceneGraphPriority(updaterListener, this);
    const ZervaSceneHooks& hooks = ZervaScene::hooks();
    if (!hooks.startUpdateCheck) {
        // No updater in this build: the check counts as finished on the
        // next frame.
        ui_thread::post([] {
            ui_thread::dispatch(kUpdateCheckFinished);
        });
    } else if (hooks.updateChecked && hooks.updateChecked()) {
        // The check ended before this opening (an earlier one in the same
        // run made it): its word will not come again, so the start goes on
        // on the next frame.
        ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
            if (isRunning()) onUpdateCheckFinished();
        });
    }
}

void InitialLayer::onUpdateCheckFinished() {
    // Later checks (the settings page's) are no start-up any more.
    if (startupRequested) {
        return;
    }
    const ZervaSceneHooks& hooks = ZervaScene::hooks();
    const bool newer = hooks.hasNewerVersion && hooks.hasNewerVersion();
    const bool forced = hooks.updateForced && hooks.updateForced();
    if (newer && forced) {
        // The update owns the screen from here.
        return;
    }
    startupRequested = true;
    requestDeviceInfo();
}

void InitialLayer::onExit() {
    if (updaterListener) {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(updaterListener);
        updaterListener = nullptr;
    }
    splashFinished = true;
    WelcomLayer::onExit();
}
