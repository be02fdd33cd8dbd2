/*
 * Turns calls from the backend or a test into closures on a mutex-guarded queue and runs them
 * later as events for the director's dispatcher or as text field edits. Calls in design
 * coordinates are converted first and then share the path of the InView forms. Keys are filtered
 * when they are queued, touches when they are dispatched. The lock covers the queue and the held
 * keys only; the touch map and the last mouse position are used without it, so reset belongs on
 * the thread that dispatches.
 */
#include "base/CCInputInjector.h"

#include <map>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCTouch.h"
#include "platform/CCFrameWake.h"
#include "ui/UITextField.h"

namespace cocos2d {

namespace {
// Touches in flight by id; each lives from began to ended or cancelled.
std::map<int, Touch*>& activeTouches() {
    // Each entry owns the reference its Touch was created with, given back on end, cancel or
    // reset.
    static std::map<int, Touch*> touches;
    return touches;
}

Vec2 lastMouseInView;

Vec2 toView(const Vec2& design) { return Director::getInstance()->convertToUI(design); }

// The values index the tables codes and types below, so the order here and there must match:
// kEnded is 2 and codes[2] is ENDED.
enum { kBegan, kMoved, kEnded, kCancelled };
enum { kMouseMove, kMouseDown, kMouseUp, kMouseScroll };
} // namespace

InputInjector* InputInjector::getInstance() {
    static InputInjector instance;
    return &instance;
}

void InputInjector::enqueue(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    FrameWake::workPosted();
}

size_t InputInjector::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void InputInjector::dispatchPending() {
    // A frame run from inside a listener (a test's pump) takes its own batch.
    std::vector<std::function<void()>> nested;
    // The outer call is still looping over batch_, so a nested one must not swap or clear it. With
    // A and B in the batch, if A injects C and pumps a frame, C runs from nested before B.
    std::vector<std::function<void()>>& batch = dispatching_ ? nested : batch_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        // The batch is empty here, so the swap leaves the queue empty. The tasks then run without
        // the lock, as a listener may call enqueue and one thread cannot lock a std::mutex twice.
        batch.swap(queue_);
    }
    // Input a listener injects while this runs waits for the next frame.
    const bool outer = !dispatching_;
    dispatching_ = true;
    for (auto& task : batch) task();
    if (outer) dispatching_ = false;
    batch.clear();
}

void InputInjector::reset() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A batch already taken by dispatchPending is no longer in queue_ and still runs to its
        // end.
        queue_.clear();
        keysDown_.clear();
    }
    for (auto& entry : activeTouches()) entry.second->release();
    activeTouches().clear();
}

// ----- touches ----------------------------------------------------------------------

void InputInjector::touchBegan(int id, const Vec2& location) { touchBeganInView(id, toView(location)); }
void InputInjector::touchMoved(int id, const Vec2& location) { touchMovedInView(id, toView(location)); }
void InputInjector::touchEnded(int id, const Vec2& location) { touchEndedInView(id, toView(location)); }
void InputInjector::touchCancelled(int id, const Vec2& location) { touchCancelledInView(id, toView(location)); }

void InputInjector::tap(const Vec2& location, int id) {
    // If id is already in flight, the began is dropped on dispatch and the ended closes the
    // earlier touch.
    touchBegan(id, location);
    touchEnded(id, location);
}

void InputInjector::touchBeganInView(int id, const Vec2& p) { enqueue([=] { dispatchTouch(kBegan, id, p); }); }
void InputInjector::touchMovedInView(int id, const Vec2& p) { enqueue([=] { dispatchTouch(kMoved, id, p); }); }
void InputInjector::touchEndedInView(int id, const Vec2& p) { enqueue([=] { dispatchTouch(kEnded, id, p); }); }
void InputInjector::touchCancelledInView(int id, const Vec2& p) {
    enqueue([=] { dispatchTouch(kCancelled, id, p); });
}

void InputInjector::dispatchTouch(int code, int id, const Vec2& viewPoint) {
    auto& touches = activeTouches();
    auto it = touches.find(id);
    Touch* touch = nullptr;
    if (code == kBegan) {
        if (it != touches.end()) return; // the same finger cannot go down twice
        touch = new Touch();
        touch->setTouchInfo(id, viewPoint.x, viewPoint.y);
        touches[id] = touch;
    } else {
        if (it == touches.end()) return; // never began: nothing follows it
        touch = it->second;
        touch->setTouchInfo(id, viewPoint.x, viewPoint.y);
    }
    EventTouch event;
    // The event lives on the stack; the extra reference keeps a release elsewhere from being the
    // last one and deleting it.
    event.retain();
    static const EventTouch::EventCode codes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                  EventTouch::EventCode::ENDED, EventTouch::EventCode::CANCELLED};
    event.setEventCode(codes[code]);
    event.setTouches({touch});
    // Holds the touch through the dispatch, since a listener may call reset, which gives up the
    // map's reference. For an ended touch that nobody else holds, the count goes from 1 to 2 here,
    // to 1 at the erase and to 0 at the last release, which deletes it.
    touch->retain();
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    if (code == kEnded || code == kCancelled) {
        // Looked up again because a listener may have reset the map or run a nested frame, which
        // can leave the old iterator dangling or the id taken by a new touch.
        auto found = touches.find(id);
        if (found != touches.end() && found->second == touch) {
            touches.erase(found);
            touch->release();
        }
    }
    touch->release();
}

// ----- keys -------------------------------------------------------------------------

void InputInjector::keyPressed(EventKeyboard::KeyCode key, const std::string& tag) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The system repeats a held key; listeners get one press per stroke.
        if (!keysDown_.insert(static_cast<int>(key)).second) return;
    }
    enqueue([key, tag] {
        EventKeyboard event(key, true);
        event.retain();
        event.setTag(tag);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    });
}

void InputInjector::keyReleased(EventKeyboard::KeyCode key, const std::string& tag) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (keysDown_.erase(static_cast<int>(key)) == 0) return; // a release without a press
    }
    enqueue([key, tag] {
        EventKeyboard event(key, false);
        event.retain();
        event.setTag(tag);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    });
}

void InputInjector::releaseAllKeys() {
    std::set<int> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // keyReleased takes the same mutex and erases from keysDown_, so the loop walks a copy
        // with the lock free.
        held = keysDown_;
    }
    for (int key : held) keyReleased(static_cast<EventKeyboard::KeyCode>(key));
}

void InputInjector::insertText(const std::string& text) {
    enqueue([text] { ui::TextField::dispatchInsertText(text); });
}

void InputInjector::deleteBackward() {
    enqueue([] { ui::TextField::dispatchDeleteBackward(); });
}

bool InputInjector::isKeyDown(EventKeyboard::KeyCode key) const {
    // Follows the queue, not the dispatch: a key reads as down from keyPressed on, before
    // listeners have heard of it.
    std::lock_guard<std::mutex> lock(mutex_);
    return keysDown_.count(static_cast<int>(key)) > 0;
}

// ----- mouse ------------------------------------------------------------------------

void InputInjector::mouseMoved(const Vec2& location) { mouseMovedInView(toView(location)); }
void InputInjector::mouseDown(const Vec2& location, EventMouse::MouseButton button) {
    mouseDownInView(toView(location), button);
}
void InputInjector::mouseUp(const Vec2& location, EventMouse::MouseButton button) {
    mouseUpInView(toView(location), button);
}
void InputInjector::mouseScrolled(const Vec2& location, float sx, float sy) {
    mouseScrolledInView(toView(location), sx, sy);
}

void InputInjector::mouseMovedInView(const Vec2& p) {
    enqueue([=] { dispatchMouse(kMouseMove, p, EventMouse::MouseButton::BUTTON_UNSET, 0, 0); });
}
void InputInjector::mouseDownInView(const Vec2& p, EventMouse::MouseButton button) {
    enqueue([=] { dispatchMouse(kMouseDown, p, button, 0, 0); });
}
void InputInjector::mouseUpInView(const Vec2& p, EventMouse::MouseButton button) {
    enqueue([=] { dispatchMouse(kMouseUp, p, button, 0, 0); });
}
void InputInjector::mouseScrolledInView(const Vec2& p, float sx, float sy) {
    enqueue([=] { dispatchMouse(kMouseScroll, p, EventMouse::MouseButton::BUTTON_UNSET, sx, sy); });
}

void InputInjector::dispatchMouse(int type, const Vec2& p, EventMouse::MouseButton button, float sx, float sy) {
    static const EventMouse::MouseEventType types[] = {
        EventMouse::MouseEventType::MOUSE_MOVE, EventMouse::MouseEventType::MOUSE_DOWN,
        EventMouse::MouseEventType::MOUSE_UP, EventMouse::MouseEventType::MOUSE_SCROLL};
    EventMouse event(types[type]);
    event.retain();
    // Positions are given in time order, the previous event's and then this one's; p has to come
    // last to be the current one.
    event.setCursorPosition(lastMouseInView.x, lastMouseInView.y);
    event.setCursorPosition(p.x, p.y);
    lastMouseInView = p;
    event.setMouseButton(button);
    event.setScrollData(sx, sy);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace cocos2d
