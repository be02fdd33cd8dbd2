/*
 * Describes how a parent layout should place one child: a margin on four sides, plus either a
 * gravity for rows and columns or an alignment for relative placement. Each subclass stamps its
 * own type tag in its constructor, so a layout can tell the kinds apart, and overrides clone so a
 * copy made through a base pointer keeps its subclass data.
 */
#pragma once

#include "base/CCRef.h"

#include <string>

namespace cocos2d {
namespace ui {

struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    // Compares the floats exactly, so margins reached by different arithmetic may count as
    // different.
    bool equals(const Margin& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    static const Margin ZERO;
};

// How a parent layout places one child: margins and gravity.
class LayoutParameter : public Ref {
public:
    enum class Type { NONE = 0, LINEAR, RELATIVE };

    static LayoutParameter* create();
    LayoutParameter() = default;

    void setMargin(const Margin& margin) { margin_ = margin; }
    const Margin& getMargin() const { return margin_; }
    Type getLayoutType() const { return layoutParameterType_; }
    // Returns a new autoreleased object; a subclass that adds fields must override this or its
    // copies lose them.
    virtual LayoutParameter* clone();

protected:
    Margin margin_;
    // Written by the subclass constructors and exposed through a getter alone, so the tag stays in
    // step with the class.
    Type layoutParameterType_ = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    static LinearLayoutParameter* create();
    LinearLayoutParameter() { layoutParameterType_ = Type::LINEAR; }

    void setGravity(LinearGravity gravity) { linearGravity_ = gravity; }
    LinearGravity getGravity() const { return linearGravity_; }
    LayoutParameter* clone() override;

protected:
    LinearGravity linearGravity_ = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign {
        NONE, PARENT_TOP_LEFT, PARENT_TOP_CENTER_HORIZONTAL, PARENT_TOP_RIGHT, PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT, PARENT_RIGHT_CENTER_VERTICAL, PARENT_LEFT_BOTTOM, PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM
    };

    static RelativeLayoutParameter* create();
    RelativeLayoutParameter() { layoutParameterType_ = Type::RELATIVE; }

    void setAlign(RelativeAlign align) { relativeAlign_ = align; }
    RelativeAlign getAlign() const { return relativeAlign_; }
    void setRelativeName(const std::string& name) { relativeName_ = name; }
    const std::string& getRelativeName() const { return relativeName_; }
    LayoutParameter* clone() override;

protected:
    RelativeAlign relativeAlign_ = RelativeAlign::NONE;
    std::string relativeName_;
};

} // namespace ui
} // namespace cocos2d
