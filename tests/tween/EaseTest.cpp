// The shapes of the eases: exact ends, the overshoots each promises, and their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/tween/Ease.h"

namespace dh {
namespace {

constexpr std::array kEases{Ease::Linear, Ease::Spring, Ease::EaseInOutBack, Ease::EaseOutExpo};

struct Curve {
    std::vector<float> t, v;
    float Max(float from, float to) const { return Extreme(from, to, true); }
    float Min(float from, float to) const { return Extreme(from, to, false); }
    float Extreme(float from, float to, bool max) const {
        float best = max ? -1e9f : 1e9f;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] >= from && t[i] <= to) best = max ? std::max(best, v[i]) : std::min(best, v[i]);
        return best;
    }
};

Curve Sample(Ease e) {
    Curve c;
    for (int i = 0; i <= 1000; ++i) {
        c.t.push_back(static_cast<float>(i) / 1000.0f);
        c.v.push_back(EaseAt(e, c.t.back()));
    }
    return c;
}

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOneWithoutJumps) {
    for (Ease e : kEases) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseAt(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseAt(e, 1.0f), 1.0f);
        // Outside 0 … 1 the ends hold.
        EXPECT_EQ(EaseAt(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseAt(e, 1.5f), 1.0f);
        // The exact ends are the limits of the curve, not patches over a gap.
        EXPECT_NEAR(EaseAt(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(EaseAt(e, 1.0f - 1e-4f), 1.0f, 0.01f);
        Curve c = Sample(e);
        for (std::size_t i = 1; i < c.v.size(); ++i) ASSERT_LT(std::fabs(c.v[i] - c.v[i - 1]), 0.05f) << c.t[i];
    }
}

TEST(EaseTest, SpringOvershootsThenSettlesOnTheEnd) {
    Curve c = Sample(Ease::Spring);
    const float peak = c.Max(0, 1);
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    // The peak comes before the end, then the curve swings back under 1 and closes in on it.
    auto peakAt = c.t[static_cast<std::size_t>(std::max_element(c.v.begin(), c.v.end()) - c.v.begin())];
    EXPECT_LT(peakAt, 0.75f);
    EXPECT_LT(c.Min(peakAt, 1), 1.0f);
    EXPECT_LT(std::fabs(c.Max(0.9f, 1) - 1), 0.01f);
    EXPECT_LT(std::fabs(c.Min(0.9f, 1) - 1), 0.01f);
    EXPECT_GE(c.Min(0, 1), 0.0f);  // it never goes back behind the start
}

TEST(EaseTest, InOutBackPullsBackByATenthEarlyAndOvershootsByATenthLate) {
    Curve c = Sample(Ease::EaseInOutBack);
    // The 1.525 scaling of the overshoot constant is what makes each swing a tenth of the way.
    EXPECT_NEAR(c.Min(0, 0.5f), -0.1f, 0.002f);
    EXPECT_NEAR(c.Max(0.5f, 1), 1.1f, 0.002f);
    EXPECT_GE(c.Min(0.5f, 1), 0.0f);
    EXPECT_LE(c.Max(0, 0.5f), 1.0f);
    EXPECT_NEAR(EaseAt(Ease::EaseInOutBack, 0.5f), 0.5f, 1e-6f);
    for (float t : {0.1f, 0.25f, 0.4f})  // the second half is the first turned about the middle
        EXPECT_NEAR(EaseAt(Ease::EaseInOutBack, t) + EaseAt(Ease::EaseInOutBack, 1 - t), 1.0f, 1e-5f);
}

TEST(EaseTest, OutExpoRisesStrictlyAndFollowsItsFormula) {
    Curve c = Sample(Ease::EaseOutExpo);
    for (std::size_t i = 1; i < c.v.size(); ++i) ASSERT_GT(c.v[i], c.v[i - 1]) << c.t[i];
    EXPECT_NEAR(EaseAt(Ease::EaseOutExpo, 0.1f), 0.5f, 1e-6f);  // 1 − 2⁻¹
    EXPECT_NEAR(EaseAt(Ease::EaseOutExpo, 0.5f), 1.0f - 1.0f / 32, 1e-6f);
    EXPECT_NEAR(EaseAt(Ease::Linear, 0.3f), 0.3f, 1e-7f);
}

TEST(EaseTest, NamesReadBackInAnyLetterCase) {
    for (Ease e : kEases) EXPECT_EQ(ParseEase(EaseName(e)), e);
    EXPECT_EQ(ParseEase("easeInOutBack"), Ease::EaseInOutBack);
    EXPECT_EQ(ParseEase("EASEOUTEXPO"), Ease::EaseOutExpo);
    EXPECT_EQ(ParseEase("Spring"), Ease::Spring);
    EXPECT_EQ(ParseEase("bounce"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
}

}  // namespace
}  // namespace dh
