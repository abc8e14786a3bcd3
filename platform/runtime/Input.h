// Input as the game reads it in a frame: the Back key, touches, the primary pointer and the pointer
// axes "Mouse X" / "Mouse Y". A host feeds raw events between frames; the frame's input step turns
// them into this frame's state.
#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace dh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // screen pixels
    Vec2 deltaPosition;  // since the previous frame
};

class Input {
public:
    // ---- what the game reads ----
    bool backKeyDown() const { return backDown_; }  // went down this frame
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool primaryPointerHeld() const { return primaryHeld_; }
    bool primaryPointerDown() const { return primaryDown_; }  // went down this frame
    bool primaryPointerUp() const { return primaryUp_; }      // went up this frame
    Vec2 pointerPosition() const { return pointerPos_; }
    float GetAxis(std::string_view axis) const;  // "Mouse X", "Mouse Y"; unknown axes read 0
    // Steps to scroll this frame, from the mouse wheel and the list keys (the arrows, page up and
    // down): positive towards the end of a list. A host decides how many steps a notch or a key is.
    float scroll() const { return scroll_; }

    // ---- what a host feeds, between frames ----
    void PressBack() { backPending_ = true; }
    void AddScroll(float steps) { scrollPending_ += steps; }
    void TouchBegin(int id, Vec2 pos);
    void TouchMove(int id, Vec2 pos);
    void TouchEnd(int id);
    // The primary pointer (mouse button, or the first touch where the host maps it).
    void SetPrimaryPointer(bool held, Vec2 pos);
    // Axis values for the coming frames, until changed (a host sets them every frame).
    void SetPointerAxes(float dx, float dy) {
        pendingAxisX_ = dx;
        pendingAxisY_ = dy;
    }

    // The frame's input step.
    void BeginFrame();

private:
    struct Raw {
        int id;
        Vec2 pos;
        Vec2 lastPos;
        bool began, moved, ended;
    };
    std::vector<Raw> raw_;
    std::vector<Touch> touches_;
    bool backPending_ = false, backDown_ = false;
    float scrollPending_ = 0, scroll_ = 0;
    bool pendingHeld_ = false, primaryHeld_ = false, primaryDown_ = false, primaryUp_ = false;
    Vec2 pendingPointerPos_, pointerPos_;
    float pendingAxisX_ = 0, pendingAxisY_ = 0, axisX_ = 0, axisY_ = 0;
};

}  // namespace dh
