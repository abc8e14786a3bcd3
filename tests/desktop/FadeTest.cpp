// The game's sound fades out, rather than stopping, while it is not to be heard, and back in after:
// a twentieth left after the fade's time, silent soon after, whole again once heard.
#include <gtest/gtest.h>

#include "app/desktop/audio/Fade.h"

namespace dh::desktop {
namespace {

TEST(FadeTest, TheGainGlidesOutAndBackIn) {
    constexpr int kRate = 1000;
    Fade fade(kRate, 0.35f);
    EXPECT_FLOAT_EQ(fade.Next(1), 1);
    float g = 1;
    for (int i = 0; i < kRate / 10; ++i) g = fade.Next(0);
    EXPECT_GT(g, 0.3f) << "no sudden stop: a tenth of a second in, much is still heard";
    EXPECT_LT(g, 0.6f);
    for (int i = 0; i < kRate / 4; ++i) g = fade.Next(0);
    EXPECT_NEAR(g, 0.05f, 0.02f) << "a twentieth left after 0.35 s";
    for (int i = 0; i < kRate * 2; ++i) g = fade.Next(0);
    EXPECT_EQ(g, 0) << "then silent";
    for (int i = 0; i < kRate * 2; ++i) g = fade.Next(1);
    EXPECT_EQ(g, 1) << "and whole again once heard";
}

}  // namespace
}  // namespace dh::desktop
