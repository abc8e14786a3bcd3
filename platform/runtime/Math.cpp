// Quaternion helpers that are too long to sit in the header.
#include "platform/runtime/Math.h"

#include <numbers>

namespace dh {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalized(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Y * X * Z.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        float ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        return {Wrap360(ex), Wrap360(ey), 0.0f};
    }
    ex = std::asin(sinX) * kRadToDeg;
    float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (Length(f) < 1e-6f) return Identity();
    Vec3 r = Normalized(Cross(up, f));
    if (Length(r) < 1e-6f) r = {1, 0, 0};
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Slerp(Quat a, Quat b, float t) {
    float x = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (x < 0) {  // the shorter way round
        b = {-b.x, -b.y, -b.z, -b.w};
        x = -x;
    }
    // The two weights sin((1 - t)θ) / sin θ and sin(tθ) / sin θ, with cos θ = x, as a polynomial in
    // x (a truncated series whose last term is scaled to take up the rest): no acos or sine, and
    // within a few hundred-thousandths of the exact weights (under a hundredth of a degree) at every
    // angle. Clip poses, creatures' turns and cameras blend with it every frame.
    constexpr float kMu = 1.85298109f;
    constexpr float u[8] = {1.0f / (1 * 3), 1.0f / (2 * 5),  1.0f / (3 * 7),  1.0f / (4 * 9),
                            1.0f / (5 * 11), 1.0f / (6 * 13), 1.0f / (7 * 15), kMu / (8 * 17)};
    constexpr float v[8] = {1.0f / 3, 2.0f / 5, 3.0f / 7, 4.0f / 9, 5.0f / 11, 6.0f / 13, 7.0f / 15, kMu * 8 / 17};
    const float xm1 = x - 1, s = 1 - t, t2 = t * t, s2 = s * s;
    float wb = 1, wa = 1;
    for (int i = 7; i >= 0; --i) {
        wb = 1 + (u[i] * t2 - v[i]) * xm1 * wb;
        wa = 1 + (u[i] * s2 - v[i]) * xm1 * wa;
    }
    wb *= t;
    wa *= s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace dh
