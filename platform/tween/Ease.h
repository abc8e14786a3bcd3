// The easing curves tweens follow: each maps the share of a tween's time gone by, 0 … 1, to the share
// of the way covered. Every curve starts at exactly 0 and ends at exactly 1; some leave 0 … 1 between.
// Eases are named as remote configuration names them ("easeOutExpo"), or by the enum in code.
#pragma once

#include <optional>
#include <string_view>

namespace dh {

enum class Ease {
    Linear,
    Spring,         // overshoots the end, swings back under it and settles
    EaseInOutBack,  // pulls back before it starts and overshoots before it lands
    EaseOutExpo,    // fast start, exponential approach to the end: what a tween uses when none is named
};

// The eased share at `t` (clamped to 0 … 1).
float EaseAt(Ease ease, float t);

// "linear", "spring", "easeInOutBack", "easeOutExpo" (letter case ignored); nothing for other names.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace dh
