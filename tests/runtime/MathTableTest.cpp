// The rotations' arithmetic against recorded values: angle-axis and Euler construction with the
// read-back of Euler angles (poles included), look rotations in every quadrant and their degenerate
// cases, products, rotated vectors and blends. The values were recorded from the engine's first,
// hand-written arithmetic; whatever does the sums, results stay within 1e-5 of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/Math.h"

namespace dh {
namespace {

// Within 1e-5, relative to the value's size once it is over 1.
void ExpectClose(float got, float want, const char* what) {
    EXPECT_NEAR(got, want, 1e-5f * std::max(1.0f, std::fabs(want))) << what;
}
void ExpectClose(Vec3 got, Vec3 want) {
    ExpectClose(got.x, want.x, "x");
    ExpectClose(got.y, want.y, "y");
    ExpectClose(got.z, want.z, "z");
}
void ExpectClose(Quat got, Quat want) {
    ExpectClose(got.x, want.x, "x");
    ExpectClose(got.y, want.y, "y");
    ExpectClose(got.z, want.z, "z");
    ExpectClose(got.w, want.w, "w");
}
// Angles in degrees compare on the circle: 359.99999 is 0.
void ExpectSameAngles(Vec3 got, Vec3 want) {
    for (auto [g, w] : {std::pair{got.x, want.x}, std::pair{got.y, want.y}, std::pair{got.z, want.z}})
        EXPECT_NEAR(std::remainder(g - w, 360.0f), 0.0f, 1e-4f) << g << " against " << w;
}

TEST(MathTableTest, AngleAxisAndEulerBuildTheRecordedRotationsAndEulerReadsThemBack) {
    struct AngleAxisRow {
        float degrees;
        Vec3 axis;  // need not be unit; a zero axis leaves only the angle's cosine
        Quat want;
    };
    // clang-format off
    const AngleAxisRow angleAxis[] = {
        {0, {0, 1, 0}, {0, 0, 0, 1}},
        {90, {0, 1, 0}, {0, 0.70710677, 0, 0.70710677}},
        {-45, {1, 0, 0}, {-0.38268346, -0, -0, 0.9238795}},
        {30, {0, 0, 2}, {0, 0, 0.25881904, 0.9659258}},
        {720, {1, 1, 1}, {1.00947126e-7, 1.00947126e-7, 1.00947126e-7, 1}},
        {200, {0.3, -0.5, 0.8}, {0.29844183, -0.49740297, 0.79584485, -0.1736482}},
        {45, {0, 0, 0}, {0, 0, 0, 0.9238795}},
    };
    // clang-format on
    for (const auto& r : angleAxis) {
        SCOPED_TRACE(testing::Message() << "AngleAxis(" << r.degrees << ")");
        ExpectClose(Quat::AngleAxis(r.degrees, r.axis), r.want);
    }

    // Z, then X, then Y; the read-back lies in [0, 360) and, within about a quarter of a degree of
    // a pole, puts the whole turn about the vertical into y.
    struct EulerRow {
        Vec3 degrees;
        Quat want;
        Vec3 readBack;
    };
    // clang-format off
    const EulerRow euler[] = {
        {{0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}},
        {{10, 20, 30}, {0.12767944, 0.14487813, 0.23929833, 0.9515485}, {9.999998, 19.999998, 30}},
        {{-30, 45, -60}, {-0.39190382, 0.20056215, -0.3604234, 0.82236314}, {330, 45, 300}},
        {{90, 0, 0}, {0.70710677, 0, 0, 0.70710677}, {90, -0, 0}},
        {{-90, 30, 0}, {-0.68301266, 0.1830127, 0.1830127, 0.68301266}, {270, 29.999996, 0}},
        {{90, 40, 25}, {0.7010574, 0.092295945, -0.092295945, 0.7010574}, {90, 14.999998, 0}},
        {{89.9, 10, 20}, {0.7038197, -0.06146869, 0.061788112, 0.7050118}, {90, 350.00003, 0}},
        {{180, 0, 0}, {1, 0, 0, -4.371139e-8}, {0, 180, 180}},
        {{0, 180, 0}, {0, 1, 0, -4.371139e-8}, {-0, 180.00001, 0}},
        {{370, -20, 725}, {-0.07820444, 0.17656668, -0.05791322, -0.9794663}, {10.000008, 340, 4.999991}},
        {{45, -135, 170}, {-0.83754164, -0.22028148, 0.38302225, -0.32139382}, {45.000004, 225.00001, 169.99999}},
        {{0.001, 0, 0}, {8.726646e-6, 0, 0, 1}, {0.0009999999, 0, 0}},
        {{-89.9995, 12, -7}, {-0.70643073, 0.030844078, 0.03084305, 0.7064369}, {270, 5, 0}},
    };
    // clang-format on
    for (const auto& r : euler) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << r.degrees.x << ", " << r.degrees.y << ", " << r.degrees.z << ")");
        const Quat q = Quat::Euler(r.degrees);
        ExpectClose(q, r.want);
        ExpectSameAngles(q.EulerAngles(), r.readBack);
        ExpectSameAngles(r.want.EulerAngles(), r.readBack);
        EXPECT_EQ(q.EulerY(), q.EulerAngles().y);
    }
}

TEST(MathTableTest, LookRotationGivesTheRecordedRotationsWithTheirSigns) {
    // Every branch of the basis-to-rotation conversion, half turns, an up along the view (any side
    // will do) and a zero forward (no turn). Under 120 degrees of turn w stays positive.
    struct Row {
        Vec3 forward, up;
        Quat want;
    };
    // clang-format off
    const Row rows[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0, 1}},
        {{0, 0, -1}, {0, 1, 0}, {0, 1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0.70710677, 0, 0.70710677}},
        {{-1, 0, 0}, {0, 1, 0}, {0, -0.70710677, -0, 0.70710677}},
        {{0.3, -0.2, 0.9}, {0, 1, 0}, {0.102362186, 0.15931864, -0.016611097, 0.98176557}},
        {{-0.7, 0.1, -0.7}, {0, 1, 0}, {0.019254956, 0.9227093, 0.046485577, -0.38219872}},
        {{0, 0, -1}, {0, -1, 0}, {1, 0, 0, 0}},
        {{0, 0, 1}, {0, -1, 0}, {0, 0, 1, 0}},
        {{0, 1, 0}, {0, 1, 0}, {-0.70710677, 0, 0, 0.70710677}},
        {{0, -5, 0}, {0, 1, 0}, {0.70710677, 0, 0, 0.70710677}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}},
        {{0.01, 0, -1}, {0, 1, 0}, {0, 0.9999875, 0, 0.0049998127}},
        {{1, 2, 3}, {0, 0, 1}, {0.07232954, 0.30639288, 0.9237624, 0.21807073}},
        {{-0.5, 0, -0.866}, {0, 1, 0}, {0, 0.96592414, 0, -0.2588252}},
        {{0.5, -0.1, -0.8}, {0.2, 1, 0}, {0.094598, 0.9553472, -0.027584018, 0.27857155}},
        {{3, 0, -0.2}, {0, 1, 0}, {0, 0.73024625, 0, 0.6831841}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "LookRotation(" << r.forward.x << ", " << r.forward.y << ", " << r.forward.z << ")");
        ExpectClose(Quat::LookRotation(r.forward, r.up), r.want);
    }
}

TEST(MathTableTest, ProductsAndRotatedVectorsMatchTheRecordedValues) {
    struct Row {
        Vec3 aDegrees, bDegrees, v;
        Quat ab;
        Vec3 aTimesV, inverseATimesV;
    };
    // clang-format off
    const Row rows[] = {
        {{10, 20, 30}, {-30, 45, -60}, {1, 2, 3}, {-0.3681283, 0.26222378, -0.06378424, 0.8897481}, {1.0171415, 1.6771965, 3.1862886}, {1.1844704, 2.2242987, 2.7657774}},
        {{0, 0, 0}, {90, 40, 25}, {-4, 0.5, 7}, {0.7010574, 0.092295945, -0.092295945, 0.7010574}, {-4, 0.5, 7}, {-4, 0.5, 7}},
        {{45, -135, 170}, {45, -135, 170}, {0, 0, 1}, {0.53836143, 0.14159423, -0.24620196, -0.7934119}, {-0.49999994, -0.7071068, -0.49999976}, {-0.7831884, 0.36961603, -0.49999976}},
        {{370, -20, 725}, {0.001, 0, 0}, {100, -50, 0.25}, {-0.078212984, 0.17656617, -0.057914764, -0.97946566}, {100.06309, -40.513275, 29.088085}, {88.89121, -63.126297, -24.768639}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "a = Euler(" << r.aDegrees.x << ", " << r.aDegrees.y << ", " << r.aDegrees.z << ")");
        const Quat a = Quat::Euler(r.aDegrees), b = Quat::Euler(r.bDegrees);
        ExpectClose(a * b, r.ab);
        ExpectClose(a * r.v, r.aTimesV);
        ExpectClose(a.Inverse() * r.v, r.inverseATimesV);
    }
}

TEST(MathTableTest, SlerpMatchesTheRecordedBlends) {
    // Both ends, near and equal rotations, past a half turn (the shorter way), and a quarter turn's
    // worth of quaternion angle where the weights are furthest from a straight blend.
    struct Row {
        Vec3 fromDegrees, toDegrees;
        float t;
        Quat want;
    };
    // clang-format off
    const Row rows[] = {
        {{10, 20, 30}, {40, -60, 80}, 0, {0.12767944, 0.14487813, 0.23929833, 0.9515485}},
        {{10, 20, 30}, {40, -60, 80}, 0.3, {0.07119115, -0.081576906, 0.41090998, 0.9052242}},
        {{10, 20, 30}, {40, -60, 80}, 1, {-0.075110465, -0.5503156, 0.6541003, 0.51348203}},
        {{0, 0, 0}, {0, 179, 0}, 0.5, {0, 0.7040023, 0, 0.7101729}},
        {{0, 0, 0}, {0, 181, 0}, 0.25, {0, -0.38065755, 0, 0.92470455}},
        {{10, 20, 30}, {10.01, 20, 30}, 0.5, {0.12772062, 0.1448664, 0.23929006, 0.95154685}},
        {{10, 20, 30}, {10, 20, 30}, 0.7, {0.12767944, 0.14487813, 0.23929833, 0.95154846}},
        {{0, 0, 0}, {180, 0, 0}, 0.5, {-0.70708775, 0, 0, 0.7070878}},
        {{-30, 45, -60}, {90, 40, 25}, 0.9, {0.61342096, 0.11328162, -0.13390051, 0.770037}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "Slerp to Euler(" << r.toDegrees.x << ", " << r.toDegrees.y << ", "
                                        << r.toDegrees.z << ") at " << r.t);
        ExpectClose(Slerp(Quat::Euler(r.fromDegrees), Quat::Euler(r.toDegrees), r.t), r.want);
    }
}

}  // namespace
}  // namespace dh
