/*
 * Routes the ways out of the queue page to two endings. The back key, the gamepad key and a lost
 * queue reach exitFlow through events, while the dismiss event takes the page off the stack at
 * once, with no wait and no toast. exitFlow shows a waiting dialog whose task asks for the
 * spectator stream to end, polls the observe state in Global, then posts the removal back to the
 * UI thread.
 */
#include "start/GameQueueScene.h"

#include <glog/logging.h>

#include <chrono>
#include <new>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "start/GameQueueLayer.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

Tarnix::GlsRunningGames s_latestRunningGames;
Tarnix::GlsRunningGames s_changeServerSnapshot;

namespace {
constexpr int kGamepadY = 1008;
constexpr int kPollMs = 50;
constexpr int kEnterActionReport = 24;
}  // namespace

GameQueueScene* GameQueueScene::create() {
    return createNode<GameQueueScene>();
}

bool GameQueueScene::init() {
    if (!ZervaScene::init()) return false;
    auto* layer = GameQueueLayer::create();
    if (!layer) return false;
    addChild(layer);

    setBackEnabled(true);
    setVirtualSceneFlag(1);
    setBackCallback([] { ui_thread::dispatch(kExitEvent); });

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kGamepadY) ui_thread::dispatch(kExitEvent);
    };
    // Listeners are bound to the page node, so they go with it and the captured `this` is not used
    // after the page is destroyed.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);

    auto* exit = cocos2d::EventListenerCustom::create(kExitEvent, [this](cocos2d::EventCustom*) { exitFlow(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(exit, this);
    auto* dismiss =
        cocos2d::EventListenerCustom::create(kDismissEvent, [this](cocos2d::EventCustom*) { removeFromStack(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(dismiss, this);
    // The lobby no longer holds the queue this page shows (the glue has told
    // the player): the page leaves as by its back key.
    auto* lost = cocos2d::EventListenerCustom::create(GLS::QueueLostEventName,
                                                      [this](cocos2d::EventCustom*) { exitFlow(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lost, this);

    Utils::reportAction(kEnterActionReport, "");
    return true;
}

// Runs each time the page enters the stage, so the ad request can repeat; the action report in
// init is sent once per page.
void GameQueueScene::onEnter() {
    ZervaScene::onEnter();
    Utils::dispatchAdShow("enqueue");
}

cocos2d::Node* GameQueueScene::dialogParentFor(cocos2d::Node* node) {
    if (auto* page = dynamic_cast<GameQueueScene*>(node)) return page;
    if (auto* page = NodeUtils::findParentOfType<GameQueueScene>(node)) return page;
    auto* director = cocos2d::Director::getInstance();
    if (auto* shown = director->getRunningVirtualScene()) return shown;
    return director->getRunningScene();
}

void GameQueueScene::removeFromStack() {
    auto* director = cocos2d::Director::getInstance();
    // A second request finds the page gone from the stack and does nothing.
    if (director->getSceneStack().contains(this)) director->removeScene(this);
}

void GameQueueScene::exitFlow() {
    auto* waiting = DialogWaiting::create(this);
    // Without a dialog there is no task to run, so the page leaves directly.
    if (!waiting) {
        removeFromStack();
        return;
    }
    // The steps posted back hold the page: the waiting dialog's own removal
    // or another exit may take it off the stack first.
    retain();
    waiting->setTask([this] {
        ui_thread::post([] { ui_thread::dispatch(kObserveExitEvent); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kObserveStopWaitMs);
        // Any state but 0 keeps the wait going, so connecting (1), watching (2) and stopping (3)
        // all count. At 50 ms a poll, the 10000 ms limit allows about 200 polls.
        while (Global::getOvserveState() != 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                LOG(WARNING) << "GameQueueScene exit: the spectator stream did not end within "
                             << kObserveStopWaitMs << " ms, leaving anyway";
                break;
            }
            Utils::sleep(kPollMs);
        }
        ui_thread::post([this] {
            removeFromStack();
            // Pairs with the retain above and may destroy the page, so nothing after it touches
            // `this`.
            release();
            if (GLS* lobby = GLS::getInstance()) {
                lobby->requestRunningGame([](Tarnix::GlsRunningGames* games) {
                    // The toast depends on a fresh answer from the lobby: a null reply or an empty
                    // queue list shows nothing.
                    if (games && !games->queue.queues.empty()) {
                        ToastManager::showKey("game_queue_mini_tips");
                    }
                });
            }
        });
    });
    waiting->show();
}
