#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/NodeUtils.h" // WorldFrame
#include "ui/HiddenMenuGate.h"

class Dialog;

namespace cocos2d {
class Node;
class Event;
class EventListener;
class Touch;
class Controller;
namespace ui {
class Widget;
}
} // namespace cocos2d

// Codes the input layer passes to FocusManager::moveFocus.
enum class FocusMove { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, NEXT = 4, ACTIVATE = 5 };

// Process-wide input state; it outlives scenes and the manager itself.
struct FocusInputState {
    // 0 touch/mouse, 1 keyboard/gamepad. The program starts in 1.
    static int inputMode;
    // Set when the mode becomes 1: the first directional key only shows the
    // highlight, so the user sees where the focus is before it moves. Not
    // where a dialog showed its focus under the pointer already; a key that
    // presses the focused widget, or a dialog lit in key mode, ends it.
    static bool skipNextMove;
    // The focus was last given while the touch/mouse was in use (a tap, or
    // a page's move after a click), not walked there by keys or a pad.
    static bool focusFromPointer;
    static bool turboActive;
    static int turboTicks;
    static int turboKeyboardKey;
    static int turboControllerKey;
};

// Tags the program puts on the events it makes itself.
extern const char* const FOCUSMANAGER_REPEAT_NAME;
extern const char* const ZERVAKEYBOARD_DEFAULTNAME;
// Device name of the gamepad the program poses as.
extern const char* const ZERVAJOYSTICK_DEFAULTNAME;
// Announced when the input mode switches between touch/mouse and keys.
extern const char* const USER_CONTROLLER_CHANGE_ACTION;

// Keyboard and gamepad focus navigation across the widgets of the current
// focus context (the running scene, or the top-most dialog in it).
class FocusManager {
public:
    using Widget = cocos2d::ui::Widget;
    using Interceptor = std::function<bool(Widget* from, Widget* to)>;

    static FocusManager* getInstance();
    static void destroyInstance();

    // Registers the keyboard, touch and controller listeners at fixed
    // priority -1, ahead of every listener bound to a node.
    void start();
    // Removes them again.
    void stop();
    bool isStarted() const { return keyboardListener != nullptr; }

    static int getInputMode() { return FocusInputState::inputMode; }
    static void setInputMode(int mode);
    // Whether the focused widget got the focus under the pointer; a key
    // pressed since (which switches the mode) does not change it, a focus
    // the keys or the pad move does.
    static bool isFocusFromPointer() { return FocusInputState::focusFromPointer; }

    static Widget* getFocusedWidget();
    // The keyboard keys (Return, Enter, the keypad's Enter, the d-pad's
    // centre) and the pad buttons (A, the d-pad's centre) that press the lit
    // widget.
    static bool isPressKey(int key);
    static bool isPressButton(int button);
    // The dialog that is the focus context (the last one shown in tree
    // order), or null where the running scene is.
    static Dialog* getContextDialog();
    // The widget under `root` holding the focus flag, the dialogs among its
    // children left out: a page filled behind a waiting dialog finds its own
    // focus by it. Null when none there holds it.
    static Widget* findFocusedIn(cocos2d::Node* root);
    static void setFocus(Widget* widget);
    static void clearFocus(Widget* widget);
    void moveFocus(FocusMove move);
    void moveFocusRight() { moveFocus(FocusMove::RIGHT); }

    static Widget* findUpWidget(Widget* from, bool widen);
    static Widget* findDownWidget(Widget* from, bool widen);
    static Widget* findLeftWidget(Widget* from, bool widen);
    static Widget* findRightWidget(Widget* from, bool widen);
    static Widget* findNearestWidget(FocusMove move, const std::vector<Widget*>& candidates, Widget* exclude,
                                     const WorldFrame& area, float originX, float originY);
    static std::vector<Widget*> collectFocusableWidgets(cocos2d::Node* root, bool includeOffScreen);
    static bool isVisibleInTree(cocos2d::Node* node);
    static bool isOnScreen(Widget* widget);
    static bool intersectFrames(const WorldFrame& a, const WorldFrame& b, WorldFrame* out);
    static WorldFrame getWorldFrame(cocos2d::Node* node);

    // The listener hears keyboard, controller or one-by-one touch events only
    // while its owner is the focused widget; it is not added to the engine.
    void addListener(cocos2d::Node* owner, cocos2d::EventListener* listener);
    void addFocusInterceptor(Widget* target, Interceptor interceptor);
    // Key list: `key`, then each further argument while it lies in
    // 1000..1023 (callers end the list with 0).
    void setActivateKeys(Widget* widget, int key, ...);
    void setActivateKeys(Widget* widget, std::initializer_list<int> keys);
    const std::set<int>* getActivateKeys(Widget* widget) const;
    // The widget is pressed by a key or pad release only when that key went
    // down while it held the focus: a button that came up under the player's
    // hand (a page that replaced another at its place) takes no press begun
    // on the one before.
    void takeOnlyOwnPresses(Widget* widget);
    // While a guarded widget settles (it has just come up), a key or pad
    // button that goes down on it is not its own either: neither that press
    // nor its release presses it.
    void setSettling(Widget* widget, bool settling);

    size_t listenerOwnerCount() const { return listeners.size(); }
    bool hasEntriesFor(cocos2d::Node* node) const;
    const std::set<int>& getPressedKeys() const { return pressedKeys; }

private:
    FocusManager();
    ~FocusManager();

    void installDeleteHook(cocos2d::Node* node);
    void forget(cocos2d::Node* node);
    // A key went down (`event` tells a repeat): whether the focus context
    // takes it (a guarded dialog takes none in its first moments); if so the
    // guarded widget that holds the focus heard it.
    bool notePress(int key, cocos2d::Event* event);
    // A key came up: whether the focus context takes it (a guarded dialog
    // only a key it took the press of).
    static bool contextTakesRelease(int key);
    // Whether the focus context takes no input yet (a guarded dialog still
    // settling).
    static bool contextSettling();
    // A key came up: whether it may press the focused widget (a guarded one
    // only when it heard the key go down). Every widget forgets the key.
    bool releaseIsOwn(int key);

    // Input handlers.
    void onKeyPressed(int key, cocos2d::Event* event);
    void onKeyReleased(int key, cocos2d::Event* event);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onControllerKeyDown(cocos2d::Controller* controller, int key, cocos2d::Event* event);
    void onControllerKeyUp(cocos2d::Controller* controller, int key, cocos2d::Event* event);
    template <typename Listener, typename Call>
    void forward(cocos2d::Event* event, Call call);
    void giveTouchFocusCallbacks();

    void repeatKey(int* field, int key);
    void startTurbo();
    void stopKeyboardTurbo(int key);
    void stopControllerTurbo(int key);
    void onTurboTick();

    cocos2d::EventListener* keyboardListener = nullptr;
    cocos2d::EventListener* touchListener = nullptr;
    cocos2d::EventListener* controllerListener = nullptr;
    std::map<cocos2d::Node*, std::set<cocos2d::EventListener*>> listeners;
    std::map<Widget*, std::vector<Interceptor>> focusInterceptors;
    std::map<Widget*, std::set<int>> activateKeys;
    // The guarded widgets: the keys that went down while each held the
    // focus, settled, and have not come up yet.
    struct OwnPresses {
        std::set<int> down;
        bool settling = false;
    };
    std::map<Widget*, OwnPresses> ownPresses;
    std::set<cocos2d::Node*> hookedNodes;
    std::set<int> pressedKeys;
};
