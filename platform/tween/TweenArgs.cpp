// Reading tween parameters by name: the hash form goes through the same setters as code does, so a
// bad value is caught in one place whichever way it came in.
#include "platform/tween/TweenArgs.h"

#include <cmath>

#include "platform/runtime/Log.h"

namespace dh {
namespace {

// Folds only A to Z, whatever the locale. The length check comes first and keeps b[i] in range.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// NaN and infinity fail the finite test. The 0 put in their place is a usable duration: the step
// finds elapsed >= duration and lands on the target without dividing by it.
float Seconds(std::string_view what, float v) {
    if (std::isfinite(v) && v >= 0) return v;
    LogError("Tween ", what, " ", v, " is not a length of time; using 0");
    return 0;
}

}  // namespace

// Entries apply in list order, so a repeated name keeps its last valid value: {"x", 1}, {"x", 2}
// leaves x at 2.
TweenArgs::TweenArgs(std::initializer_list<std::pair<std::string_view, TweenValue>> hash) {
    for (const auto& [name, value] : hash) Set(name, value);
}

TweenArgs& TweenArgs::Set(std::string_view name, const TweenValue& value) {
    const auto& v = value.v_;
    const double* number = std::get_if<double>(&v);
    const bool* flag = std::get_if<bool>(&v);
    // Returning *this lets the remaining parameters still be applied; the field keeps the value it
    // had.
    auto wrongKind = [&](std::string_view wanted) -> TweenArgs& {
        LogError("Tween parameter '", name, "' wants ", wanted, "; skipped");
        return *this;
    };
    // Going through the setter keeps its checks, so a negative "time" from a hash is caught as it
    // is in code.
    auto asFloat = [&](TweenArgs& (TweenArgs::*set)(float)) -> TweenArgs& {
        if (!number) return wrongKind("a number");
        return (this->*set)(static_cast<float>(*number));
    };
    // Numbers don't stand in for flags: {"islocal", 1} is stored as a double, so it is logged and
    // isLocal stays as it was.
    auto asFlag = [&](TweenArgs& (TweenArgs::*set)(bool)) -> TweenArgs& {
        if (!flag) return wrongKind("true or false");
        return (this->*set)(*flag);
    };

    if (SameLetters(name, "x")) return asFloat(&TweenArgs::X);
    if (SameLetters(name, "y")) return asFloat(&TweenArgs::Y);
    if (SameLetters(name, "z")) return asFloat(&TweenArgs::Z);
    if (SameLetters(name, "from")) return asFloat(&TweenArgs::From);
    if (SameLetters(name, "to")) return asFloat(&TweenArgs::To);
    if (SameLetters(name, "time")) return asFloat(&TweenArgs::Time);
    if (SameLetters(name, "delay")) return asFloat(&TweenArgs::Delay);
    if (SameLetters(name, "islocal")) return asFlag(&TweenArgs::IsLocal);
    if (SameLetters(name, "ignoretimescale")) return asFlag(&TweenArgs::IgnoreTimeScale);
    if (SameLetters(name, "easetype")) {
        if (auto* e = std::get_if<dh::Ease>(&v)) return Ease(*e);
        if (auto* text = std::get_if<std::string>(&v)) return Ease(std::string_view(*text));
        return wrongKind("an ease or its name");
    }
    if (SameLetters(name, "onupdate")) {
        if (auto* fn = std::get_if<TweenValue::Callback>(&v)) return OnUpdate(*fn);
        return wrongKind("a callback taking a float");
    }
    LogError("Tween parameter '", name, "' is not known; skipped");
    return *this;
}

// Setting the optional is what names the axis, so X(0) moves x to 0, while leaving the call out
// keeps x untouched.
TweenArgs& TweenArgs::X(float v) {
    x = v;
    return *this;
}
TweenArgs& TweenArgs::Y(float v) {
    y = v;
    return *this;
}
TweenArgs& TweenArgs::Z(float v) {
    z = v;
    return *this;
}
TweenArgs& TweenArgs::From(float v) {
    from = v;
    return *this;
}
TweenArgs& TweenArgs::To(float v) {
    to = v;
    return *this;
}
TweenArgs& TweenArgs::Time(float seconds) {
    time = Seconds("time", seconds);
    return *this;
}
TweenArgs& TweenArgs::Delay(float seconds) {
    delay = Seconds("delay", seconds);
    return *this;
}
// Matters to move tweens only; scale tweens work on the local scale either way.
TweenArgs& TweenArgs::IsLocal(bool local) {
    isLocal = local;
    return *this;
}
TweenArgs& TweenArgs::Ease(dh::Ease e) {
    ease = e;
    return *this;
}
// An unknown name keeps the ease set before, not the default: after Ease(Spring), a misspelt name
// leaves Spring.
TweenArgs& TweenArgs::Ease(std::string_view name) {
    if (auto e = ParseEase(name)) {
        ease = *e;
    } else {
        LogError("Tween ease '", name, "' is not known; keeping ", EaseName(ease));
    }
    return *this;
}
// Starting a tween copies the callback into its track, so the arguments may be a temporary, but
// anything the callback captures by reference must outlive the tween.
TweenArgs& TweenArgs::OnUpdate(std::function<void(float)> fn) {
    onUpdate = std::move(fn);
    return *this;
}
// The delay counts down on the same clock as the movement, so this flag affects both.
TweenArgs& TweenArgs::IgnoreTimeScale(bool ignore) {
    ignoreTimeScale = ignore;
    return *this;
}

}  // namespace dh
