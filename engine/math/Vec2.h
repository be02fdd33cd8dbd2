/*
 * Small value types for two, three and four float components, with the arithmetic inline. Vec2
 * carries the 2D geometry; Vec3 and Vec4 mainly hold operands for the matrix code. The operators
 * return new values, whereas the compound operators and methods such as add, scale and normalize
 * change the object.
 */
#pragma once

#include <cmath>

namespace cocos2d {

class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy) { x = xx; y = yy; }
    void setZero() { x = y = 0.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths as long as the limit is squared
    // too.
    float lengthSquared() const { return x * x + y * y; }
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float getDistance(const Vec2& v) const { return distance(v); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product: positive when v lies counterclockwise of this
    // vector, negative when clockwise and 0 when parallel.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    // Angle from the positive x axis, so (0, 1) gives pi/2; a zero vector gives 0.
    float getAngle() const { return std::atan2(y, x); }
    float getAngle(const Vec2& other) const;
    void normalize();
    // Works on a copy; a near-zero vector comes back unscaled, so the result is not guaranteed to
    // have length 1.
    Vec2 getNormalized() const { Vec2 v(*this); v.normalize(); return v; }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) / 2.0f, (y + other.y) / 2.0f); }
    // A quarter turn counterclockwise: (1, 0) becomes (0, 1). The length is kept.
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    // Alpha is not clamped: 0 gives this point, 1 the other, and values outside that range
    // extrapolate along the line.
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    bool equals(const Vec2& v) const { return std::fabs(x - v.x) < 1e-6f && std::fabs(y - v.y) < 1e-6f; }
    // The variance is an inclusive limit for each axis, not a distance: with 1, the points (0, 0)
    // and (1, 1) match.
    bool fuzzyEquals(const Vec2& v, float variance) const {
        return std::fabs(x - v.x) <= variance && std::fabs(y - v.y) <= variance;
    }
    void add(const Vec2& v) { x += v.x; y += v.y; }
    void subtract(const Vec2& v) { x -= v.x; y -= v.y; }
    void scale(float s) { x *= s; y *= s; }
    void negate() { x = -x; y = -y; }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // The divisor is not checked; zero gives infinities or NaN.
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) { x += v.x; y += v.y; return *this; }
    Vec2& operator-=(const Vec2& v) { x -= v.x; y -= v.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    // Orders by x and then by y, which suits sorted containers but says nothing about length: (1,
    // 9) comes before (2, 0).
    bool operator<(const Vec2& v) const { return x < v.x || (x == v.x && y < v.y); }

    // The class is still incomplete here, so constants of its own type can only be declared; their
    // definitions are in CCGeometry.cpp.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Lets the factor stand on the left too; inline allows the definition to appear in every file that
// includes this header.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

class Vec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    void set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
};

// With w = 0, the default, Mat4::transformVector ignores the translation; set w to 1 to transform
// a position.
class Vec4 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
};

} // namespace cocos2d
