/*
 * A 4x4 matrix for transforming points and vectors, and a compact 2D affine transform with free
 * functions to combine, invert and convert it. The matrix methods change the object in place,
 * while the static builders replace whatever dst held.
 */
#pragma once

#include "math/Vec2.h"

namespace cocos2d {

// Column-major 4x4 matrix (m[column * 4 + row]), the layout OpenGL takes.
class Mat4 {
public:
    // Translation is in m[12], m[13] and m[14].
    float m[16];

    Mat4();
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
         float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;

    static void createTranslation(float x, float y, float z, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    static void createRotationZ(float angleRadians, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top,
                                            float zNear, float zFar, Mat4* dst);

    void setIdentity();
    bool isIdentity() const;
    void multiply(const Mat4& other);
    Mat4 getInversed() const;
    // Returns false and leaves the matrix alone when the determinant is below 1e-12 in magnitude.
    bool inverse();
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateZ(float angleRadians);

    void transformPoint(Vec3* point) const;
    Vec3 transformPoint(const Vec3& point) const;
    // Treats the point as lying at z = 0 and discards the resulting z.
    Vec2 transformPoint(const Vec2& point) const;
    void transformVector(Vec4* vector) const;

    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other) { multiply(other); return *this; }
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }
};

// Maps x to a*x + c*y + tx and y to b*x + d*y + ty. It has no default values, so a plain local is
// uninitialized until it is assigned.
struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
AffineTransform AffineTransformInvert(const AffineTransform& t);
void CGAffineToGL(const AffineTransform& t, float* m);
void GLToCGAffine(const float* m, AffineTransform* t);

} // namespace cocos2d
