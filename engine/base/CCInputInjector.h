#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/CCEvent.h"
#include "math/CCGeometry.h"

namespace cocos2d {

// The one way input enters the engine: the window backend and tests queue
// touches, mouse and keys here, and the director dispatches them at the
// start of the next frame. Positions are design coordinates (y up) unless a
// name says "InView" (window pixels, y down).
//
// A key press while the key is already down (the system's key repeat) is
// dropped: listeners see one press and one release per physical stroke.
class InputInjector {
public:
    static InputInjector* getInstance();

    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // A tap: began and ended at the same place.
    void tap(const Vec2& location, int id = 0);

    void keyPressed(EventKeyboard::KeyCode key, const std::string& tag = std::string());
    void keyReleased(EventKeyboard::KeyCode key, const std::string& tag = std::string());
    bool isKeyDown(EventKeyboard::KeyCode key) const;
    // Releases every held key, for when the window loses the keyboard and
    // the releases would never come (a held key would block its next press).
    void releaseAllKeys();
    // Typed text and the deletion of its last character, for the text field
    // that takes the typing when their turn comes: in their place among the
    // keys, so a Return between two texts sends the first alone.
    void insertText(const std::string& text);
    void deleteBackward();

    void mouseMoved(const Vec2& location);
    void mouseDown(const Vec2& location, EventMouse::MouseButton button);
    void mouseUp(const Vec2& location, EventMouse::MouseButton button);
    void mouseScrolled(const Vec2& location, float scrollX, float scrollY);

    // Window-pixel forms for the backend.
    void touchBeganInView(int id, const Vec2& point);
    void touchMovedInView(int id, const Vec2& point);
    void touchEndedInView(int id, const Vec2& point);
    void touchCancelledInView(int id, const Vec2& point);
    void mouseMovedInView(const Vec2& point);
    void mouseDownInView(const Vec2& point, EventMouse::MouseButton button);
    void mouseUpInView(const Vec2& point, EventMouse::MouseButton button);
    void mouseScrolledInView(const Vec2& point, float scrollX, float scrollY);

    // Dispatches everything queued (the director calls this each frame).
    void dispatchPending();
    size_t pendingCount() const;
    // Forgets queued input and held keys and touches.
    void reset();

private:
    InputInjector() = default;
    void enqueue(std::function<void()> task);
    void dispatchTouch(int code, int id, const Vec2& viewPoint);
    void dispatchMouse(int type, const Vec2& viewPoint, EventMouse::MouseButton button, float sx, float sy);

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    // The batch being dispatched, kept with its room: a frame without input
    // (or with as much as before) costs the heap nothing.
    std::vector<std::function<void()>> batch_;
    bool dispatching_ = false; // UI thread only
    std::set<int> keysDown_;
};

} // namespace cocos2d
