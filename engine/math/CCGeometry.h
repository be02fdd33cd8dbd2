/*
 * Width-height pairs and axis-aligned rectangles built on Vec2. A Rect keeps its minimum corner
 * and a Size, and derives its other edges on demand, so the intersection and union code works from
 * the edge getters. Nothing normalizes negative sizes.
 */
#pragma once

#include "math/Vec2.h"

namespace cocos2d {

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    // Implicit this way, while building a Size from a Vec2 is explicit, so a vector never turns
    // into a size unnoticed.
    operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const Size& s) const;
    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    // Exact, in contrast to equals, which allows a difference below 1e-6 per side.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    static const Size ZERO;
};

// The origin is the lower-left corner when y points up.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    // Computed from origin and size at each call, so changing either field directly needs no
    // further update.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    bool operator==(const Rect& rect) const { return origin == rect.origin && size == rect.size; }
    bool operator!=(const Rect& rect) const { return !(*this == rect); }

    // Edges count as inside, so a touch on the border of a button hits it.
    bool containsPoint(const Vec2& point) const;
    bool intersectsRect(const Rect& rect) const;
    bool intersectsCircle(const Vec2& center, float radius) const;
    Rect unionWithRect(const Rect& rect) const;
    // Grows this rect in place to cover the other as well.
    void merge(const Rect& rect);

    static const Rect ZERO;
};

} // namespace cocos2d
