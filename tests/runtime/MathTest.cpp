// Rotation blending: Slerp stays on the arc between its ends at an even pace, the shorter way round.
// Look rotations face their forward whatever the up.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/Math.h"

namespace dh {
namespace {

// The angle in degrees between two unit quaternions as rotations (through the chord, which stays
// precise for nearly equal rotations where an arc cosine would not).
double AngleBetween(Quat a, Quat b) {
    const double dot = double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z + double{a.w} * b.w;
    const double s = dot < 0 ? -1 : 1;
    const double dx = a.x - s * b.x, dy = a.y - s * b.y, dz = a.z - s * b.z, dw = a.w - s * b.w;
    const double px = a.x + s * b.x, py = a.y + s * b.y, pz = a.z + s * b.z, pw = a.w + s * b.w;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
    const double sum = std::sqrt(px * px + py * py + pz * pz + pw * pw);
    return 4 * std::atan2(chord, sum) * 180 / 3.14159265358979;
}

TEST(MathTest, SlerpTurnsAtAnEvenPaceAlongTheShorterArc) {
    const Vec3 axis = Normalized(Vec3{0.3f, 1, -0.2f});
    const Quat from = Quat::Euler(10, 20, 30);
    for (float degrees : {0.0f, 0.5f, 30.0f, 90.0f, 150.0f, 179.0f}) {
        const Quat to = Quat::AngleAxis(degrees, axis) * from;
        for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << degrees << " degrees at " << t);
            const Quat q = Slerp(from, to, t);
            EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0, 1e-4);
            // Where an exact blend would be: t of the way from `from` towards `to` about the axis.
            const Quat exact = Quat::AngleAxis(degrees * t, axis) * from;
            EXPECT_LT(AngleBetween(q, exact), 0.01);
        }
        // The same rotation with the other sign takes the same short way.
        const Quat flipped{-to.x, -to.y, -to.z, -to.w};
        EXPECT_LT(AngleBetween(Slerp(from, flipped, 0.5f), Quat::AngleAxis(degrees * 0.5f, axis) * from), 0.01);
    }
}

TEST(MathTest, LookRotationFacesForwardEvenWithUpAlongTheView) {
    // Along x, along up off every axis, and straight up (the case the usual up meets).
    for (Vec3 forward : {Vec3{1, 0, 0}, Vec3{-2, 0, 0}, Vec3{0.6f, 0.8f, 0}, Vec3{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "forward (" << forward.x << ", " << forward.y << ", " << forward.z << ")");
        const Quat q = Quat::LookRotation(forward, forward);
        EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w), 1.0, 1e-5);
        const Vec3 faces = q * Vec3{0, 0, 1}, want = Normalized(forward);
        EXPECT_NEAR(faces.x, want.x, 1e-5f);
        EXPECT_NEAR(faces.y, want.y, 1e-5f);
        EXPECT_NEAR(faces.z, want.z, 1e-5f);
    }
}

}  // namespace
}  // namespace dh
