// Turns the host's raw events into per-frame touch phases and edges.
#include "platform/runtime/Input.h"

#include <algorithm>

namespace dh {

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") return axisX_;
    if (axis == "Mouse Y") return axisY_;
    return 0;
}

void Input::TouchBegin(int id, Vec2 pos) {
    for (auto& r : raw_)
        if (r.id == id && !r.ended) return;  // already down: a host's duplicate
    raw_.push_back({id, pos, pos, true, false, false});
}

void Input::TouchMove(int id, Vec2 pos) {
    for (auto& r : raw_)
        if (r.id == id && !r.ended) {
            r.pos = pos;
            r.moved = true;
        }
}

void Input::TouchEnd(int id) {
    for (auto& r : raw_)
        if (r.id == id) r.ended = true;
}

void Input::SetPrimaryPointer(bool held, Vec2 pos) {
    pendingHeld_ = held;
    pendingPointerPos_ = pos;
}

void Input::BeginFrame() {
    backDown_ = backPending_;
    backPending_ = false;
    scroll_ = scrollPending_;
    scrollPending_ = 0;

    primaryDown_ = pendingHeld_ && !primaryHeld_;
    primaryUp_ = !pendingHeld_ && primaryHeld_;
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
            t.deltaPosition = {};
        } else if (r.ended) {
            t.phase = TouchPhase::Ended;
        } else if (r.moved && !(t.deltaPosition == Vec2{})) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        touches_.push_back(t);
    }
    // Ended touches are reported once; began touches become ordinary ones.
    std::erase_if(raw_, [](const Raw& r) { return r.ended && !r.began; });
    for (auto& r : raw_) {
        r.began = false;
        r.moved = false;
        r.lastPos = r.pos;
    }
}

}  // namespace dh
