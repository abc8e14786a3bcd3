// Rotations from an angle and axis, Euler angles and a look direction, on GLM; the Euler read-back
// and the blend are the engine's own.
#include "platform/runtime/Math.h"

#include <numbers>

#include "platform/runtime/internal/GlmConvert.h"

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
    return internal::FromGlm(glm::angleAxis(degrees * kDegToRad, internal::ToGlm(Normalized(axis))));
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return internal::FromGlm(glm::angleAxis(yDeg * kDegToRad, glm::vec3(0, 1, 0)) *
                             glm::angleAxis(xDeg * kDegToRad, glm::vec3(1, 0, 0)) *
                             glm::angleAxis(zDeg * kDegToRad, glm::vec3(0, 0, 1)));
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

float Quat::EulerY() const {
    // As EulerAngles() works it out.
    const float sinX = 2.0f * (w * x - y * z);
    if (std::fabs(sinX) >= 0.99999f)
        return Wrap360(std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg);
    return Wrap360(std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg);
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (Length(f) < 1e-6f) return Identity();
    // The basis is built here rather than by GLM's look-at, which stops normalising the side once it
    // is shorter than about 0.003 and so bends views within a fifth of a degree of up.
    Vec3 r = Normalized(Cross(up, f));
    if (Length(r) < 1e-6f) {
        // Up along the view: any side will do. The world's x made square to the view, or its z
        // when the view runs along x.
        const Vec3 side = std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        r = Normalized(side - f * Dot(side, f));
    }
    const Vec3 u = Cross(f, r);
    Quat q = internal::FromGlm(
        glm::quat_cast(glm::mat3(internal::ToGlm(r), internal::ToGlm(u), internal::ToGlm(f))));
    // The same rotation either sign; the engine's is w positive whenever the turn is under 120
    // degrees (a positive trace), and GLM's the largest component positive.
    if (r.x + u.y + f.z > 0 && q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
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
    // angle. Clip poses, creatures' turns and cameras blend with it every frame. GLM's exact slerp
    // would move every blend by up to 3e-5 from these weights, so the blend stays this one.
    constexpr float kMu = 1.85298109f;
    constexpr float u[8] = {1.0f / (1 * 3),  1.0f / (2 * 5),  1.0f / (3 * 7),  1.0f / (4 * 9),
                            1.0f / (5 * 11), 1.0f / (6 * 13), 1.0f / (7 * 15), kMu / (8 * 17)};
    constexpr float v[8] = {1.0f / 3,  2.0f / 5,  3.0f / 7,  4.0f / 9,
                            5.0f / 11, 6.0f / 13, 7.0f / 15, kMu * 8 / 17};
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
