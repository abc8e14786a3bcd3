// The easing curves from their definitions. The endpoints are returned as written constants rather
// than computed, so a tween that samples t = 1 lands on its target to the last bit.
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace dh {
namespace {

// A linear ramp with a decaying sine laid over it, times a gain that starts at 2.2 and falls to 1:
// the ramp rises fast, overshoots by about 8 % just past the middle, dips under the end once and
// settles. The sine's frequency rises with t³, so the swings come quicker as it settles.
float Spring(float t) {
    const float swing = std::sin(t * std::numbers::pi_v<float> * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f);
    return (swing + t) * (1.0f + 1.2f * (1.0f - t));
}

// On the first half the cubic u²((s+1)u − s) of u = 2t, which dips below 0 before it rises; the
// second half is the same curve turned about the end point, so it overshoots and comes back. The
// overshoot constant 1.70158 gives a 10 % overshoot on a curve that covers the whole way; scaled by
// 1.525 it gives the same 10 % on halves that cover half the way each.
float InOutBack(float t) {
    constexpr float s = 1.70158f * 1.525f;
    const float u = 2.0f * t;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    const float w = u - 2.0f;
    return 0.5f * (w * w * ((s + 1.0f) * w + s) + 2.0f);
}

// 1 − 2^(−10t) stops short of 1 by 2^(−10) at t = 1; the end is set exactly instead.
float OutExpo(float t) { return 1.0f - std::exp2(-10.0f * t); }

struct Named {
    Ease ease;
    std::string_view name;
};
constexpr std::array<Named, 4> kNames{{
    {Ease::Linear, "linear"},
    {Ease::Spring, "spring"},
    {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseOutExpo, "easeOutExpo"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

float EaseAt(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN reads as the start
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Spring: return Spring(t);
        case Ease::EaseInOutBack: return InOutBack(t);
        case Ease::EaseOutExpo: return OutExpo(t);
    }
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const Named& n : kNames)
        if (SameLetters(n.name, name)) return n.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) return n.name;
    return "linear";
}

}  // namespace dh
