// A 4×4 float matrix, column-major as OpenGL takes it: m[column * 4 + row]. Points are columns,
// so `a * b` applies b first.
#pragma once

#include "platform/runtime/Math.h"

namespace dh {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Rotation(Quat q);
    static Mat4 Scaling(Vec3 s);
    // Scale, then rotate, then translate: how a transform places its local space in its parent's.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // OpenGL clip space (NDC z in −1 … 1) from a view space whose camera looks along +z, x right,
    // y up: the view space of our cameras. Vertical field of view in degrees.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // OpenGL clip space from a box of that view space: x over left … right, y over bottom … top, z
    // over near … far.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // The view space of an eye looking at `target` with `up` up; with up along the view (or the eye
    // on the target), the view of a camera turned by Quat::LookRotation.
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    // With the perspective divide (w ≠ 1 after a projection).
    Vec3 MultiplyPoint(Vec3 p) const;
    // The affine part only: faster, and exact for transforms without projection.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    // Row-vector form for clip-space tests: returns x, y, z, w of M·(p, 1).
    void MultiplyHomogeneous(Vec3 p, float out[4]) const;

    Mat4 Transposed() const;
    // The general inverse; a singular matrix gives the identity (and `ok` false).
    Mat4 Inverse(bool* ok = nullptr) const;
};

}  // namespace dh
