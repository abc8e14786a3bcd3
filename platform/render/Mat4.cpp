// Matrix products, projections, look-at and the general inverse, on GLM. Both store a matrix as
// sixteen floats, column after column.
#include "platform/render/Mat4.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "platform/runtime/internal/GlmConvert.h"

namespace dh {
namespace {

static_assert(sizeof(glm::mat4) == sizeof(Mat4::m));

// From the sixteen values rather than a bit_cast, which took every matrix through the stack.
glm::mat4 ToGlm(const Mat4& m) {
    const float* a = m.m;
    return {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]};
}

Mat4 FromGlm(const glm::mat4& g) { return std::bit_cast<Mat4>(g); }

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

using internal::ToGlm;

Mat4 Mat4::Translation(Vec3 t) { return FromGlm(glm::translate(glm::mat4(1), ToGlm(t))); }

Mat4 Mat4::Rotation(Quat q) { return FromGlm(glm::mat4_cast(ToGlm(q))); }

Mat4 Mat4::Scaling(Vec3 s) { return FromGlm(glm::scale(glm::mat4(1), ToGlm(s))); }

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    // Scaling the rotation's columns and setting the translation column is the product of the three,
    // without the two matrix products.
    glm::mat4 r = glm::scale(glm::mat4_cast(ToGlm(rotation)), ToGlm(scale));
    r[3] = glm::vec4(ToGlm(position), 1);
    return FromGlm(r);
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Our view space looks along +z: GLM's left-handed projection onto −1 … 1. Its five entries are
    // taken one by one: copying the whole matrix GLM built cost more than building it.
    const glm::mat4 g = glm::perspectiveLH_NO(fovYDegrees * kDegToRad, aspect, nearPlane, farPlane);
    Mat4 r;
    r.m[0] = g[0][0], r.m[5] = g[1][1], r.m[10] = g[2][2], r.m[11] = g[2][3], r.m[14] = g[3][2], r.m[15] = 0;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return FromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 forward = target - eye;
    if (Length(Cross(up, Normalized(forward))) > 1e-6f)
        return FromGlm(glm::lookAtLH(ToGlm(eye), ToGlm(target), ToGlm(up)));
    // No view, or up along it: the view of a camera the look rotation turns that way.
    return Rotation(Quat::LookRotation(forward, up).Inverse()) * Translation(-eye);
}

Mat4 operator*(const Mat4& a, const Mat4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

void Mat4::MultiplyHomogeneous(Vec3 p, float out[4]) const {
    const glm::vec4 h = ToGlm(*this) * glm::vec4(ToGlm(p), 1);
    out[0] = h.x, out[1] = h.y, out[2] = h.z, out[3] = h.w;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float h[4];
    MultiplyHomogeneous(p, h);
    const float w = std::fabs(h[3]) > 1e-20f ? h[3] : 1e-20f;
    return {h[0] / w, h[1] / w, h[2] / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    const glm::mat4 g = ToGlm(*this);
    return internal::FromGlm(glm::mat3(g) * ToGlm(p) + glm::vec3(g[3]));
}

Vec3 Mat4::MultiplyVector(Vec3 v) const { return internal::FromGlm(glm::mat3(ToGlm(*this)) * ToGlm(v)); }

Mat4 Mat4::Transposed() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Mat4 Mat4::Inverse(bool* ok) const {
    const glm::mat4 g = ToGlm(*this);
    if (std::fabs(glm::determinant(g)) < 1e-30f) {
        if (ok) *ok = false;
        return Identity();
    }
    if (ok) *ok = true;
    return FromGlm(glm::inverse(g));
}

}  // namespace dh
