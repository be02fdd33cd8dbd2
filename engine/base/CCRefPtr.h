#pragma once

#include <utility>

namespace cocos2d {

// One reference to an engine object, held for as long as the holder lives:
// copying takes another, destruction drops it. Tasks posted to the UI thread
// keep what they work on this way, so a task that never runs (the director
// torn down with tasks still queued) still gives its reference back.
//
//   scheduler->performFunctionInCocosThread([self = RefPtr<Node>(node)] { self->setVisible(true); });
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Takes a reference of its own.
    explicit RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    // Takes over a reference the caller holds (none is added).
    static RefPtr adopt(T* object) {
        RefPtr held;
        held.object_ = object;
        return held;
    }

    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() { reset(); }

    void reset() {
        if (T* object = std::exchange(object_, nullptr)) object->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace cocos2d
