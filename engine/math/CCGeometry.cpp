/*
 * Out-of-line maths for 2D vectors, sizes, rectangles, 4x4 matrices and 2D affine transforms,
 * together with the shared constants that the headers declare. The matrix builders overwrite a
 * destination, and translate, scale and rotateZ build such a temporary and multiply it on the
 * right, so the newest step acts on a point first. Affine transforms carry the same 2D mapping in
 * six numbers, and the last two functions copy it into and out of the 16-float column layout.
 * Angles are in radians.
 */
#include "math/CCGeometry.h"

#include <algorithm>
#include <cmath>

#include "math/Mat4.h"

namespace cocos2d {

// The vector, size and rect constants have constexpr constructors and constant arguments, so they
// hold their values before any run-time initializer in another file can read them.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
// Anchors are fractions of a size, with y growing upwards: top is 1 and bottom is 0.
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);
const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

void Vec2::normalize() {
    float n = length();
    // A vector this short has no usable direction; it stays as it is, which avoids a division by
    // zero. (3, 4) has length 5 and becomes (0.6, 0.8).
    if (n < 1e-12f) return;
    x /= n;
    y /= n;
}

// Signed angle that turns this vector onto the other, between -pi and pi and positive
// counterclockwise. From UNIT_X to UNIT_Y the cross product is 1 and the dot product 0, which
// gives pi/2; swapping the two gives -pi/2.
float Vec2::getAngle(const Vec2& other) const {
    Vec2 a = getNormalized();
    Vec2 b = other.getNormalized();
    float angle = std::atan2(a.cross(b), a.dot(b));
    // Rounding noise between near-parallel vectors is flattened to an exact zero, so callers may
    // compare with 0.
    if (std::fabs(angle) < 1e-6f) return 0.0f;
    return angle;
}

// Shifts the pivot to the origin, rotates counterclockwise and shifts back. (2, 1) about (1, 1) by
// pi/2 has offset (1, 0), which turns into (0, 1) and ends at (1, 2).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    float c = std::cos(angle), s = std::sin(angle);
    Vec2 d = *this - pivot;
    return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

bool Size::equals(const Size& s) const {
    // The tolerance is absolute. Floats from 16 upwards lie more than 1e-6 apart, so for such
    // sizes this amounts to exact equality.
    return std::fabs(width - s.width) < 1e-6f && std::fabs(height - s.height) < 1e-6f;
}

bool Rect::containsPoint(const Vec2& point) const {
    // A negative width or height puts the max edge below the min edge, and then no point is
    // inside.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& rect) const {
    // Tests for a gap on either axis. The comparisons are strict, so rects that merely share an
    // edge, such as x 0..10 and x 10..20, do intersect.
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    // Clamping the centre to the rect yields the rect's closest point; a centre inside clamps to
    // itself and gives distance 0. For a 10 by 10 rect at the origin and a centre of (13, 14), the
    // closest point is (10, 10) and the squared distance 9 + 16 = 25, so radius 5 just touches.
    float nearestX = std::max(getMinX(), std::min(center.x, getMaxX()));
    float nearestY = std::max(getMinY(), std::min(center.y, getMaxY()));
    float dx = center.x - nearestX, dy = center.y - nearestY;
    return dx * dx + dy * dy <= radius * radius;
}

// Smallest rect around both. An empty rect still counts as a position: joining (5, 5, 10, 10) with
// Rect::ZERO gives (0, 0, 15, 15), so ZERO is no neutral start for accumulating bounds.
Rect Rect::unionWithRect(const Rect& rect) const {
    float minX = std::min(getMinX(), rect.getMinX());
    float minY = std::min(getMinY(), rect.getMinY());
    float maxX = std::max(getMaxX(), rect.getMaxX());
    float maxY = std::max(getMaxY(), rect.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Rect::merge(const Rect& rect) { *this = unionWithRect(rect); }

// ---------------------------------------------------------------------------

const Mat4 Mat4::IDENTITY;
const Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

// A default matrix is the identity, not zeros, so it can be multiplied or transformed with at
// once.
Mat4::Mat4() { setIdentity(); }

Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
           float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    // Arguments come row by row; storage is column by column.
    m[0] = m11; m[4] = m12; m[8] = m13;  m[12] = m14;
    m[1] = m21; m[5] = m22; m[9] = m23;  m[13] = m24;
    m[2] = m31; m[6] = m32; m[10] = m33; m[14] = m34;
    m[3] = m41; m[7] = m42; m[11] = m43; m[15] = m44;
}

void Mat4::setIdentity() {
    // The diagonal of a 4x4 array sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

bool Mat4::isIdentity() const { return *this == IDENTITY; }

bool Mat4::operator==(const Mat4& other) const {
    for (int i = 0; i < 16; ++i) {
        // Exact comparison without tolerance: a matrix that went through rounding may fail
        // isIdentity, and a NaN element makes it unequal even to itself.
        if (m[i] != other.m[i]) return false;
    }
    return true;
}

// The product applies the right operand to a point first, then the left one. Each element is a row
// of this matrix times a column of the other.
Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// The product is built in a separate matrix before the assignment, so passing the matrix itself as
// the argument works.
void Mat4::multiply(const Mat4& other) { *this = *this * other; }

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

// Positive angles turn counterclockwise with y up: pi/2 takes (1, 0) to (0, 1).
void Mat4::createRotationZ(float angle, Mat4* dst) {
    dst->setIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                       float zFar, Mat4* dst) {
    *dst = ZERO;
    // Maps the box to -1..1 on each axis. With left 0 and right 800 the factor is 0.0025 and the
    // offset -1, so x = 0 lands on -1 and x = 800 on 1. Opposite bounds must differ, or these
    // lines divide by zero.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    // The z factor is negative when zFar exceeds zNear, since the view looks down the negative z
    // axis: z = -zNear goes to -1 and z = -zFar to 1.
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1.0f;
}

// Moves within the matrix's own space. After a scale by 2, translate(10, 0, 0) puts 20 in m[12],
// because the existing scale also applies to the new offset.
void Mat4::translate(float x, float y, float z) {
    Mat4 t;
    createTranslation(x, y, z, &t);
    multiply(t);
}

void Mat4::scale(float x, float y, float z) {
    Mat4 s;
    createScale(x, y, z, &s);
    multiply(s);
}

void Mat4::rotateZ(float angle) {
    Mat4 r;
    createRotationZ(angle, &r);
    multiply(r);
}

// Inverts by cofactors: inv receives the transposed cofactor matrix, which divided by the
// determinant is the inverse. It is a separate array because a points at m, and every term needs
// the original elements.
bool Mat4::inverse() {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant from cofactors already computed, pairing a[0..3] with inv[0],
    // inv[4], inv[8] and inv[12].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Nothing has been written to m yet, so on failure the matrix keeps its old value.
    if (std::fabs(det) < 1e-12f) return false;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] / det;
    return true;
}

// For a singular matrix the result is an unchanged copy, as the flag from inverse is not passed
// on. Call inverse directly where that case matters.
Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    r.inverse();
    return r;
}

void Mat4::transformPoint(Vec3* p) const { *p = transformPoint(*p); }

// Takes w as 1, so the translation applies, and neither computes a resulting w nor divides by one.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return Vec3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    Vec3 r = transformPoint(Vec3(p.x, p.y, 0.0f));
    return Vec2(r.x, r.y);
}

void Mat4::transformVector(Vec4* v) const {
    // The copy is needed because x is overwritten before the y, z and w lines read it.
    Vec4 in = *v;
    v->x = in.x * m[0] + in.y * m[4] + in.z * m[8] + in.w * m[12];
    v->y = in.x * m[1] + in.y * m[5] + in.z * m[9] + in.w * m[13];
    v->z = in.x * m[2] + in.y * m[6] + in.z * m[10] + in.w * m[14];
    v->w = in.x * m[3] + in.y * m[7] + in.z * m[11] + in.w * m[15];
}

// ---------------------------------------------------------------------------

const AffineTransform AffineTransform::IDENTITY = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Applies t1 first and t2 second, the reverse of the reading order of Mat4 products. A translation
// by 10 followed by a scale of 2 gives tx = 20.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                               t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                               t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // A transform that flattens the plane cannot be undone; the caller gets the identity, unlike
    // Mat4::getInversed.
    if (std::fabs(det) < 1e-12f) return AffineTransform::IDENTITY;
    float inv = 1.0f / det;
    // The new offset is the old one sent through the inverse and negated. Scale 2 with tx 10 has
    // determinant 4 and inverts to scale 0.5 with tx -5, so 30 goes back to 10.
    return AffineTransformMake(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx),
                               inv * (t.b * t.tx - t.a * t.ty));
}

// m must have room for 16 floats. Setting m[10] to 1 leaves z unchanged.
void CGAffineToGL(const AffineTransform& t, float* m) {
    for (int i = 0; i < 16; ++i) m[i] = 0.0f;
    m[0] = t.a; m[1] = t.b; m[4] = t.c; m[5] = t.d;
    m[12] = t.tx; m[13] = t.ty;
    m[10] = 1.0f; m[15] = 1.0f;
}

// Reads just the 2D part; any z, depth or perspective terms in m are dropped.
void GLToCGAffine(const float* m, AffineTransform* t) {
    t->a = m[0]; t->b = m[1]; t->c = m[4]; t->d = m[5];
    t->tx = m[12]; t->ty = m[13];
}

} // namespace cocos2d
