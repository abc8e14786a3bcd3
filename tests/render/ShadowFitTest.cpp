// The sun's view-projection over the casters near the camera, against values recorded from the
// first, hand-written fit (to 1e-5): an oblique sun, one straight down and one nearly straight up
// (the other up vector), no direction at all (straight down), and a low sun over a far centre. A map
// of no size snaps to texels as wide as the sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace dh {
namespace {

TEST(ShadowFitTest, TheLightsFitMatchesTheRecordedValues) {
    struct Row {
        Vec3 lightDirection, centre;
        float radius;
        float want[16];
    };
    // clang-format off
    const Row rows[] = {
        {{-0.4, -0.8, 0.3}, {12, 0, -30}, 60,
         {0.01, -0.0113066435, -0.0035333263, 0, -0, 0.008833315, -0.0070666526, 0, 0.013333334, 0.008479982, 0.0026499948, 0, 2, 2, 0.6218998, 1}},
        {{0, -1, 0}, {5, 2, 7}, 40,
         {0.025, 0, 0, 0, 0, 0, -0.0125, 0, -0, 0.025, 0, 0, -0, -0, 0.525, 1}},
        {{0.1, 0.995, 0}, {-100, 3, 250}, 80,
         {-0.0124373445, 0, 0.0006249922, 0, 0.0012499844, -0, 0.0062186723, 0, 0, 0.0125, 0, 0, -0, -2, 0.54384315, 1}},
        {{0, 0, 0}, {1, 1, 1}, 10,
         {0.1, 0, 0, 0, 0, 0, -0.05, 0, -0, 0.1, 0, 0, -0, -0, 0.55, 1}},
        {{1, -0.2, 0}, {300.5, -2, 41}, 35,
         {0, 0.0056033186, 0.014008296, 0, 0, 0.028016591, -0.0028016593, 0, -0.028571429, 0, 0, 0, 2, -0, -3.7150962, 1}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "light (" << r.lightDirection.x << ", " << r.lightDirection.y
                                        << ", " << r.lightDirection.z << ")");
        const Mat4 m = FitShadow(r.lightDirection, r.centre, r.radius, 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m.m[i], r.want[i], 1e-5f * std::max(1.0f, std::fabs(r.want[i]))) << "element " << i;
    }
}

}  // namespace
}  // namespace dh
