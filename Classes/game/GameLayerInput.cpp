// The game layer's input forwarding and the interface's commands to the
// running game. UI thread.
#include "game/GameLayer.h"

#include "core/GameStreamUtils.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "game/GameLayerSession.h"
#include "gamepad/JoystickManager.h"
#include "platform/System.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCTouch.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Tarnix::GsConnect;

// Shared by keyboardTip and gamepadTip. The elapsed time must exceed it, so a tip tried at exactly
// 30.0 seconds stays silent.
constexpr double kTipPauseSeconds = 30.0;

// Outside values (NaN, huge cursor positions) must not reach an integer
// conversion, whose result would be undefined.
template <class Int>
Int clampTo(float value) {
    // NaN has to go first: it compares false with both limits below and would reach the cast.
    if (std::isnan(value)) return 0;
    // The limits are compared as double because float cannot hold them all: 2147483647 would round
    // up to 2147483648. With Int as int16_t, 40000 gives 32767 and -40000 gives -32768; with
    // uint8_t, -5 gives 0.
    const double lo = static_cast<double>(std::numeric_limits<Int>::min());
    const double hi = static_cast<double>(std::numeric_limits<Int>::max());
    const double v = static_cast<double>(value);
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

// The fraction is cut toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
int toInt(float value) { return clampTo<int>(value); }

// True only in state 2, running. A spectator's game state gets there when notify handles a granted
// seat, which sets the watching state to 0 and this one to 2; until then the commands guarded by
// it do nothing.
bool playing() { return Global::getGameState() == 2; }

bool isAlt(cocos2d::EventKeyboard::KeyCode code) {
    using K = cocos2d::EventKeyboard::KeyCode;
    return code == K::KEY_LEFT_ALT || code == K::KEY_RIGHT_ALT;
}

bool isEnter(cocos2d::EventKeyboard::KeyCode code) {
    using K = cocos2d::EventKeyboard::KeyCode;
    return code == K::KEY_ENTER || code == K::KEY_RETURN || code == K::KEY_KP_ENTER;
}
// The spectator's counterpart of playing(), read from the separate watching state that
// Session::setPlayState writes when spectating.
bool watching() { return Global::getOvserveState() == 2; }

// The engine's mouse buttons as the server numbers them; 0 for none.
int mouseButtonCode(cocos2d::EventMouse::MouseButton button) {
    switch (button) {
    case cocos2d::EventMouse::MouseButton::BUTTON_LEFT: return Tarnix::Mouse_Left;
    case cocos2d::EventMouse::MouseButton::BUTTON_RIGHT: return Tarnix::Mouse_Right;
    case cocos2d::EventMouse::MouseButton::BUTTON_MIDDLE: return Tarnix::Mouse_Middle;
    // These five cases fall through to the left button's code, so a press of BUTTON_5 reaches the
    // server as Mouse_Left.
    case cocos2d::EventMouse::MouseButton::BUTTON_4:
    case cocos2d::EventMouse::MouseButton::BUTTON_5:
    case cocos2d::EventMouse::MouseButton::BUTTON_6:
    case cocos2d::EventMouse::MouseButton::BUTTON_7:
    case cocos2d::EventMouse::MouseButton::BUTTON_8: return Tarnix::Mouse_Left;
    // The 0 makes onMouseButton drop the event before it sends or shows anything.
    default: return 0;
    }
}

// The controller's seat, 0 when it has none.
int seatOf(cocos2d::Controller* controller) {
    // The position is passed on as stored, without a range check; onPadButton and onPadAxis
    // compare it with the size of pads before they index with it.
    const JoystickInfo* info = JoystickManager::getInstance()->getJoystickInfoByController(controller);
    return info ? info->position : 0;
}

// The picture size of a display-size level; anything but 720p and 576p is 480p.
void resetResolution(Tarnix::GsConnect& connection, int level) {
    if (level == UserProfile::DisplaySize720) {
        connection.ResetVideoResolution(1280, 720);
    } else if (level == UserProfile::DisplaySize576) {
        connection.ResetVideoResolution(1024, 576);
    } else {
        connection.ResetVideoResolution(848, 480);
    }
}

} // namespace

// Called once, from init. The command listener has a fixed priority; the others hang on the
// layer's place in the scene graph, so they pause with it and the dispatcher drops them with the
// node.
void GameLayer::installListeners() {
    auto* dispatcher = getEventDispatcher();
    // The game goes on under a page pushed over its scene, which pauses the
    // scene's own listeners: what the interface asks of the game then (its
    // exit at its end, a reconnection's restart, the voice levels after a
    // join) must still reach it. Held and removed by the destructor.
    commandListener = cocos2d::EventListenerCustom::create(GameEvents::kCommandEvent, [this](cocos2d::EventCustom* e) {
        // The handler runs inside the dispatch, so the sender's command object need only live
        // until the dispatch returns. An event without user data is ignored.
        if (auto* command = static_cast<ZervaEventData*>(e->getUserData())) onCommand(command);
    });
    // A fixed priority must not be 0, which the engine keeps for scene graph listeners.
    dispatcher->addEventListenerWithFixedPriority(commandListener, 1);
    // create() returns an autoreleased object. This reference keeps the pointer valid until the
    // destructor has removed the listener, and the release() there balances it.
    commandListener->retain();
    auto* mouseSwitch = cocos2d::EventListenerCustom::create(
        GameEvents::kMouseListenerEnable, [this](cocos2d::EventCustom* e) { onMouseListenerEnable(e); });
    dispatcher->addEventListenerWithSceneGraphPriority(mouseSwitch, this);

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) { onKeyPressed(code); };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode code, cocos2d::Event*) { onKeyReleased(code); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    // Kept in a member, without a reference of its own, so that onMouseListenerEnable can switch
    // it; the dispatcher holds it while it is registered.
    mouseListener = cocos2d::EventListenerMouse::create();
    mouseListener->onMouseDown = [this](cocos2d::EventMouse* e) { onMouseButton(e, true); };
    mouseListener->onMouseUp = [this](cocos2d::EventMouse* e) { onMouseButton(e, false); };
    mouseListener->onMouseScroll = [this](cocos2d::EventMouse* e) { onMouseScroll(e); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouseListener, this);

    auto* pads = cocos2d::EventListenerController::create();
    pads->onKeyDown = [this](cocos2d::Controller* c, int key, cocos2d::Event*) { onPadButton(c, key, true); };
    pads->onKeyUp = [this](cocos2d::Controller* c, int key, cocos2d::Event*) { onPadButton(c, key, false); };
    pads->onAxisEvent = [this](cocos2d::Controller* c, int key, cocos2d::Event*) { onPadAxis(c, key); };
    dispatcher->addEventListenerWithSceneGraphPriority(pads, this);

    auto* touches = cocos2d::EventListenerTouchAllAtOnce::create();
    // The last argument is the phase that onTouches switches on: 0 began, 1 moved, 2 ended, 3
    // cancelled. The four numbers must stay in step with that switch.
    touches->onTouchesBegan = [this](const std::vector<cocos2d::Touch*>& t, cocos2d::Event*) { onTouches(t, 0); };
    touches->onTouchesMoved = [this](const std::vector<cocos2d::Touch*>& t, cocos2d::Event*) { onTouches(t, 1); };
    touches->onTouchesEnded = [this](const std::vector<cocos2d::Touch*>& t, cocos2d::Event*) { onTouches(t, 2); };
    touches->onTouchesCancelled = [this](const std::vector<cocos2d::Touch*>& t, cocos2d::Event*) { onTouches(t, 3); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

// Asked by the keyboard and mouse handlers before they forward anything. The pad and touch
// handlers do not ask it, so pads keep working in a game that refuses keys.
bool GameLayer::isInputRefused() const {
    const int mode = startInfo->desc.gameMode;
    return mode == 3 || mode == 4 || startInfo->category == 2;
}

// ---- Commands ---------------------------------------------------------------

// Each group answers the commands it knows and says whether the key was one of them.
void GameLayer::onCommand(ZervaEventData* command) {
    // One shared pointer is taken for the whole command, so a reconnect halfway cannot swap or
    // free the connection under a handler. It may be null, hence the checks before each use.
    const auto c = connection();
    // The groups are tried in order and the first that knows the key ends the search, so a key
    // belongs in one group only.
    if (onSeatCommand(*command, c) || onVideoCommand(*command, c) || onInputCommand(*command, c)) return;
    // The last group's answer is not used: a key that no group knows is dropped silently.
    onServiceCommand(*command, c);
}

// True means the key was known, not that something was sent. A known key with no payload, or one
// that comes while the game is not running, still returns true, so the later groups don't look at
// it.
bool GameLayer::onSeatCommand(ZervaEventData& command, const Connection& c) {
    const std::string& key = command.key;
    if (key == GameEvents::kExitGame) {
        // The value selects how exitGame stops: below 1 at once, from 1 up with the waiting Stop.
        exitGame(static_cast<int>(command.value));
    } else if (key == GameEvents::kRestart) {
        restartGame();
    } else if (key == GameEvents::kSwapPos) {
        const int* seat = command.payload<int>();
        if (!seat || !playing()) return true;
        System::sendAnalyticsEvent("GameSwapPOS");
        if (c) c->ChangePos(*seat);
    } else if (key == GameEvents::kKickOne) {
        const int* account = command.payload<int>();
        if (!account || !playing()) return true;
        System::sendAnalyticsEvent("GameKickOne");
        if (c) c->Kick(*account);
    } else if (key == GameEvents::kObserveToPlayer) {
        const int* seat = command.payload<int>();
        // Guarded by watching(), not playing(), since the sender is still a spectator. The states
        // change later, when the server's PositionResult arrives in notify.
        if (seat && watching() && c) c->ChangePos(*seat);
    } else if (key == GameEvents::kInsertCoin) {
        const GameCoinRequest* coin = command.payload<GameCoinRequest>();
        if (!coin || !playing()) return true;
        System::sendAnalyticsEvent("GameInsertCoin");
        // A count below 1 is sent as 0: -2 and 0 both give 0, while 3 stays 3.
        if (c) c->InsertCoin(coin->seat, coin->count < 1 ? 0 : coin->count);
    } else if (key == GameEvents::kSendNullOperator) {
        if (playing() && c) c->SendNullEvent();
    } else {
        return false;
    }
    return true;
}

bool GameLayer::onVideoCommand(ZervaEventData& command, const Connection& c) {
    const std::string& key = command.key;
    if (key == GameEvents::kChangeBitrate) {
        const int* requested = command.payload<int>();
        if (!requested) return true;
        int kbps = *requested;
        // The same test override as in the constructor, so a positive test value wins for the
        // whole game: with 8000 set, a request for 3000 sends and stores 8000.
        const int test = UserProfile::getInstance()->getCustomHackTestBitrate();
        if (test > 0) kbps = test;
        if (c) c->ResetVideoBitrate(kbps);
        // Stored even when there is no connection to tell, so getBitrate() reports the latest
        // wish.
        bitrate = kbps;
    } else if (key == GameEvents::kChangeSize) {
        int level = 0;
        // The level may come as the enum or as a plain int; a payload of another type is consumed
        // without a change of size.
        if (command.holds<UserProfile::DisplaySize>()) {
            level = *command.payload<UserProfile::DisplaySize>();
        } else if (const int* number = command.payload<int>()) {
            level = *number;
        } else {
            return true;
        }
        if (c) resetResolution(*c, level);
    } else if (key == GameEvents::kSaveShortVideo) {
        const int* seconds = command.payload<int>();
        if (!seconds || !(playing() || watching())) return true;
        System::sendAnalyticsEvent("GameSaveShortVideo");
        const int preferred = UserProfile::getInstance()->getCustomSaveVideoTime();
        // A positive preference replaces the command's own length in steps of 30: a preference of
        // 2 saves 60, and 0 leaves the payload's number in force.
        if (c) c->SaveVideo(preferred > 0 ? 30 * preferred : *seconds);
    } else if (key == GameEvents::kModifyFps) {
        const int* fps = command.payload<int>();
        if (!fps || !playing()) return true;
        System::sendAnalyticsEvent("GameModifyFPS");
        if (c) c->ResetVideoFPS(*fps);
    } else if (key == GameEvents::kGameAudio) {
        const bool* on = command.payload<bool>();
        if (!on) return true;
        LOG(INFO) << "GameLayer Game Audio => " << *on;
        // This acts on the local player, not on the server, so it needs no connection. The player
        // can be missing, because init only logs an audio error and goes on.
        if (auto& player = session->audio.second) {
            if (*on) {
                player->ResumeAudio();
            } else {
                player->PauseAudio();
            }
        }
    } else if (key == GameEvents::kVolumeChange) {
        const GameVolumeLevels* levels = command.payload<GameVolumeLevels>();
        if (levels && c) c->VolumeChange(levels->microphone, levels->speaker);
    } else {
        return false;
    }
    return true;
}

bool GameLayer::onInputCommand(ZervaEventData& command, const Connection& c) {
    const std::string& key = command.key;
    if (key == GameEvents::kChar) {
        const std::string* text = command.payload<std::string>();
        if (text && playing() && c) c->SendStringInput(*text);
    } else if (key == GameEvents::kMouseRelative) {
        const GameMouseVector* move = command.payload<GameMouseVector>();
        if (!move || !playing()) return true;
        // Remembered as well as sent, because later clicks carry it. A relative move leaves
        // lastCursor alone: only absolute moves set the place a click is sent with.
        cursorExtra = toInt(move->z);
        if (c) c->SendMousePos(toInt(move->x), toInt(move->y), cursorExtra);
    } else if (key == GameEvents::kMouseAbsolute) {
        const GameMouseVector* at = command.payload<GameMouseVector>();
        if (!at || !playing()) return true;
        // The position is stored as unclamped floats; onMouseButton converts it with toInt each
        // time it sends a click.
        lastCursor[0] = at->x;
        lastCursor[1] = at->y;
        lastCursor[2] = at->z;
        cursorExtra = toInt(at->z);
        if (c) c->SendCursorPos(toInt(at->x), toInt(at->y), toInt(at->z));
    } else if (key == GameEvents::kClearKeyCode) {
        // A key held while the menu opened would otherwise stay down in the game.
        releaseHeldKeys();
        // False resets all four slots, whether or not a pad is seated there.
        releasePads(false);
    } else if (key == GameEvents::kSendKeyCode) {
        const std::vector<int>* keys = command.payload<std::vector<int>>();
        if (!keys || !c) return true;
        // Two passes, so that every key is down before the first goes up and the list works as a
        // chord: Ctrl and C are sent as Ctrl down, C down, Ctrl up, C up. These keys do not enter
        // pressedKeys.
        for (int code : *keys) c->SendKeyEvent(GameStreamUtils::keyCodeToVirtualKey(code), Tarnix::Action_Press);
        for (int code : *keys) c->SendKeyEvent(GameStreamUtils::keyCodeToVirtualKey(code), Tarnix::Action_Release);
    } else {
        return false;
    }
    return true;
}

// None of these commands asks for a running game; a connection is enough.
bool GameLayer::onServiceCommand(ZervaEventData& command, const Connection& c) {
    const std::string& key = command.key;
    if (key == GameEvents::kQueryBusiness) {
        if (c) c->QueryGameBusiness();
    } else if (key == GameEvents::kUseBusiness) {
        const GameBusinessUse* use = command.payload<GameBusinessUse>();
        if (!use) return true;
        System::sendAnalyticsEvent("GameUseGameBusiness");
        if (c) c->UseGameBusiness(use->itemId, use->seat);
    } else if (key == GameEvents::kPlayerStatusInfo) {
        const GamePlayerStatusQuery* query = command.payload<GamePlayerStatusQuery>();
        if (query && c) c->QueryPlayerStatusList(query->allPlayers, query->accountIds);
    } else {
        return false;
    }
    return true;
}

// Returns at once and leaves the stopping to the worker. The connection thread then ends its cycle
// and its loop; the layer itself is not removed here.
void GameLayer::exitGame(int value) {
    // Checked and changed in one step: the connection may end (and set 0)
    // at this very moment, and a 3 after it would stay for good.
    session->endPlayState();
    // Set before the Stop is posted: a start that fails on its own meanwhile finds it in
    // endFailedStart and announces no failure to a user who is already leaving.
    session->exitRequested = true;
    // The Stop may wait for the server's goodbye: never on the UI thread.
    WorkThread::getInstance()->post([s = session, immediate = value < 1] {
        if (auto c = s->current()) c->Stop(immediate);
        // Pushed after the Stop, and even without a connection: runStartedGame and endFailedStart
        // both wait on the queue, and this token makes them tell the connection thread to end.
        s->queue.push(GameCommandQueue::kStopToken);
    });
}

// Ends the present cycle with a restart token instead of a stop token, so that connectionThread
// goes round again and connects anew.
void GameLayer::restartGame() {
    System::sendAnalyticsEvent("GameReconnect");
    // runStartedGame makes the video pair only on the first decode type after this flag is false.
    // Left true, the new cycle would get no picture.
    session->videoCreated = false;
    session->endPlayState();
    // Must come before the restart token: the next cycle starts from the published copy and would
    // otherwise use old settings.
    publishStartInfo();
    // The new cycle begins with no button held, so a button pressed before the reconnect is not
    // sent along with the next pad event.
    pads = {};
    // The connection of this moment is the one to restart; once another
    // cycle has begun, the reconnect has been made.
    const auto restarted = connection();
    if (!restarted) return;
    WorkThread::getInstance()->post([s = session, restarted] {
        // Checked on the worker, when the task runs and not when it is posted. Two quick
        // reconnects can post two tasks for one connection; if the first has already led to a new
        // cycle, the second must not stop it.
        if (restarted != s->current()) return;
        // Stops at once when the watching state is 3, stopping; otherwise the call may wait, which
        // is why it is made here and not on the UI thread.
        restarted->Stop(Global::getOvserveState() == 3);
        s->pushFor(restarted, GameCommandQueue::kRestartToken);
    });
}

void GameLayer::onMouseListenerEnable(cocos2d::EventCustom* event) {
    const auto* enable = static_cast<const bool*>(event->getUserData());
    // Without a payload the switch stays as it is; it is never taken as false.
    if (!enable || !mouseListener) return;
    mouseListener->setEnabled(*enable);
    if (*enable) return;
    // Only switching off gets here. The releases for what is down now may never be forwarded, so
    // they are sent at once; the pads are limited to the seated ones.
    releaseHeldKeys();
    releasePads(true);
}

// Sends a release for every key whose press was recorded. With no connection the sets are still
// emptied, so nothing carries over into a later cycle.
void GameLayer::releaseHeldKeys() {
    const auto c = connection();
    for (cocos2d::EventKeyboard::KeyCode code : pressedKeys) {
        // No check for a zero key code is needed, as onKeyPressed records only keys that have one.
        if (c) c->SendKeyEvent(GameStreamUtils::keyCodeToVirtualKey(static_cast<int>(code)), Tarnix::Action_Release);
    }
    pressedKeys.clear();
    // Alt is forgotten too: an Enter after this is an ordinary Enter until Alt is pressed again.
    heldAlts.clear();
}

void GameLayer::releasePads(bool onlySeated) {
    const auto c = connection();
    for (int slot = 0; slot < static_cast<int>(pads.size()); ++slot) {
        if (onlySeated) {
            const JoystickInfo* info = JoystickManager::getInstance()->getJoystickInfo(slot);
            if (!info || !info->isValid()) continue;
        }
        // A zeroed state means no buttons, centred sticks and released triggers. The slot is reset
        // even when there is no connection to send it to.
        pads[static_cast<std::size_t>(slot)] = {};
        if (c) c->SendGamePadEvent(slot, pads[static_cast<std::size_t>(slot)]);
    }
}

// ---- Keyboard and mouse -------------------------------------------------------

void GameLayer::keyboardTip() {
    // Speaks only for input device 0, as gamepadTip does for 1. A controller value of 1 brings the
    // toast at every call; 3, 5 or 7 bring the other one at most once per pause; even values bring
    // none.
    if (inputDevice != 0) return;
    const int controls = startInfo->controller;
    if (controls == 1) {
        ToastManager::showKey("game_select_operator_only_dpad");
    } else if (controls % 2 == 1 && controls >= 3) {
        // The constructor starts the timer, so without firstTip the first hint would be held back
        // for 30 seconds. Both fields are shared with gamepadTip.
        if (!firstTip && tipTimer.getElapsedSeconds() <= kTipPauseSeconds) return;
        ToastManager::showKey("game_select_operator_can_keyboard");
        firstTip = false;
        tipTimer.restart();
    }
}

// Ctrl and Alt open the game menu, the menu key too, and Alt+Enter switches
// the window: the client's own keys, which say nothing about the game's.
bool GameLayer::isClientKey(cocos2d::EventKeyboard::KeyCode code) const {
    using K = cocos2d::EventKeyboard::KeyCode;
    if (code == K::KEY_LEFT_CTRL || code == K::KEY_RIGHT_CTRL || code == K::KEY_MENU || isAlt(code)) return true;
    // Enter depends on heldAlts, not pressedKeys, because the latter stays empty in a game that
    // refuses keys.
    return isEnter(code) && !heldAlts.empty();
}

// A game played with the pad only says so, once at a time: its words stay up
// for the one toast however many keys or clicks the hand tries meanwhile,
// instead of a queue of the same words long after the hand has stopped.
void GameLayer::refusalTip() {
    if (refusalToast) {
        const auto& waiting = ToastManager::getInstance()->getQueue();
        // The toast counts as pending while it is on stage or still queued. The RefPtr keeps the
        // object alive after it has left both, so asking for its parent is valid.
        const bool pending = refusalToast->getParent() ||
                             std::find(waiting.begin(), waiting.end(), refusalToast.get()) != waiting.end();
        if (pending) return;
    }
    // A new toast is made for each showing; assigning it drops the reference to the finished one.
    refusalToast = cocos2d::RefPtr<Toast>(Toast::create());
    if (!refusalToast) return;
    refusalToast->setText(Utils::getString("game_select_operator_mode_use_dpad"))->show();
}

void GameLayer::onKeyPressed(cocos2d::EventKeyboard::KeyCode code) {
    // Read before the key joins the held ones: Alt+Enter is Enter with Alt held.
    const bool clientKey = isClientKey(code);
    // Recorded before the state checks, so Alt+Enter is recognized with no game running. Left and
    // right Alt are separate entries: releasing one while the other is down keeps Alt held.
    if (isAlt(code)) heldAlts.insert(code);
    if (!playing()) return;
    if (isInputRefused()) {
        // The client's own keys bring no refusal, since they do work in such a game.
        if (!clientKey) refusalTip();
        return;
    }
    const int vk = GameStreamUtils::keyCodeToVirtualKey(static_cast<int>(code));
    if (vk != 0) {
        // Client keys such as Ctrl are recorded and sent to the game as well; clientKey only
        // suppresses the tips.
        pressedKeys.insert(code);
        if (const auto c = connection()) c->SendKeyEvent(vk, Tarnix::Action_Press);
    }
    if (!clientKey) keyboardTip();
}

void GameLayer::onKeyReleased(cocos2d::EventKeyboard::KeyCode code) {
    heldAlts.erase(code);
    // The Alt entry is already gone by now, whatever the state. A release that is not forwarded
    // leaves the key in pressedKeys, so releaseHeldKeys can still send it.
    if (!playing() || isInputRefused()) return;
    const int vk = GameStreamUtils::keyCodeToVirtualKey(static_cast<int>(code));
    if (vk == 0) return;
    pressedKeys.erase(code);
    if (const auto c = connection()) c->SendKeyEvent(vk, Tarnix::Action_Release);
}

void GameLayer::onMouseButton(cocos2d::EventMouse* event, bool down) {
    const int button = mouseButtonCode(event->getMouseButton());
    if (button == 0) return;
    if (isInputRefused()) {
        refusalTip();
        return;
    }
    if (const auto c = connection()) {
        // The engine's own mouse position is not used: the click goes to the last absolute
        // position the interface sent, with the extra value of the latest move.
        c->SendMouseClick(toInt(lastCursor[0]), toInt(lastCursor[1]), button,
                          down ? Tarnix::Action_Press : Tarnix::Action_Release, cursorExtra);
    }
    keyboardTip();
}

void GameLayer::onMouseScroll(cocos2d::EventMouse* event) {
    if (isInputRefused()) return;
    // The sign is turned round for the server: a scroll of 3 is sent as -3. A refused scroll is
    // dropped without a toast.
    if (const auto c = connection()) c->SendMouseWheel(toInt(-event->getScrollY()));
}

// ---- Gamepads -------------------------------------------------------------

void GameLayer::gamepadTip() {
    if (inputDevice != 1) return;
    const int controls = startInfo->controller;
    if (controls == 2) {
        ToastManager::showKey("game_select_operator_only_keyboard");
    } else if ((controls & 2) != 0) {
        if (!firstTip && tipTimer.getElapsedSeconds() <= kTipPauseSeconds) return;
        ToastManager::showKey("game_select_operator_can_dpad");
        firstTip = false;
        tipTimer.restart();
    }
}

void GameLayer::onPadButton(cocos2d::Controller* controller, int key, bool down) {
    if (!playing()) return;
    const int slot = seatOf(controller);
    const auto mask = static_cast<std::uint32_t>(GameStreamUtils::gamepadKeyToButtonMask(key));
    // A mask of 0 means the key has no pad button. Nothing is sent for it, though the tip below
    // can still appear.
    if (mask != 0 && slot >= 0 && slot < static_cast<int>(pads.size())) {
        auto& pad = pads[static_cast<std::size_t>(slot)];
        // Only this key's bits change: with 0x3 held, releasing 0x1 leaves 0x2. The event carries
        // the slot's whole state, so the sticks and triggers keep their last values.
        pad.wButtons = down ? (pad.wButtons | mask) : (pad.wButtons & ~mask);
        if (const auto c = connection()) c->SendGamePadEvent(slot, pad);
    }
    if (down) gamepadTip();
}

void GameLayer::onPadAxis(cocos2d::Controller* controller, int key) {
    if (!playing() || !controller) return;
    const int slot = seatOf(controller);
    if (slot < 0 || slot >= static_cast<int>(pads.size())) return;
    auto& pad = pads[static_cast<std::size_t>(slot)];
    // The value is clamped to the field's range, not scaled: a trigger value of 300 becomes 255
    // and a negative one 0.
    const float value = controller->getKeyStatus(key).value;
    switch (key) {
    case cocos2d::Controller::JOYSTICK_LEFT_X: pad.sThumbLX = clampTo<std::int16_t>(value); break;
    case cocos2d::Controller::JOYSTICK_LEFT_Y: pad.sThumbLY = clampTo<std::int16_t>(value); break;
    case cocos2d::Controller::JOYSTICK_RIGHT_X: pad.sThumbRX = clampTo<std::int16_t>(value); break;
    case cocos2d::Controller::JOYSTICK_RIGHT_Y: pad.sThumbRY = clampTo<std::int16_t>(value); break;
    case cocos2d::Controller::AXIS_LEFT_TRIGGER: pad.bLeftTrigger = clampTo<std::uint8_t>(value); break;
    case cocos2d::Controller::AXIS_RIGHT_TRIGGER: pad.bRightTrigger = clampTo<std::uint8_t>(value); break;
    // Other axes leave the pad unchanged, so no event is sent for them.
    default: return;
    }
    if (const auto c = connection()) c->SendGamePadEvent(slot, pad);
}

// ---- Touch ------------------------------------------------------------------

void GameLayer::onTouches(const std::vector<cocos2d::Touch*>& touches, int phase) {
    // The empty check also protects front() below.
    if (!playing() || touches.empty()) return;
    const auto c = connection();
    if (!c) return;
    std::vector<Tarnix::TouchPointProp> points;
    points.reserve(touches.size());
    for (const cocos2d::Touch* touch : touches) {
        const cocos2d::Vec2 at = touch->getLocation(); // design coordinates
        Tarnix::TouchPointProp point;
        point.id = touch->getID();
        point.force = 1.0f; // the engine reports no pressure: a touch presses fully
        point.x = toInt(at.x);
        point.y = toInt(at.y);
        // Position as a share of the 1920 by 1080 design size, next to the whole-number one: (960,
        // 270) gives 0.5 and 0.25. It is not clamped, so a touch outside that area goes below 0 or
        // above 1.
        point.nx = at.x / 1920.0f;
        point.ny = at.y / 1080.0f;
        points.push_back(point);
    }
    // The event's own number is its first touch's id.
    const int eventId = touches.front()->getID();
    switch (phase) {
    // Press and release carry the event id along with the points. Two fingers with ids 3 and 4
    // landing together make one call with event id 3 and both points.
    case 0: c->SendTouchPoint(eventId, Tarnix::Action_Press, points); break;
    case 1: c->SendTouchMove(points); break;
    case 2: c->SendTouchPoint(eventId, Tarnix::Action_Release, points); break;
    default: c->SendTouchCancel(points); break;
    }
}
