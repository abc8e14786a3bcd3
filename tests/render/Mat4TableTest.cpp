// Matrices against recorded values: rotation and TRS matrices, their inverses (a singular one
// included), points and vectors through them, projections and their inverses, and products. The
// values were recorded from the engine's first, hand-written arithmetic; whatever does the sums,
// results stay within 1e-5 of them (relative to the value's size once it is over 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Mat4.h"

namespace dh {
namespace {

using Sixteen = float[16];

void ExpectClose(float got, float want, int i) {
    EXPECT_NEAR(got, want, 1e-5f * std::max(1.0f, std::fabs(want))) << "element " << i;
}
// Compares in storage order, which is column by column: elements 0 to 3 are the image of the x
// axis and 12 to 14 hold the translation. Taking the array by reference keeps its length in the
// type, so only a full sixteen values will bind.
void ExpectClose(const Mat4& got, const Sixteen& want) {
    for (int i = 0; i < 16; ++i) ExpectClose(got.m[i], want[i], i);
}
// Here the reported element is the component, 0 for x to 2 for z, not a place in a matrix.
void ExpectClose(Vec3 got, Vec3 want) {
    ExpectClose(got.x, want.x, 0);
    ExpectClose(got.y, want.y, 1);
    ExpectClose(got.z, want.z, 2);
}

// Each row is one placement taken through the whole chain: angles to quaternion, rotation matrix,
// TRS, inverse, then one point sent through the TRS in three ways.
TEST(Mat4TableTest, TransformMatricesTheirInversesAndWhatTheyDoToPointsMatchTheRecordedValues) {
    // Mirrored, squashed and flattened (singular: the identity, not ok) placements.
    struct Row {
        Vec3 position, eulerDegrees, scale, point;
        // In trs each of the first three columns is the rotation's column times that axis's scale.
        // With scale {2, 0.5, -1}, 0.6597396 becomes 1.3194792 in the first column and 0.6123724
        // becomes -0.6123724 in the third.
        Sixteen rotation, trs, inverse;
        bool invertible;
        // A point takes the translation and a vector does not, so point3x4 is vector plus
        // position: in the second row 0.29459703 + 1 = 1.294597. The projective result is the same
        // because a TRS leaves w at 1.
        Vec3 point3x4, vector, pointProjective;
    };
    // clang-format off
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true,
         {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}, {-1, 0.5, 4},
         {0.8434933, 0.49240386, -0.21461019, 0, -0.41841203, 0.85286856, 0.31232452, 0, 0.3368241, -0.17364816, 0.9254166, 0, 0, 0, 0, 1},
         {0.8434933, 0.49240386, -0.21461019, 0, -0.41841203, 0.85286856, 0.31232452, 0, 0.3368241, -0.17364816, 0.9254166, 0, 1, 2, 3, 1},
         {0.8434933, -0.41841203, 0.3368241, 0, 0.49240384, 0.85286856, -0.17364816, 0, -0.21461019, 0.31232452, 0.9254166, 0, -1.1844704, -2.2242987, -2.7657774, 1.0000001}, true,
         {1.294597, 1.2394378, 7.0724387}, {0.29459703, -0.76056224, 4.0724387}, {1.294597, 1.2394378, 7.0724387}},
        {{-5, 0.5, 12}, {-30, 45, -60}, {2, 0.5, -1}, {3, 3, 3},
         {0.6597396, -0.74999994, -0.047367245, 0, 0.4355957, 0.43301272, -0.7891491, 0, 0.6123724, 0.49999994, 0.6123724, 0, 0, 0, 0, 1},
         {1.3194792, -1.4999999, -0.09473449, 0, 0.21779785, 0.21650636, -0.39457455, 0, -0.6123724, -0.49999994, -0.6123724, 0, -5, 0.5, 12, 1},
         {0.32986984, 0.8711915, -0.6123725, -0, -0.37500003, 0.8660256, -0.50000006, -0, -0.023683613, -1.5782984, -0.6123725, -0, 2.1210527, 22.862526, 4.536608, 1.0000001}, true,
         {-2.225286, -4.85048, 8.694956}, {2.774714, -5.35048, -3.3050444}, {-2.225286, -4.85048, 8.694956}},
        {{100, -3, 7}, {90, 40, 25}, {0.01, 3, 3}, {0.2, -7, 1},
         {0.9659258, 0, -0.258819, 0, 0.258819, 0, 0.9659258, 0, 0, -1, 0, 0, 0, 0, 0, 1},
         {0.009659258, 0, -0.0025881901, 0, 0.7764571, 0, 2.8977776, 0, 0, -3, 0, 0, 100, -3, 7, 1},
         {96.59259, 0.08627301, 0, 0, 0, 0, -0.33333334, 0, -25.881903, 0.3219753, 0, 0, -9478.086, -10.881127, -1, 1}, true,
         {94.566734, -6, -13.28496}, {-5.433268, -3, -20.28496}, {94.566734, -6, -13.28496}},
        {{4, 5, 6}, {45, -135, 170}, {0, 1, 1}, {1, 1, 1},
         {0.60954005, 0.12278786, -0.7831884, 0, 0.6151918, -0.69636405, 0.36961603, 0, -0.49999994, -0.7071068, -0.49999976, 0, 0, 0, 0, 1},
         {0, 0, -0, 0, 0.6151918, -0.69636405, 0.36961603, 0, -0.49999994, -0.7071068, -0.49999976, 0, 4, 5, 6, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false,
         {4.115192, 3.596529, 5.8696165}, {0.11519188, -1.4034709, -0.13038373}, {4.115192, 3.596529, 5.8696165}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "TRS at (" << r.position.x << ", " << r.position.y << ", " << r.position.z << ")");
        const Quat q = Quat::Euler(r.eulerDegrees);
        ExpectClose(Mat4::Rotation(q), r.rotation);
        const Mat4 m = Mat4::TRS(r.position, q, r.scale);
        ExpectClose(m, r.trs);
        // Starts as the opposite of the expected answer, so the check below fails if Inverse
        // leaves the flag unwritten, for invertible and singular rows alike.
        bool ok = !r.invertible;
        // The last row's x scale of 0 makes the first column all zeros, so no inverse exists and
        // the identity is wanted in its place.
        ExpectClose(m.Inverse(&ok), r.inverse);
        EXPECT_EQ(ok, r.invertible);
        ExpectClose(m.MultiplyPoint3x4(r.point), r.point3x4);
        ExpectClose(m.MultiplyVector(r.point), r.vector);
        ExpectClose(m.MultiplyPoint(r.point), r.pointProjective);
    }
}

// The camera looks along +z, so element 11 is 1 and w comes out as the point's depth. Element 5 is
// 1 / tan(half the vertical angle), 1.732 for 60 degrees, and element 0 is that divided by the
// aspect, 0.974 for 16:9.
TEST(Mat4TableTest, ProjectionsTheirInversesAndProjectedPointsMatchTheRecordedValues) {
    // A wide screen, a square one with a point just past the near plane, a very wide angle on a tall
    // screen, and a point behind the camera (negative w).
    struct Row {
        float fovYDegrees, aspect, nearPlane, farPlane;
        Vec3 point;
        // Elements 10 and 14 put the near plane at depth -1 and the far plane at 1. For planes 1
        // and 2 they are 3 and -4: z = 1 gives (3 - 4) / 1 = -1, and z = 2 gives (6 - 4) / 2 = 1.
        Sixteen projection, inverse;
        bool invertible;
        // Clip coordinates x, y, z, w before the divide; projected is the first three over the
        // fourth. In the first row 9.405821 / 10 = 0.9405821. With w = -8 in the last row, x and y
        // change sign, 10.149102 becoming -1.2686378.
        float homogeneous[4];
        Vec3 projected;
    };
    // clang-format off
    const Row rows[] = {
        {60, 1.7777778, 0.3, 1000, {1, 2, 10},
         {0.9742785, 0, 0, 0, 0, 1.7320507, 0, 0, 0, 0, 1.0006001, 1, 0, 0, -0.60018003, 0},
         {1.0264004, 0, 0, 0, 0, 0.57735026, 0, 0, 0, 0, 0, -1.6661667, 0, 0, 1, 1.6671666}, true,
         {0.9742785, 3.4641013, 9.405821, 10}, {0.09742785, 0.34641013, 0.9405821}},
        {90, 1, 0.01, 50, {-3, 0.5, 0.02},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.0004001, 1, 0, 0, -0.020004, 0},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -49.99, 0, 0, 1, 50.01}, true,
         {-3, 0.5, 4.000962e-6, 0.02}, {-150, 25, 0.00020004809}},
        {170, 0.5, 1, 2, {0.1, 0.2, 1.5},
         {0.17497744, 0, 0, 0, 0, 0.08748872, 0, 0, 0, 0, 3, 1, 0, 0, -4, 0},
         {5.7150226, 0, 0, 0, 0, 11.430045, 0, 0, 0, 0, 0, -0.25, 0, 0, 1, 0.75}, true,
         {0.017497744, 0.017497744, 0.5, 1.5}, {0.011665163, 0.011665163, 0.33333334}},
        {35, 1.25, 0.5, 300, {4, -2, -8},
         {2.5372755, 0, 0, 0, 0, 3.1715944, 0, 0, 0, 0, 1.0033389, 1, 0, 0, -1.0016694, 0},
         {0.39412352, 0, 0, 0, 0, 0.31529883, 0, 0, 0, 0, 0, -0.99833333, 0, 0, 1, 1.0016667}, true,
         {10.149102, -6.343189, -9.028381, -8}, {-1.2686378, 0.7928986, 1.1285477}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "Perspective(" << r.fovYDegrees << ", " << r.aspect << ")");
        const Mat4 p = Mat4::Perspective(r.fovYDegrees, r.aspect, r.nearPlane, r.farPlane);
        ExpectClose(p, r.projection);
        // Every row here is invertible, so starting at false is enough to prove that Inverse sets
        // the flag.
        bool ok = false;
        ExpectClose(p.Inverse(&ok), r.inverse);
        EXPECT_EQ(ok, r.invertible);
        float h[4];
        p.MultiplyHomogeneous(r.point, h);
        for (int i = 0; i < 4; ++i) ExpectClose(h[i], r.homogeneous[i], i);
        ExpectClose(p.MultiplyPoint(r.point), r.projected);
    }
}

// In a product the right-hand matrix acts first, and these values would not match if the operands
// were swapped.
TEST(Mat4TableTest, ProductsMatchTheRecordedValues) {
    // A camera's view-projection and its inverse (what the sky is drawn with), a parent's placement
    // times a child's, its transpose, and a translation times a scaling.
    const Sixteen viewProjection = {0.8217974,   -0.7247108,  0.3370262,  0.3368241, 0.47973847, 1.4772116,
                                    -0.17375237, -0.17364816, -0.2090901, 0.5409619, 0.9259719,  0.9254166,
                                    -1.1540041,  -3.852598,   -3.3676171, -2.7657774};
    const Sixteen viewProjectionInverse = {
        0.8657619,  0.50540346, -0.22027595, 0,          -0.2415703, 0.49240366, 0.18032064, 0,
        -1.6661661, -3.3323321, -4.998498,   -1.6661662, 2.0039902,  3.1606836,  5.9269137,  1.6671661};
    // The last column is the child's position taken through the parent: x is 1.3194792 * 100 +
    // 0.21779785 * -3 - 0.6123724 * 7 - 5, about 122.008.
    const Sixteen parentChild = {0.014330125, -0.01319479, 0.00066987134, 0,          -0.75,     -2.613574,
                                 -1.8480762,  0,           -0.6533935,    -0.6495191, 1.1837237, 0,
                                 122.00792,   -153.6495,   -0.5763321,    1};
    const Sixteen parentChildTransposed = {
        0.014330125,   -0.75,      -0.6533935, 122.00792,  -0.01319479, -2.613574, -0.6495191, -153.6495,
        0.00066987134, -1.8480762, 1.1837237,  -0.5763321, 0,           0,         0,          1};
    // Scaling acts first, so the translation stays {1, -2, 3}; the other order would scale it to
    // {2, -6, -12}.
    const Sixteen translationScaling = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -4, 0, 1, -2, 3, 1};

    // A view matrix is the inverse of the camera's placement, here the same pose as the second row
    // of the transform table.
    const Mat4 view = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 1, 1}).Inverse();
    // The projection copies view depth into w, so elements 3, 7, 11 and 15 of the product are the
    // view's third row unchanged.
    const Mat4 vp = Mat4::Perspective(60, 16.0f / 9, 0.3f, 1000) * view;
    ExpectClose(vp, viewProjection);
    ExpectClose(vp.Inverse(), viewProjectionInverse);
    const Mat4 ab = Mat4::TRS({-5, 0.5f, 12}, Quat::Euler(-30, 45, -60), {2, 0.5f, -1}) *
                    Mat4::TRS({100, -3, 7}, Quat::Euler(90, 40, 25), {0.01f, 3, 3});
    ExpectClose(ab, parentChild);
    ExpectClose(ab.Transposed(), parentChildTransposed);
    ExpectClose(Mat4::Translation({1, -2, 3}) * Mat4::Scaling({2, 3, -4}), translationScaling);
}

// LookAt is checked against the engine's own LookRotation and TRS, not against recorded numbers,
// so the two must agree even where the direction alone does not settle the orientation.
TEST(Mat4Test, LookAtIsTheViewOfACameraTurnedThatWayAndOrthographicFillsTheClipCube) {
    // An oblique view, one straight down with up along the view, and the eye on the target.
    struct Row {
        Vec3 eye, target, up;
    };
    // In the second row the direction {0, -12, 0} is parallel to up, so their cross product is
    // zero; in the third the direction itself is zero. Both need a fallback orientation, and
    // LookAt and LookRotation must choose the same one.
    const Row rows[] = {{{3, 4, -5}, {-1, 0.5f, 2}, {0, 1, 0}},
                        {{0, 10, 0}, {0, -2, 0}, {0, 1, 0}},
                        {{1, 1, 1}, {1, 1, 1}, {0, 1, 0}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "eye (" << r.eye.x << ", " << r.eye.y << ", " << r.eye.z << ")");
        // The direction goes in without being normalized, about 8.8 long in the first row, so
        // LookRotation has to cope with any length.
        const Mat4 camera = Mat4::TRS(r.eye, Quat::LookRotation(r.target - r.eye, r.up), {1, 1, 1});
        const Mat4 view = Mat4::LookAt(r.eye, r.target, r.up);
        // Camera space to world and back must change nothing, which holds only if the view is the
        // exact inverse of the camera's placement.
        ExpectClose(view * camera, Mat4::Identity().m);
    }
    // The arguments are left, right, bottom, top, near, far. Depth is positive ahead, as in the
    // perspective matrices, so z = 10 maps to -1 and z = 50 to 1.
    const Mat4 box = Mat4::Orthographic(-2, 6, 1, 3, 10, 50);
    ExpectClose(box.MultiplyPoint({-2, 1, 10}), {-1, -1, -1});
    ExpectClose(box.MultiplyPoint({6, 3, 50}), {1, 1, 1});
    // The middle of the box, x = (-2 + 6) / 2 = 2 and z = (10 + 50) / 2 = 30, lands at the origin
    // because orthographic depth is linear.
    ExpectClose(box.MultiplyPoint({2, 2, 30}), {0, 0, 0});
}

}  // namespace
}  // namespace dh
