#include "ui/FocusManager.h"

#include <cmath>
#include <cstdarg>
#include <sstream>

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "base/CCUserDefault.h"
#include "core/Global.h"
#include "platform/CCGLView.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"
#include "ui/GamepadKeyList.h"

using cocos2d::Director;
using cocos2d::Event;
using cocos2d::EventListener;
using cocos2d::Node;
using cocos2d::ui::Widget;

const char* const FOCUSMANAGER_REPEAT_NAME = "FOCUSMANAGER_REPEAT_NAME";
const char* const ZERVAKEYBOARD_DEFAULTNAME = "ZERVAKEYBOARD_DEFAULTNAME";
const char* const ZERVAJOYSTICK_DEFAULTNAME = "ZERVAJOYSTICK_DEFAULTNAME";
const char* const USER_CONTROLLER_CHANGE_ACTION = "USER_CONTROLLER_CHANGE_ACTION";

int FocusInputState::inputMode = 1;
bool FocusInputState::skipNextMove = false;
bool FocusInputState::turboActive = false;
int FocusInputState::turboTicks = 0;
int FocusInputState::turboKeyboardKey = 0;
int FocusInputState::turboControllerKey = 0;

namespace {

FocusManager* instance = nullptr;

const char* const kTurboKey = "FOCUSMANAGER-SCENEINFO-KEYTURBO";
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr int kGameRunning = 2;

// The engine's constructor is protected; the key repeat needs a gamepad of
// its own for each synthetic press and release.
class TempController : public cocos2d::Controller {
public:
    TempController() = default;
};

cocos2d::Size designSize() {
    if (cocos2d::GLView* view = Director::getInstance()->getOpenGLView()) {
        const cocos2d::Size& size = view->getDesignResolutionSize();
        if (size.width > 0 && size.height > 0) {
            return size;
        }
    }
    return cocos2d::Size(kScreenWidth, kScreenHeight);
}

Dialog* nearestDialog(Node* node) {
    for (Node* parent = node ? node->getParent() : nullptr; parent; parent = parent->getParent()) {
        if (auto* dialog = dynamic_cast<Dialog*>(parent)) {
            return dialog;
        }
    }
    return nullptr;
}

bool isFocusable(Node* node, Widget** out) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget || !widget->isEnabled() || !widget->isFocusEnabled()) {
        return false;
    }
    *out = widget;
    return true;
}

void collectInto(Node* node, bool includeOffScreen, std::vector<Widget*>& out, Node*& dialog) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<Dialog*>(child)) {
            // A hidden dialog is no focus context, and its widgets are no
            // one's: the page below keeps the keys.
            if (!FocusManager::isVisibleInTree(child)) {
                continue;
            }
            dialog = child;
        }
        Widget* widget = nullptr;
        if (isFocusable(child, &widget) &&
            (includeOffScreen || (FocusManager::isVisibleInTree(widget) && FocusManager::isOnScreen(widget)))) {
            out.push_back(widget);
        }
        collectInto(child, includeOffScreen, out, dialog);
    }
}

Node* runningScene() { return Director::getInstance()->getRunningScene(); }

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

void focusOn(Widget* widget) {
    widget->requestFocus();
    widget->setFocused(true);
    if (FocusInputState::inputMode == 1) {
        widget->setHighlighted(true);
    }
}

void unfocus(Widget* widget) {
    widget->setFocused(false);
    widget->setHighlighted(false);
}

bool isKeyboardTurboKey(int key) { return (key >= 26 && key <= 29) || key == 8; }
bool isControllerTurboKey(int key) { return key >= 1010 && key <= 1013; }
bool isGamepadKey(int key) { return GamepadKeyList::isGamepadKey(key); }

bool keyboardMove(int key, FocusMove* move) {
    switch (key) {
    case 28: *move = FocusMove::UP; return true;
    case 29: *move = FocusMove::DOWN; return true;
    case 26: *move = FocusMove::LEFT; return true;
    case 27: *move = FocusMove::RIGHT; return true;
    case 8: *move = FocusMove::NEXT; return true;
    case 164:
    case 10:
    case 35:
    case 163: *move = FocusMove::ACTIVATE; return true;
    default: return false;
    }
}

std::function<void()>& menuOpener() {
    static std::function<void()> opener;
    return opener;
}

bool isGameRunning() { return Global::getGameState() == kGameRunning; }

} // namespace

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
        if (Node* scene = runningScene()) {
            scene->unschedule(kTurboKey);
        }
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

// ----- geometry --------------------------------------------------------------

// The one world frame of the shared node functions, so focus distances and
// every other frame agree.
WorldFrame FocusManager::getWorldFrame(Node* node) { return NodeUtils::getWorldFrame(node); }

bool FocusManager::intersectFrames(const WorldFrame& a, const WorldFrame& b, WorldFrame* out) {
    WorldFrame result;
    result.left = std::max(a.left, b.left);
    result.bottom = std::max(a.bottom, b.bottom);
    result.right = std::min(a.right, b.right);
    result.top = std::min(a.top, b.top);
    result.centerX = (result.left + result.right) / 2;
    result.centerY = (result.bottom + result.top) / 2;
    if (out) {
        *out = result;
    }
    return result.left < result.right && result.bottom < result.top;
}

bool FocusManager::isVisibleInTree(Node* node) {
    for (Node* current = node; current; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
    }
    return node != nullptr;
}

bool FocusManager::isOnScreen(Widget* widget) {
    if (!widget) {
        return false;
    }
    for (Node* parent = widget->getParent(); parent; parent = parent->getParent()) {
        auto* list = dynamic_cast<cocos2d::ui::ListView*>(parent);
        if (list && !dynamic_cast<cocos2d::ui::PageView*>(parent) && list->isClippingEnabled()) {
            return true;
        }
    }
    const WorldFrame frame = getWorldFrame(widget);
    const cocos2d::Size size = designSize();
    WorldFrame screen;
    screen.right = size.width;
    screen.top = size.height;
    if (!intersectFrames(frame, screen, nullptr)) {
        return false;
    }
    for (Node* parent = widget->getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<cocos2d::ui::Layout*>(parent);
        if (layout && layout->isClippingEnabled() && !intersectFrames(frame, getWorldFrame(layout), nullptr)) {
            return false;
        }
    }
    return true;
}

std::vector<Widget*> FocusManager::collectFocusableWidgets(Node* root, bool includeOffScreen) {
    std::vector<Widget*> found;
    if (!root) {
        return found;
    }
    Node* dialog = nullptr;
    collectInto(root, includeOffScreen, found, dialog);
    if (dialog) {
        return collectFocusableWidgets(dialog, includeOffScreen);
    }
    return found;
}

Widget* FocusManager::findNearestWidget(FocusMove move, const std::vector<Widget*>& candidates, Widget* exclude,
                                        const WorldFrame& area, float originX, float originY) {
    const float width = area.right - area.left;
    const float height = area.top - area.bottom;
    const bool wide = width >= kScreenWidth || height >= kScreenHeight;
    const bool vertical = move == FocusMove::UP || move == FocusMove::DOWN;
    const bool horizontal = move == FocusMove::LEFT || move == FocusMove::RIGHT;
    Widget* best = nullptr;
    double bestDistance = 0;
    for (Widget* candidate : candidates) {
        if (candidate == exclude) {
            continue;
        }
        const WorldFrame frame = getWorldFrame(candidate);
        WorldFrame inside;
        if (!intersectFrames(frame, area, &inside)) {
            continue;
        }
        bool accepted = frame.left == inside.left && frame.bottom == inside.bottom && frame.right == inside.right &&
                        frame.top == inside.top;
        if (!accepted) {
            const float insideWidth = inside.right - inside.left;
            const float insideHeight = inside.top - inside.bottom;
            if ((vertical && !wide) || (horizontal && wide)) {
                accepted = insideWidth / width > 0.5f || insideWidth / (frame.right - frame.left) > 0.5f;
            } else if ((horizontal && !wide) || (vertical && wide)) {
                accepted = insideHeight / height > 0.5f || insideHeight / (frame.top - frame.bottom) > 0.5f;
            }
        }
        if (!accepted) {
            continue;
        }
        const float dx = std::fabs(frame.centerX - originX);
        const float dy = std::fabs(frame.centerY - originY);
        const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

Widget* findInDirection(FocusMove move, Widget* from, bool widen) {
    if (!from) {
        return nullptr;
    }
    const WorldFrame start = FocusManager::getWorldFrame(from);
    WorldFrame first = start;
    WorldFrame widened = start;
    switch (move) {
    case FocusMove::UP:
        first.left = start.left, first.bottom = start.top, first.right = start.right, first.top = kScreenHeight;
        widened.left = 0, widened.bottom = start.top, widened.right = kScreenWidth, widened.top = kScreenHeight;
        break;
    case FocusMove::DOWN:
        first.left = start.left, first.bottom = 0, first.right = start.right, first.top = start.bottom;
        widened.left = 0, widened.bottom = 0, widened.right = kScreenWidth, widened.top = start.bottom;
        break;
    case FocusMove::LEFT:
        first.left = 0, first.bottom = start.bottom, first.right = start.left, first.top = start.top;
        widened.left = 0, widened.bottom = 0, widened.right = start.left, widened.top = kScreenHeight;
        break;
    default:
        first.left = start.right, first.bottom = start.bottom, first.right = kScreenWidth, first.top = start.top;
        widened.left = start.right, widened.bottom = 0, widened.right = kScreenWidth, widened.top = kScreenHeight;
        break;
    }
    const std::vector<Widget*> candidates = FocusManager::collectFocusableWidgets(runningScene(), false);
    Widget* found = FocusManager::findNearestWidget(move, candidates, from, first, start.centerX, start.centerY);
    if (!found && widen) {
        found = FocusManager::findNearestWidget(move, candidates, from, widened, start.centerX, start.centerY);
    }
    return found;
}

} // namespace

Widget* FocusManager::findUpWidget(Widget* from, bool widen) { return findInDirection(FocusMove::UP, from, widen); }
Widget* FocusManager::findDownWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::DOWN, from, widen);
}
Widget* FocusManager::findLeftWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::LEFT, from, widen);
}
Widget* FocusManager::findRightWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::RIGHT, from, widen);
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

void FocusManager::setFocus(Widget* widget) {
    Widget* previous = getFocusedWidget();
    // A focused widget of another context (the page under a dialog) keeps
    // its flag, so closing the dialog finds it again.
    if (previous && nearestDialog(previous) == nearestDialog(widget)) {
        unfocus(previous);
    }
    // A widget of the page focused while a dialog stands over it (a list
    // filled behind a waiting dialog) takes the flag from the page's old
    // focus, or closing the dialog would give the focus back to that one.
    if (widget) {
        std::vector<Widget*> stale;
        Dialog* context = nearestDialog(widget);
        collectFocusedInContext(context ? static_cast<Node*>(context) : runningScene(), context, widget, stale);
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
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(USER_CONTROLLER_CHANGE_ACTION);
    setFocus(getFocusedWidget());
    if (mode == 1) {
        FocusInputState::skipNextMove = true;
    }
}

void FocusManager::moveFocus(FocusMove move) {
    Widget* current = getFocusedWidget();
    if (move == FocusMove::ACTIVATE) {
        if (current && current->getClickEventListener()) {
            // Copied: the click may close the dialog that owns the widget.
            Widget::ccWidgetClickCallback click = current->getClickEventListener();
            click(current);
        }
        return;
    }
    Widget* target = nullptr;
    if (!current) {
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
            target = findInDirection(move, current, true);
        } else if (link != Widget::INVALIDP) {
            target = link;
        }
    }
    if (FocusInputState::skipNextMove) {
        FocusInputState::skipNextMove = false;
        return;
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

// ----- input -----------------------------------------------------------------

void FocusManager::start() {
    if (isStarted()) {
        return;
    }
    HiddenMenuGate::loadSequences();
    auto* dispatcher = Director::getInstance()->getEventDispatcher();

    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        onKeyPressed(static_cast<int>(key), event);
    };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        onKeyReleased(static_cast<int>(key), event);
    };

    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](cocos2d::Touch* t, Event* event) { return onTouchBegan(t, event); };
    touch->onTouchMoved = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchMoved) l->onTouchMoved(t, event);
        });
    };
    touch->onTouchEnded = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchEnded) l->onTouchEnded(t, event);
        });
    };
    touch->onTouchCancelled = [this](cocos2d::Touch* t, Event* event) {
        forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
            if (l->onTouchCancelled) l->onTouchCancelled(t, event);
        });
    };

    using ControllerListener = cocos2d::EventListenerController;
    auto* controller = ControllerListener::create();
    controller->onConnected = [this](cocos2d::Controller* c, Event* event) {
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onConnected) l->onConnected(c, event);
        });
    };
    controller->onDisconnected = [this](cocos2d::Controller* c, Event* event) {
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onDisconnected) l->onDisconnected(c, event);
        });
    };
    controller->onKeyDown = [this](cocos2d::Controller* c, int key, Event* event) {
        onControllerKeyDown(c, key, event);
    };
    controller->onKeyUp = [this](cocos2d::Controller* c, int key, Event* event) { onControllerKeyUp(c, key, event); };
    controller->onKeyRepeat = [this](cocos2d::Controller* c, int key, Event* event) {
        if (c && c->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) {
            return;
        }
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onKeyRepeat) l->onKeyRepeat(c, key, event);
        });
    };
    controller->onAxisEvent = [this](cocos2d::Controller* c, int key, Event* event) {
        if (c && c->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) {
            return;
        }
        setInputMode(1);
        forward<ControllerListener>(event, [&](ControllerListener* l) {
            if (l->onAxisEvent) l->onAxisEvent(c, key, event);
        });
    };

    dispatcher->addEventListenerWithFixedPriority(keyboard, -1);
    dispatcher->addEventListenerWithFixedPriority(touch, -1);
    dispatcher->addEventListenerWithFixedPriority(controller, -1);
    keyboardListener = keyboard;
    touchListener = touch;
    controllerListener = controller;
}

void FocusManager::stop() {
    if (!isStarted()) {
        return;
    }
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(keyboardListener);
    dispatcher->removeEventListener(touchListener);
    dispatcher->removeEventListener(controllerListener);
    keyboardListener = touchListener = controllerListener = nullptr;
}

template <typename Listener, typename Call>
void FocusManager::forward(Event* event, Call call) {
    Widget* owner = getFocusedWidget();
    if (!owner) {
        return;
    }
    auto found = listeners.find(owner);
    if (found == listeners.end()) {
        return;
    }
    // A copy, each retained: a callback may register or drop listeners, or
    // delete the owner.
    std::vector<EventListener*> targets(found->second.begin(), found->second.end());
    for (EventListener* listener : targets) {
        listener->retain();
    }
    for (EventListener* listener : targets) {
        if (event->isStopped()) {
            break;
        }
        if (auto* typed = dynamic_cast<Listener*>(listener)) {
            call(typed);
        }
    }
    for (EventListener* listener : targets) {
        listener->release();
    }
}

void FocusManager::onKeyPressed(int key, Event* event) {
    if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
        return;
    }
    setInputMode(1);
    forward<cocos2d::EventListenerKeyboard>(event, [&](cocos2d::EventListenerKeyboard* l) {
        if (l->onKeyPressed) l->onKeyPressed(static_cast<cocos2d::EventKeyboard::KeyCode>(key), event);
    });
    if (!event->isStopped() && isKeyboardTurboKey(key) && !isGameRunning() &&
        key != FocusInputState::turboKeyboardKey) {
        repeatKey(&FocusInputState::turboKeyboardKey, key);
    }
}

void FocusManager::onKeyReleased(int key, Event* event) {
    if (event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
        return;
    }
    HiddenMenuGate::feed(HiddenMenuGate::keyboardSequence, HiddenMenuGate::keyboardRecent, key);
    HiddenMenuGate::gamepadRecent.clear();
    HiddenMenuGate::cornerRecent.clear();
    forward<cocos2d::EventListenerKeyboard>(event, [&](cocos2d::EventListenerKeyboard* l) {
        if (l->onKeyReleased) l->onKeyReleased(static_cast<cocos2d::EventKeyboard::KeyCode>(key), event);
    });
    if (!event->hasTag(FOCUSMANAGER_REPEAT_NAME) && isKeyboardTurboKey(key) && !isGameRunning()) {
        stopKeyboardTurbo(key);
    }
    FocusMove move;
    if (!event->isStopped() && keyboardMove(key, &move)) {
        moveFocus(move);
    }
}

void FocusManager::giveTouchFocusCallbacks() {
    for (Widget* widget : collectFocusableWidgets(runningScene(), true)) {
        if (widget->getTouchEventListener()) {
            continue;
        }
        widget->addTouchEventListener([](cocos2d::Ref* sender, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::BEGAN) {
                return;
            }
            // The widget under the finger is already pressed: clearing its
            // highlight here would turn the release into a cancel, and a tap on
            // the focused button (a message box's first one) would do nothing.
            Widget* focused = getFocusedWidget();
            if (focused && focused != sender) {
                unfocus(focused);
            }
            if (auto* touched = dynamic_cast<Widget*>(sender)) {
                focusOn(touched);
            } else {
                Widget::cleanFocusWidget();
            }
        });
    }
}

bool FocusManager::onTouchBegan(cocos2d::Touch* touch, Event* event) {
    setInputMode(0);
    const cocos2d::Vec2 location = touch->getLocation();
    HiddenMenuGate::onCornerTouch(location.x, location.y);
    forward<cocos2d::EventListenerTouchOneByOne>(event, [&](cocos2d::EventListenerTouchOneByOne* l) {
        if (l->onTouchBegan) l->onTouchBegan(touch, event);
    });
    if (!event->isStopped()) {
        giveTouchFocusCallbacks();
    }
    // Not claimed: the widget below receives the same touch and is focused
    // by its first tap.
    return false;
}

void FocusManager::onControllerKeyDown(cocos2d::Controller* controller, int key, Event* event) {
    if (controller && controller->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME) {
        return;
    }
    pressedKeys.insert(key);
    setInputMode(1);
    forward<cocos2d::EventListenerController>(event, [&](cocos2d::EventListenerController* l) {
        if (l->onKeyDown) l->onKeyDown(controller, key, event);
    });
    if (!event->isStopped() && isControllerTurboKey(key) && !isGameRunning() &&
        key != FocusInputState::turboControllerKey) {
        repeatKey(&FocusInputState::turboControllerKey, key);
    }
}

void FocusManager::onControllerKeyUp(cocos2d::Controller* controller, int key, Event* event) {
    HiddenMenuGate::feed(HiddenMenuGate::gamepadSequence, HiddenMenuGate::gamepadRecent, key);
    HiddenMenuGate::keyboardRecent.clear();
    HiddenMenuGate::cornerRecent.clear();
    if (controller && controller->getDeviceName() == ZERVAJOYSTICK_DEFAULTNAME && isGameRunning()) {
        return;
    }
    const std::set<int> chord = pressedKeys;
    pressedKeys.erase(key);
    forward<cocos2d::EventListenerController>(event, [&](cocos2d::EventListenerController* l) {
        if (l->onKeyUp) l->onKeyUp(controller, key, event);
    });
    if (!event->hasTag(FOCUSMANAGER_REPEAT_NAME) && isControllerTurboKey(key) && !isGameRunning()) {
        stopControllerTurbo(key);
    }
    if (event->isStopped()) {
        return;
    }
    switch (key) {
    case 1010: moveFocus(FocusMove::UP); return;
    case 1011: moveFocus(FocusMove::DOWN); return;
    case 1012: moveFocus(FocusMove::LEFT); return;
    case 1013: moveFocus(FocusMove::RIGHT); return;
    default: break;
    }
    auto entry = activateKeys.find(getFocusedWidget());
    if (entry != activateKeys.end()) {
        if (chord == entry->second) {
            moveFocus(FocusMove::ACTIVATE);
        }
    } else if (key == 1004 || key == 1014) {
        moveFocus(FocusMove::ACTIVATE);
    }
}

// ----- key repeat ------------------------------------------------------------

void FocusManager::repeatKey(int* field, int key) {
    if (FocusInputState::turboActive) {
        stopKeyboardTurbo(FocusInputState::turboKeyboardKey);
        stopControllerTurbo(FocusInputState::turboControllerKey);
    }
    // Whichever kind was repeating, its key is no longer the repeated one;
    // a stale key left in the other field would keep that key from ever
    // repeating again.
    FocusInputState::turboKeyboardKey = 0;
    FocusInputState::turboControllerKey = 0;
    *field = key;
    startTurbo();
}

void FocusManager::startTurbo() {
    FocusInputState::turboActive = true;
    FocusInputState::turboTicks = 0;
    if (Node* scene = runningScene()) {
        scene->unschedule(kTurboKey);
        scene->schedule([this](float) { onTurboTick(); }, 0.1f, kTurboKey);
    }
}

namespace {

void endTurbo() {
    FocusInputState::turboActive = false;
    FocusInputState::turboTicks = 0;
    if (Node* scene = runningScene()) {
        scene->unschedule(kTurboKey);
    }
}

} // namespace

void FocusManager::stopKeyboardTurbo(int key) {
    if (key != FocusInputState::turboKeyboardKey || !FocusInputState::turboActive) {
        return;
    }
    FocusInputState::turboKeyboardKey = 0;
    endTurbo();
}

void FocusManager::stopControllerTurbo(int key) {
    if (key != FocusInputState::turboControllerKey || !FocusInputState::turboActive) {
        return;
    }
    FocusInputState::turboControllerKey = 0;
    endTurbo();
}

void FocusManager::onTurboTick() {
    const int ticks = ++FocusInputState::turboTicks;
    // 0.4 s, 0.7 s, 0.9 s after the press, then every 0.2 s.
    if (!(ticks == 4 || ticks == 7 || (ticks >= 9 && ticks % 2 == 1))) {
        return;
    }
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (FocusInputState::turboKeyboardKey != 0) {
        const auto key = static_cast<cocos2d::EventKeyboard::KeyCode>(FocusInputState::turboKeyboardKey);
        cocos2d::EventKeyboard press(key, true);
        press.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&press);
        cocos2d::EventKeyboard release(key, false);
        release.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&release);
    } else if (FocusInputState::turboControllerKey != 0) {
        const int key = FocusInputState::turboControllerKey;
        TempController controller;
        controller.setPreviousKeyStatus(key, false, 0.0f, false);
        controller.setKeyStatus(key, true, static_cast<float>(key), false);
        cocos2d::EventController down(cocos2d::EventController::ControllerEventType::BUTTON_STATUS_CHANGED,
                                      &controller, key);
        down.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&down);
        controller.setPreviousKeyStatus(key, true, static_cast<float>(key), false);
        controller.setKeyStatus(key, false, 0.0f, false);
        cocos2d::EventController up(cocos2d::EventController::ControllerEventType::BUTTON_STATUS_CHANGED,
                                    &controller, key);
        up.setTag(FOCUSMANAGER_REPEAT_NAME);
        dispatcher->dispatchEvent(&up);
    }
}

// ----- hidden-menu gate ------------------------------------------------------

std::vector<int> HiddenMenuGate::keyboardSequence = HiddenMenuGate::defaultKeyboardSequence();
std::vector<int> HiddenMenuGate::keyboardRecent;
std::vector<int> HiddenMenuGate::gamepadSequence = HiddenMenuGate::defaultGamepadSequence();
std::vector<int> HiddenMenuGate::gamepadRecent;
std::vector<int> HiddenMenuGate::cornerSequence = HiddenMenuGate::defaultCornerSequence();
std::vector<int> HiddenMenuGate::cornerRecent;

const char* const HiddenMenuGate::KeyboardSequenceKey = "UserProfile_HiddenMenuKeyboardSequence";
const char* const HiddenMenuGate::GamepadSequenceKey = "UserProfile_HiddenMenuGamepadSequence";
const char* const HiddenMenuGate::CornerSequenceKey = "UserProfile_HiddenMenuCornerSequence";

std::vector<int> HiddenMenuGate::defaultKeyboardSequence() {
    using K = cocos2d::EventKeyboard::KeyCode;
    const K keys[] = {K::KEY_UP_ARROW,   K::KEY_UP_ARROW,    K::KEY_DOWN_ARROW, K::KEY_DOWN_ARROW,
                      K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW, K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW,
                      K::KEY_B,          K::KEY_A,           K::KEY_ENTER};
    std::vector<int> codes;
    for (K key : keys) {
        codes.push_back(static_cast<int>(key));
    }
    return codes;
}

std::vector<int> HiddenMenuGate::defaultGamepadSequence() {
    return {1010, 1010, 1011, 1011, 1012, 1013, 1012, 1013, 1005, 1004, 1021};
}

std::vector<int> HiddenMenuGate::defaultCornerSequence() {
    return {1, 3, 7, 9, 1, 3, 7, 9, 1, 1, 3, 3, 7, 7, 9, 9, 1, 9, 3, 7};
}

namespace {

// A sequence from the preferences replaces the default only when it is
// complete: a broken value must not lock the menu away or open it by chance.
std::vector<int> readSequence(const char* key, const std::vector<int>& fallback, bool (*valid)(int)) {
    const std::string text = cocos2d::UserDefault::getInstance()->getStringForKey(key);
    if (text.empty()) {
        return fallback;
    }
    std::vector<int> codes;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        try {
            size_t used = 0;
            const int code = std::stoi(item, &used);
            if (used != item.size() || !valid(code)) {
                return fallback;
            }
            codes.push_back(code);
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return codes.size() == fallback.size() ? codes : fallback;
}

bool validKeyboardCode(int code) { return code > 0 && code <= static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_PLAY); }
bool validGamepadCode(int code) { return isGamepadKey(code); }
bool validCornerCode(int code) { return code == 1 || code == 3 || code == 7 || code == 9; }

} // namespace

void HiddenMenuGate::loadSequences() {
    keyboardSequence = readSequence(KeyboardSequenceKey, defaultKeyboardSequence(), validKeyboardCode);
    gamepadSequence = readSequence(GamepadSequenceKey, defaultGamepadSequence(), validGamepadCode);
    cornerSequence = readSequence(CornerSequenceKey, defaultCornerSequence(), validCornerCode);
}

void HiddenMenuGate::clearRecent() {
    keyboardRecent.clear();
    gamepadRecent.clear();
    cornerRecent.clear();
}

void HiddenMenuGate::feed(const std::vector<int>& stored, std::vector<int>& recent, int code) {
    recent.push_back(code);
    for (size_t i = 0; i < recent.size(); ++i) {
        if (i >= stored.size() || recent[i] != stored[i]) {
            recent.clear();
            recent.push_back(code);
            return;
        }
    }
    if (recent.size() == stored.size()) {
        recent.clear();
        Director::getInstance()->getScheduler()->performFunctionInCocosThread([] {
            if (menuOpener()) {
                menuOpener()();
            }
        });
    }
}

int HiddenMenuGate::cornerCode(float x, float y) {
    if (x < 100 && y > 980) return 1;
    if (x > 1820 && y > 980) return 3;
    if (x < 100 && y < 100) return 7;
    if (x > 1820 && y < 100) return 9;
    return 0;
}

void HiddenMenuGate::onCornerTouch(float x, float y) {
    const int code = cornerCode(x, y);
    if (code != 0) {
        feed(cornerSequence, cornerRecent, code);
    }
    keyboardRecent.clear();
    gamepadRecent.clear();
}

void HiddenMenuGate::setMenuOpener(std::function<void()> opener) { menuOpener() = std::move(opener); }
