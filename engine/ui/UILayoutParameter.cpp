/*
 * Creates and copies the parameter objects that tell a parent layout how to place a child. Objects
 * come back autoreleased, so a caller that keeps one must retain it.
 */
#include "ui/UILayoutParameter.h"

#include <new>

namespace cocos2d {
namespace ui {

const Margin Margin::ZERO = Margin(0, 0, 0, 0);

namespace {
// A null from the non-throwing new passes through untouched.
template <typename T>
T* autoreleased(T* object) {
    if (object) {
        object->autorelease();
    }
    return object;
}
} // namespace

LayoutParameter* LayoutParameter::create() {
    return autoreleased(new (std::nothrow) LayoutParameter());
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = create();
    copy->margin_ = margin_;
    return copy;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
    return autoreleased(new (std::nothrow) LinearLayoutParameter());
}

// The type tag isn't copied because the constructor run by create() has already set it; a new
// field must be added here by hand.
LayoutParameter* LinearLayoutParameter::clone() {
    LinearLayoutParameter* copy = create();
    copy->margin_ = margin_;
    copy->linearGravity_ = linearGravity_;
    return copy;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return autoreleased(new (std::nothrow) RelativeLayoutParameter());
}

LayoutParameter* RelativeLayoutParameter::clone() {
    RelativeLayoutParameter* copy = create();
    copy->margin_ = margin_;
    copy->relativeAlign_ = relativeAlign_;
    copy->relativeName_ = relativeName_;
    return copy;
}

} // namespace ui
} // namespace cocos2d
