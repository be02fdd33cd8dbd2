#pragma once

#include <functional>
#include <set>

#include "ui/UILayout.h"

// The gamepad keys held down right now (engine controller keys 1000..1023).
class ControllerKeyButtons {
public:
    // True when the held keys are exactly the listed ones: `key` always
    // belongs to the list, further arguments while they lie in 1000..1023;
    // the first value outside (callers pass 0) ends the list.
    bool isExactly(int key, ...) const;
    bool operator==(const ControllerKeyButtons& other) const { return keys == other.keys; }
    bool operator!=(const ControllerKeyButtons& other) const { return keys != other.keys; }

    void insert(int key) { keys.insert(key); }
    void erase(int key) { keys.erase(key); }
    void clear() { keys.clear(); }
    bool contains(int key) const { return keys.count(key) != 0; }
    size_t size() const { return keys.size(); }
    const std::set<int>& getKeys() const { return keys; }

private:
    std::set<int> keys;
};

// Invisible full-screen layout that reports every gamepad key press and
// release together with the whole set of held keys, so its owner can react
// to combinations and to the release of a key pressed alone. A release is
// reported before the key leaves the set.
class ControllerKeyButtonsWidget : public cocos2d::ui::Layout {
public:
    using KeyCallback = std::function<void(ControllerKeyButtons* keys, bool pressed)>;

    static ControllerKeyButtonsWidget* create();

    bool init() override;
    void onEnter() override;

    void setKeyCallback(KeyCallback callback) { keyCallback = std::move(callback); }
    const ControllerKeyButtons& getPressedKeys() const { return pressedKeys; }

    // The controller listener's handlers.
    void onKeyDown(int key);
    void onKeyUp(int key);

protected:
    friend struct CreateNodeAccess;
    ControllerKeyButtonsWidget() = default;

private:
    ControllerKeyButtons pressedKeys;
    KeyCallback keyCallback;
};
