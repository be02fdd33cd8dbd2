// The focus manager itself: the one instance, the focus flag of the running
// context and its moves, and the listeners, interceptors and activate keys
// registered for nodes (each dropped when its node goes).
#include "core/UiThread.h"
#include "ui/FocusManagerInternal.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdarg>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"
#include "ui/GamepadKeyList.h"

using cocos2d::Director;
using cocos2d::Event;
using cocos2d::EventListener;
using cocos2d::Node;
using cocos2d::ui::Widget;
using focus_internal::designSize;
using focus_internal::focusOn;
using focus_internal::kScreenHeight;
using focus_internal::kScreenWidth;
using focus_internal::runningScene;
using focus_internal::unfocus;

const char* const FOCUSMANAGER_REPEAT_NAME = "FOCUSMANAGER_REPEAT_NAME";
const char* const ZERVAKEYBOARD_DEFAULTNAME = "ZERVAKEYBOARD_DEFAULTNAME";
const char* const ZERVAJOYSTICK_DEFAULTNAME = "ZERVAJOYSTICK_DEFAULTNAME";
const char* const USER_CONTROLLER_CHANGE_ACTION = "USER_CONTROLLER_CHANGE_ACTION";

int FocusInputState::inputMode = 1;
bool FocusInputState::skipNextMove = false;
bool FocusInputState::focusFromPointer = false;
bool FocusInputState::turboActive = false;
int FocusInputState::turboTicks = 0;
int FocusInputState::turboKeyboardKey = 0;
int FocusInputState::turboControllerKey = 0;

namespace {

FocusManager* instance = nullptr;

Dialog* nearestDialog(Node* node) {
    for (Node* parent = node ? node->getParent() : nullptr; parent; parent = parent->getParent()) {
        if (auto* dialog = dynamic_cast<Dialog*>(parent)) {
            return dialog;
        }
    }
    return nullptr;
}

// Where a widget's focus belongs: its dialog; else the tree it stands in,
// the running scene for a page's widget. A widget of a panel not yet set in
// its dialog (a button marked focused as the dialog builds) is of neither:
// its focus takes nothing from the page.
Node* contextOf(Node* node) {
    if (Dialog* dialog = nearestDialog(node)) return dialog;
    Node* top = node;
    while (top->getParent()) top = top->getParent();
    return top;
}

// The focused widgets under `node` that belong to the context (not to a
// dialog other than `context`), `keep` left out.
void collectFocusedInContext(Node* node, Dialog* context, Widget* keep, std::vector<Widget*>& out) {
    // No page runs yet while the first one builds itself.
    if (!node) return;
    for (Node* child : node->getChildren()) {
        auto* dialog = dynamic_cast<Dialog*>(child);
        if (dialog && dialog != context) continue;
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget != keep && widget->isFocused()) out.push_back(widget);
        collectFocusedInContext(child, context, keep, out);
    }
}

// A dialog shows its focus under the mouse too: Return and A press that
// widget however the dialog was opened, so a question opened by a click says
// which of its buttons they take.
bool showsFocusUnderPointer(Widget* widget) { return nearestDialog(widget) != nullptr; }

bool showsFocus(Widget* widget) { return FocusInputState::inputMode == 1 || showsFocusUnderPointer(widget); }

} // namespace

namespace focus_internal {

void focusOn(Widget* widget) {
    FocusInputState::focusFromPointer = FocusInputState::inputMode == 0;
    // Every focus the keys, the pad or a page give: a reader of the log (and
    // the journeys) follows a keyboard user's way by it.
    LOG(INFO) << "Focus on[" << NodeUtils::className(widget) << "]";
    // Under the pointer the lists stay where the user pointed; the keys,
    // the pad and a page's own moves bring the widget into their view.
    widget->requestFocus(FocusInputState::focusFromPointer);
    widget->setFocused(true);
    if (showsFocus(widget)) {
        widget->setHighlighted(true);
        // A dialog on the stage lit in key mode shows where the keys start:
        // its first arrow moves, whatever the keys did on the page before.
        if (FocusInputState::inputMode == 1 && widget->isRunning() && nearestDialog(widget)) {
            FocusInputState::skipNextMove = false;
        }
    }
}

void unfocus(Widget* widget) {
    widget->setFocused(false);
    // A finger still on the widget: its highlight is the press, and taking
    // it away turns the release into a cancel. A page that moves the focus
    // as an answer arrives (a list's first page) would swallow the tap.
    const cocos2d::EventListenerTouchOneByOne* touch = widget->getTouchListener();
    if (!touch || touch->claimedTouches.empty()) widget->setHighlighted(false);
}

} // namespace focus_internal

// ----- singleton -------------------------------------------------------------

FocusManager* FocusManager::getInstance() {
    if (!instance) {
        instance = new FocusManager();
    }
    return instance;
}

void FocusManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

FocusManager::FocusManager() = default;

FocusManager::~FocusManager() {
    stop();
    // The repeat's timer calls into this object.
    if (FocusInputState::turboActive) {
        focus_internal::endTurbo();
    }
    FocusInputState::turboActive = false;
    FocusInputState::turboTicks = 0;
    FocusInputState::turboKeyboardKey = 0;
    FocusInputState::turboControllerKey = 0;
    for (auto& entry : listeners) {
        for (EventListener* listener : entry.second) {
            listener->release();
        }
    }
}

// ----- focus -----------------------------------------------------------------

Widget* FocusManager::getFocusedWidget() {
    for (Widget* widget : collectFocusableWidgets(runningScene(), true)) {
        if (widget->isFocused()) {
            return widget;
        }
    }
    return nullptr;
}

Widget* FocusManager::findFocusedIn(Node* root) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (dynamic_cast<Dialog*>(child)) continue;
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget && widget->isFocused()) return widget;
        if (Widget* below = findFocusedIn(child)) return below;
    }
    return nullptr;
}

void FocusManager::setFocus(Widget* widget) {
    Widget* previous = getFocusedWidget();
    // A focused widget of another context (the page under a dialog) keeps
    // its flag, so closing the dialog finds it again.
    if (previous && (widget ? contextOf(previous) == contextOf(widget) : !nearestDialog(previous))) {
        unfocus(previous);
    }
    // A widget of the page focused while a dialog stands over it (a list
    // filled behind a waiting dialog) takes the flag from the page's old
    // focus, or closing the dialog would give the focus back to that one.
    if (widget) {
        std::vector<Widget*> stale;
        collectFocusedInContext(contextOf(widget), nearestDialog(widget), widget, stale);
        for (Widget* other : stale) unfocus(other);
    }
    if (!widget) {
        Widget::cleanFocusWidget();
        return;
    }
    focusOn(widget);
}

void FocusManager::clearFocus(Widget* widget) {
    if (widget) {
        unfocus(widget);
    }
}

void FocusManager::setInputMode(int mode) {
    if (mode == FocusInputState::inputMode) {
        return;
    }
    FocusInputState::inputMode = mode;
    ui_thread::dispatch(USER_CONTROLLER_CHANGE_ACTION);
    // Only the highlight follows the mode here: the focus stays where (and
    // how) it was given.
    const bool fromPointer = FocusInputState::focusFromPointer;
    Widget* focused = getFocusedWidget();
    // A dialog drew its focus under the pointer already: the player saw
    // where the keys start, so the first of them moves.
    const bool focusWasShown = focused && showsFocusUnderPointer(focused);
    setFocus(focused);
    FocusInputState::focusFromPointer = fromPointer;
    if (mode == 1) {
        FocusInputState::skipNextMove = !focusWasShown;
        // The focus the keys now show comes into view, wherever the wheel
        // or a drag left its list.
        cocos2d::ui::ScrollView::bringIntoView(focused);
    }
}

void FocusManager::moveFocus(FocusMove move) {
    Widget* current = getFocusedWidget();
    if (move == FocusMove::ACTIVATE) {
        if (current && current->getClickEventListener()) {
            // The player pressed what the keys hold: the next arrow moves.
            FocusInputState::skipNextMove = false;
            // Copied: the click may close the dialog that owns the widget.
            Widget::ccWidgetClickCallback click = current->getClickEventListener();
            click(current);
        }
        return;
    }
    Widget* target = nullptr;
    Dialog* context = current ? nullptr : getContextDialog();
    Widget* keeping = context ? context->getKeepingAnswer() : nullptr;
    if (keeping && keeping->isEnabled() && keeping->isFocusEnabled() && isVisibleInTree(keeping)) {
        // A question opened with nothing lit: whatever the key, the answer
        // that keeps lights first, so no arrow can bring the one that
        // deletes under the next Return.
        target = keeping;
    } else if (!current) {
        WorldFrame screen;
        screen.right = kScreenWidth;
        screen.top = kScreenHeight;
        target = findNearestWidget(move, collectFocusableWidgets(runningScene(), false), nullptr, screen, 0,
                                   designSize().height);
    } else if (move == FocusMove::NEXT) {
        const std::vector<Widget*> list = collectFocusableWidgets(runningScene(), false);
        if (!list.empty()) {
            auto it = std::find(list.begin(), list.end(), current);
            target = (it == list.end() || it + 1 == list.end()) ? list.front() : *(it + 1);
        }
    } else {
        Widget* link = nullptr;
        switch (move) {
        case FocusMove::UP: link = current->getUpFocusWidget(); break;
        case FocusMove::DOWN: link = current->getDownFocusWidget(); break;
        case FocusMove::LEFT: link = current->getLeftFocusWidget(); break;
        default: link = current->getRightFocusWidget(); break;
        }
        if (!link) {
            target = focus_internal::findInDirection(move, current, true);
        } else if (link != Widget::INVALIDP) {
            target = link;
        }
    }
    if (FocusInputState::skipNextMove) {
        FocusInputState::skipNextMove = false;
        // The switch to the keys showed the focused widget's highlight, and
        // that was this key's answer. With no focus among what the keys can
        // reach (a menu opened with none) it showed nothing: the key moves.
        const std::vector<Widget*> reachable = collectFocusableWidgets(runningScene(), false);
        if (current && std::find(reachable.begin(), reachable.end(), current) != reachable.end()) {
            return;
        }
    }
    if (!target) {
        return;
    }
    auto interceptors = focusInterceptors.find(target);
    if (interceptors != focusInterceptors.end()) {
        const std::vector<Interceptor> asked = interceptors->second;
        for (const Interceptor& interceptor : asked) {
            if (interceptor(current, target)) {
                return;
            }
        }
    }
    if (current) {
        unfocus(current);
    }
    focusOn(target);
}

// ----- registrations ---------------------------------------------------------

void FocusManager::installDeleteHook(Node* node) {
    if (!node || hookedNodes.count(node)) {
        return;
    }
    // Chained, so a node that already reports its deletion to somebody else
    // still tells us and no entry outlives it.
    std::function<void(Node*)> previous = node->getOnDeleteCallback();
    node->setOnDeleteCallback([previous](Node* deleted) {
        if (previous) {
            previous(deleted);
        }
        if (instance) {
            instance->forget(deleted);
        }
    });
    hookedNodes.insert(node);
}

void FocusManager::forget(Node* node) {
    // Runs from the node's destructor: its dynamic type is gone, so the maps
    // are searched by address.
    hookedNodes.erase(node);
    auto owned = listeners.find(node);
    if (owned != listeners.end()) {
        std::set<EventListener*> released = std::move(owned->second);
        listeners.erase(owned);
        for (EventListener* listener : released) {
            listener->release();
        }
    }
    for (auto it = focusInterceptors.begin(); it != focusInterceptors.end();) {
        it = static_cast<Node*>(it->first) == node ? focusInterceptors.erase(it) : std::next(it);
    }
    for (auto it = activateKeys.begin(); it != activateKeys.end();) {
        it = static_cast<Node*>(it->first) == node ? activateKeys.erase(it) : std::next(it);
    }
    for (auto it = ownPresses.begin(); it != ownPresses.end();) {
        it = static_cast<Node*>(it->first) == node ? ownPresses.erase(it) : std::next(it);
    }
}

bool FocusManager::hasEntriesFor(Node* node) const {
    if (listeners.count(node)) {
        return true;
    }
    for (const auto& entry : focusInterceptors) {
        if (static_cast<Node*>(entry.first) == node) return true;
    }
    for (const auto& entry : activateKeys) {
        if (static_cast<Node*>(entry.first) == node) return true;
    }
    for (const auto& entry : ownPresses) {
        if (static_cast<Node*>(entry.first) == node) return true;
    }
    return false;
}

void FocusManager::addListener(Node* owner, EventListener* listener) {
    if (!owner || !listener) {
        return;
    }
    if (listeners[owner].insert(listener).second) {
        listener->retain();
    }
    installDeleteHook(owner);
}

void FocusManager::addFocusInterceptor(Widget* target, Interceptor interceptor) {
    if (!target || !interceptor) {
        return;
    }
    focusInterceptors[target].push_back(std::move(interceptor));
    installDeleteHook(target);
}

void FocusManager::setActivateKeys(Widget* widget, int key, ...) {
    va_list args;
    va_start(args, key);
    std::set<int> keys = GamepadKeyList::read(key, args);
    va_end(args);
    if (widget) {
        activateKeys[widget] = keys;
        installDeleteHook(widget);
    }
}

void FocusManager::setActivateKeys(Widget* widget, std::initializer_list<int> keys) {
    if (!widget || keys.size() == 0) {
        return;
    }
    activateKeys[widget] = GamepadKeyList::read(keys);
    installDeleteHook(widget);
}

const std::set<int>* FocusManager::getActivateKeys(Widget* widget) const {
    auto it = activateKeys.find(widget);
    return it == activateKeys.end() ? nullptr : &it->second;
}

void FocusManager::takeOnlyOwnPresses(Widget* widget) {
    if (!widget) return;
    ownPresses[widget];
    installDeleteHook(widget);
}

void FocusManager::setSettling(Widget* widget, bool settling) {
    auto guarded = ownPresses.find(widget);
    if (guarded != ownPresses.end()) guarded->second.settling = settling;
}

bool FocusManager::notePress(int key, Event* event) {
    Dialog* context = getContextDialog();
    if (context && !context->notePress(key, event && event->hasTag(FOCUSMANAGER_REPEAT_NAME))) return false;
    if (ownPresses.empty()) return true;
    auto owner = ownPresses.find(getFocusedWidget());
    if (owner != ownPresses.end() && !owner->second.settling) owner->second.down.insert(key);
    return true;
}

bool FocusManager::contextTakesRelease(int key) {
    Dialog* context = getContextDialog();
    return !context || context->takesRelease(key);
}

bool FocusManager::contextSettling() {
    Dialog* context = getContextDialog();
    return context && context->isSettling();
}

bool FocusManager::releaseIsOwn(int key) {
    if (ownPresses.empty()) return true;
    auto owner = ownPresses.find(getFocusedWidget());
    const bool own = owner == ownPresses.end() || owner->second.down.count(key) > 0;
    for (auto& entry : ownPresses) entry.second.down.erase(key);
    return own;
}
