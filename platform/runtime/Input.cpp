// Turns the host's raw events into per-frame touch phases and edges.
#include "platform/runtime/Input.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {
// A controller's axis counts as used once it is pushed this far from rest.
constexpr float kAxisUsed = 0.5f;
}  // namespace

// Keeps the input in two layers: what the host last fed, and what the game reads during a frame.
// The feed calls change only the pending layer and report themselves through Tell. BeginFrame then
// works out presses, releases and touch phases by comparing the two layers, copies pending to
// current and clears what counts for one frame only. The getters read the current layer, so their
// answers hold until the next BeginFrame.
float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") return axisX_;
    if (axis == "Mouse Y") return axisY_;
    for (const Axis& a : axes_)
        if (a.name == axis) return a.value;
    return 0;
}

Input::Key* Input::FindKey(std::string_view name) {
    for (Key& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

const Input::Key* Input::FindKey(std::string_view name) const {
    for (const Key& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

bool Input::GetKey(std::string_view key) const {
    const Key* k = FindKey(key);
    return k && k->held;
}

bool Input::GetKeyDown(std::string_view key) const {
    const Key* k = FindKey(key);
    return k && k->down;
}

void Input::SetKey(std::string_view key, bool held, InputDevice from) {
    Tell({.kind = InputFeed::Kind::Key, .held = held, .name = key, .device = from});
    Key* k = FindKey(key);
    if (!k) {
        // Releasing a key never seen before changes nothing, so no entry is made for it.
        if (!held) return;
        keys_.push_back({std::string(key), from});
        k = &keys_.back();
    }
    k->from = from;
    // Only a change from up to down counts as a press, so a host repeating "held" causes no new
    // one. A release leaves the mark set until BeginFrame has used it.
    if (held && !k->pending) k->pressedSince = true;
    k->pending = held;
}

void Input::SetAxis(std::string_view axis, float value, InputDevice from) {
    Tell({.kind = InputFeed::Kind::Axis, .x = value, .name = axis, .device = from});
    for (Axis& a : axes_)
        if (a.name == axis) {
            a.pending = value;
            a.from = from;
            return;
        }
    // The current value starts at 0, so an axis first fed at 0.8 is seen leaving its rest in the
    // next frame.
    axes_.push_back({std::string(axis), from, value, 0});
}

void Input::TouchBegin(int id, Vec2 pos) {
    Tell({.kind = InputFeed::Kind::TouchBegin, .id = id, .position = pos});
    for (auto& r : raw_)
        if (r.id == id && !r.ended) return;  // already down: a host's duplicate
    raw_.push_back({id, pos, pos, true, false, false});
}

void Input::TouchMove(int id, Vec2 pos) {
    Tell({.kind = InputFeed::Kind::TouchMove, .id = id, .position = pos});
    for (auto& r : raw_)
        if (r.id == id && !r.ended) {
            r.pos = pos;
            r.moved = true;
        }
}

void Input::TouchEnd(int id) {
    Tell({.kind = InputFeed::Kind::TouchEnd, .id = id});
    // Only marks the touch; the entry must stay until BeginFrame has reported the end.
    for (auto& r : raw_)
        if (r.id == id) r.ended = true;
}

void Input::SetPrimaryPointer(bool held, Vec2 pos) {
    Tell({.kind = InputFeed::Kind::PrimaryPointer, .position = pos, .held = held});
    pendingHeld_ = held;
    pendingPointerPos_ = pos;
}

void Input::BeginFrame() {
    backDown_ = backPending_;
    backPending_ = false;
    scroll_ = scrollPending_;
    scrollPending_ = 0;

    keysDown_.clear();
    for (Key& k : keys_) {
        // A key that went down and up again between two frames still went down.
        k.down = k.pressedSince;
        k.held = k.pending;
        k.pressedSince = false;
        if (k.down) {
            keysDown_.push_back(k.name);
            lastDevice_ = k.from;
        }
    }
    for (Axis& a : axes_) {
        // Compares with the last frame's value, so it must come before the copy below. Going from
        // 0.3 to 0.6 counts as use; going from 0.6 to 0.9 does not.
        if (std::fabs(a.pending) >= kAxisUsed && std::fabs(a.value) < kAxisUsed) lastDevice_ = a.from;
        a.value = a.pending;
    }

    // Both edges need the previous primaryHeld_, which is overwritten only after them.
    primaryDown_ = pendingHeld_ && !primaryHeld_;
    primaryUp_ = !pendingHeld_ && primaryHeld_;
    if (primaryDown_) lastDevice_ = InputDevice::Pointer;
    primaryHeld_ = pendingHeld_;
    pointerPos_ = pendingPointerPos_;
    axisX_ = pendingAxisX_;
    axisY_ = pendingAxisY_;

    touches_.clear();
    for (auto& r : raw_) {
        Touch t;
        t.fingerId = r.id;
        t.position = r.pos;
        t.deltaPosition = r.pos - r.lastPos;
        // A touch that began and ended between two frames shows as Began now and Ended next frame.
        if (r.began) {
            t.phase = TouchPhase::Began;
            // A new touch has no previous frame to differ from, so movement before its first
            // report is dropped.
            t.deltaPosition = {};
            lastDevice_ = InputDevice::Pointer;
        } else if (r.ended) {
            t.phase = TouchPhase::Ended;
        } else if (r.moved && !(t.deltaPosition == Vec2{})) {
            // A touch that moved and came back to the same point has no net change and is reported
            // as Stationary.
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        touches_.push_back(t);
    }
    // Ended touches are reported once; began touches become ordinary ones.
    std::erase_if(raw_, [](const Raw& r) { return r.ended && !r.began; });
    for (auto& r : raw_) {
        // Cleared only after the removal above, which spares touches that both began and ended;
        // with the mark gone, the next frame reports them as Ended and then drops them.
        r.began = false;
        r.moved = false;
        r.lastPos = r.pos;
    }
}

}  // namespace dh
