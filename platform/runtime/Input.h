// Input as the game reads it in a frame: touches, the primary pointer and the pointer axes
// "Mouse X" / "Mouse Y", keys and a controller's buttons by name, further named axes, the Back key,
// and which kind of device the player used last. A host only feeds raw state between frames (the
// mouse as the first touch, the keys it knows by name); the frame's input step turns it into this
// frame's state, and the page model's event step (platform/ui) turns that into pointer events.
#pragma once

#include <functional>
#include <string>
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

// The kinds of device a player drives with. The pointer (a mouse or a finger) is where every run
// starts: the front-end is played by pointer.
enum class InputDevice { Pointer, Keyboard, Controller };

// One call a host made to feed the input state, as a recorder of the session hears it.
struct InputFeed {
    enum class Kind { Back, Scroll, TouchBegin, TouchMove, TouchEnd, PrimaryPointer, PointerAxes, Key, Axis };
    Kind kind = Kind::Back;
    int id = 0;                                 // the touches
    Vec2 position{};                            // the touches, the primary pointer
    bool held = false;                          // the primary pointer, a key
    float x = 0, y = 0;                         // the pointer axes; x: the scroll's steps, a named axis's value
    std::string_view name{};                    // a key, a named axis
    InputDevice device = InputDevice::Pointer;  // a key, a named axis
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
    // "Mouse X", "Mouse Y" and the axes a host names (a controller's stick and triggers); unknown
    // axes read 0.
    float GetAxis(std::string_view axis) const;
    // A key or controller button by the host's name for it ("space", "left", "pad a"): held now,
    // or gone down this frame.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    // The keys that went down this frame, in the order the host fed them.
    const std::vector<std::string>& keysDown() const { return keysDown_; }
    // The device of the player's last deliberate input: a touch or click, a key going down, a
    // controller button going down or a controller axis leaving its rest. The Back key counts as
    // none of them (every device has one).
    InputDevice lastDevice() const { return lastDevice_; }
    // Steps to scroll this frame, from the mouse wheel: positive towards the end of a list. A host
    // decides how many steps a notch is.
    float scroll() const { return scroll_; }

    // ---- what a host feeds, between frames ----
    void PressBack() {
        backPending_ = true;
        Tell({InputFeed::Kind::Back});
    }
    void AddScroll(float steps) {
        scrollPending_ += steps;
        Tell({.kind = InputFeed::Kind::Scroll, .x = steps});
    }
    void TouchBegin(int id, Vec2 pos);
    void TouchMove(int id, Vec2 pos);
    void TouchEnd(int id);
    // The primary pointer (mouse button, or the first touch where the host maps it).
    void SetPrimaryPointer(bool held, Vec2 pos);
    // Axis values for the coming frames, until changed (a host sets them every frame).
    void SetPointerAxes(float dx, float dy) {
        pendingAxisX_ = dx;
        pendingAxisY_ = dy;
        Tell({.kind = InputFeed::Kind::PointerAxes, .x = dx, .y = dy});
    }
    // A named key or button held or not, until changed; a press and release between two frames
    // still shows as gone down in the next one.
    void SetKey(std::string_view key, bool held, InputDevice from = InputDevice::Keyboard);
    // A named axis's value for the coming frames, until changed.
    void SetAxis(std::string_view axis, float value, InputDevice from = InputDevice::Controller);

    // The frame's input step.
    void BeginFrame();

    // Hears every call of the host's feed above, as it is made (a session's recorder).
    void SetFeedWatch(std::function<void(const InputFeed&)> watch) { feedWatch_ = std::move(watch); }

private:
    void Tell(const InputFeed& feed) const {
        if (feedWatch_) feedWatch_(feed);
    }
    std::function<void(const InputFeed&)> feedWatch_;
    struct Raw {
        int id;
        Vec2 pos;
        Vec2 lastPos;
        bool began, moved, ended;
    };
    struct Key {
        std::string name;
        InputDevice from;
        bool pending = false;      // held as the host last said
        bool pressedSince = false;  // went down since the last frame (even if up again)
        bool held = false;
        bool down = false;
    };
    struct Axis {
        std::string name;
        InputDevice from;
        float pending = 0, value = 0;
    };
    Key* FindKey(std::string_view name);
    const Key* FindKey(std::string_view name) const;

    std::vector<Raw> raw_;
    std::vector<Touch> touches_;
    std::vector<Key> keys_;
    std::vector<std::string> keysDown_;
    std::vector<Axis> axes_;
    bool backPending_ = false, backDown_ = false;
    float scrollPending_ = 0, scroll_ = 0;
    bool pendingHeld_ = false, primaryHeld_ = false, primaryDown_ = false, primaryUp_ = false;
    Vec2 pendingPointerPos_, pointerPos_;
    float pendingAxisX_ = 0, pendingAxisY_ = 0, axisX_ = 0, axisY_ = 0;
    InputDevice lastDevice_ = InputDevice::Pointer;
};

}  // namespace dh
