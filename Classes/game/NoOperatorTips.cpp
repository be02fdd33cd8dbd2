/*
 * Polls a stopwatch once a second and opens a question when it has run too long. Input listeners
 * restart the stopwatch, while game notifications set or clear paused, which holds the question
 * back. Dismissing the dialog is the single place where an answer is handled: it restarts the
 * watch, allows the next question and sends the empty input. The dialog's callback shares a
 * liveness flag with this node, since either may go first.
 */
#include "game/NoOperatorTips.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"

using namespace cocos2d;

namespace {
constexpr int kDroppedCode = 0;
constexpr int kRunningCode = 3;
constexpr int kGameRunning = 2;

// Goes out as the same command event that listen subscribes to, so sending it also counts as
// activity for a node still listening.
void sendNullOperator() {
    ui_thread::dispatch(GameEvents::kCommandEvent, ZervaEventData::create(GameEvents::kSendNullOperator, 0));
}
} // namespace

NoOperatorTips* NoOperatorTips::create() {
    return createNode<NoOperatorTips>();
}

bool NoOperatorTips::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1920, 1080));
    listen();
    return true;
}

void NoOperatorTips::onEnter() {
    Layout::onEnter();
    // Done on every entry, because a node removed with cleanup loses its scheduled calls.
    // Scheduling the same selector again does not add a second timer.
    schedule(CC_SCHEDULE_SELECTOR(NoOperatorTips::update), 1.0f);
}

void NoOperatorTips::listen() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Only keys and buttons count as playing: a mouse resting on the
    // picture or a touch says nothing about the player.
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { idle.restart(); };
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { idle.restart(); };
    // Bound to this node, so the listeners and the pointer they capture go with it.
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);
    auto* pad = EventListenerController::create();
    pad->onKeyDown = [this](Controller*, int, Event*) { idle.restart(); };
    pad->onKeyUp = [this](Controller*, int, Event*) { idle.restart(); };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);

    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(GameEvents::kCommandEvent,
                                    [this](EventCustom* e) {
                                        const auto* command = static_cast<ZervaEventData*>(e->getUserData());
                                        // An empty input sent from elsewhere restarts the wait
                                        // too; other commands do not.
                                        if (command && command->key == GameEvents::kSendNullOperator) idle.restart();
                                    }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(GameEvents::kNotifyEvent,
                                    [this](EventCustom* e) {
                                        const auto* event = static_cast<GSEventData*>(e->getUserData());
                                        if (!event) return;
                                        // Only these two codes change the flag; other
                                        // notifications leave it as it was.
                                        if (event->code == kDroppedCode) paused = true;
                                        if (event->code == kRunningCode) paused = false;
                                    }),
        this);
}

void NoOperatorTips::update(float) {
    // Holds back the question but not the stopwatch: 400 s without input during a pause lead to a
    // question at the first tick after it, if the game is running.
    if (paused) return;
    if (Global::getGameState() != kGameRunning) return;
    // Exactly 300 s is not enough; with one check a second the question comes up to about a second
    // after the limit.
    if (idle.elapsedSeconds() <= kIdleSeconds) return;
    if (promptShown) return;
    showPrompt();
}

void NoOperatorTips::showPrompt() {
    auto* dialog = DialogMessage::create(Director::getInstance()->getRunningScene());
    if (!dialog) return;
    // Set only once the dialog exists: after a failed create the next tick tries again.
    promptShown = true;
    // Back and outside touches are ruled out as ways to close, leaving the button and the key
    // listeners set below.
    dialog->setDismissOnBack(false);
    dialog->setDismissOnTouchOutside(false);
    dialog->setMessage(Utils::getString("game_long_no_operator_tips"));
    // Every way of closing waits for the end of the frame: the dialog is
    // never freed inside its own handler.
    dialog->addButton(Utils::getString("common_sure"), [dialog](Ref*) { dismissLater(dialog); }, true);

    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [dialog](EventKeyboard::KeyCode, Event*) { dismissLater(dialog); };
    dialog->setKeyboardListener(keyboard);
    auto* pad = EventListenerController::create();
    pad->onKeyDown = [dialog](Controller*, int, Event*) { dismissLater(dialog); };
    dialog->setControllerListener(pad);

    // The dialog belongs to the running scene and may outlive this node when
    // the game scene goes first: it checks a weak guard before touching it.
    dialog->setDismissCallback([this, alive = alive.share(), answered = std::make_shared<bool>(false)](Dialog*) {
        // The flag is held by pointer, so copies of this callback share one value and a second
        // dismissal sends nothing more.
        if (*answered) return true; // one answer per question, however it was closed
        *answered = true;
        if (*alive) {
            // Must come with clearing promptShown: with the old start time the next tick would ask
            // again at once.
            idle.restart();
            promptShown = false;
        }
        // Outside the liveness test on purpose of order: it touches no member, so the answer is
        // sent even when this node is gone.
        sendNullOperator();
        return true;
    });
    dialog->show();
}
