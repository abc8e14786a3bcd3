// The named parameters of a tween, set in code with a chain of setters
//
//     TweenArgs().X(-800).Time(0.5f).Delay(0.1f).IsLocal(true).Ease(Ease::Spring)
//
// or as a hash of names and values, the form remote configuration and ported page code use:
//
//     TweenArgs{{"x", -800}, {"time", 0.5}, {"easetype", "spring"}, {"islocal", true}}
//
// Names: "x", "y", "z" (the target or start on that axis; an axis not named is left alone), "from",
// "to" (a value tween's ends), "time" (seconds, default 1), "delay" (seconds, default 0), "islocal"
// (local position rather than world position, default false), "easetype" (an Ease or its name,
// default easeOutExpo), "onupdate" (called each frame the tween moves), "ignoretimescale" (run on
// real time, default false). A name that is not known, or a value of the wrong kind, is logged and
// skipped.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/tween/Ease.h"

namespace dh {

// One value of the hash form: a number, a flag, a text (an ease's name), an Ease, or a callback.
class TweenValue {
public:
    using Callback = std::function<void(float)>;
    TweenValue(double v) : v_(v) {}  // NOLINT: implicit, the hash form lists plain values
    TweenValue(float v) : v_(static_cast<double>(v)) {}  // NOLINT
    TweenValue(int v) : v_(static_cast<double>(v)) {}    // NOLINT
    TweenValue(bool v) : v_(v) {}                        // NOLINT
    TweenValue(const char* v) : v_(std::string(v ? v : "")) {}  // NOLINT
    TweenValue(std::string_view v) : v_(std::string(v)) {}      // NOLINT
    TweenValue(const std::string& v) : v_(v) {}                 // NOLINT
    TweenValue(dh::Ease v) : v_(v) {}                           // NOLINT
    template <typename F>
        requires(std::invocable<F&, float> && !std::same_as<std::decay_t<F>, TweenValue>)
    TweenValue(F&& fn) : v_(Callback(std::forward<F>(fn))) {}  // NOLINT

private:
    friend class TweenArgs;
    std::variant<double, bool, std::string, dh::Ease, Callback> v_;
};

class TweenArgs {
public:
    TweenArgs() = default;
    TweenArgs(std::initializer_list<std::pair<std::string_view, TweenValue>> hash);

    // Sets one parameter by name, as the hash form does.
    TweenArgs& Set(std::string_view name, const TweenValue& value);

    TweenArgs& X(float v);
    TweenArgs& Y(float v);
    TweenArgs& Z(float v);
    TweenArgs& From(float v);
    TweenArgs& To(float v);
    TweenArgs& Time(float seconds);   // a negative or non-finite time is logged and read as 0
    TweenArgs& Delay(float seconds);  // likewise
    TweenArgs& IsLocal(bool local);
    TweenArgs& Ease(dh::Ease e);
    TweenArgs& Ease(std::string_view name);  // an unknown name is logged and leaves the ease as it was
    TweenArgs& OnUpdate(std::function<void(float)> fn);
    TweenArgs& IgnoreTimeScale(bool ignore);

    std::optional<float> x, y, z;
    std::optional<float> from, to;
    float time = 1.0f;
    float delay = 0.0f;
    bool isLocal = false;
    dh::Ease ease = dh::Ease::EaseOutExpo;
    // Value tweens pass the value; move and scale tweens pass the eased share of the way (0 … 1,
    // beyond it where the ease overshoots).
    std::function<void(float)> onUpdate;
    bool ignoreTimeScale = false;
};

}  // namespace dh
