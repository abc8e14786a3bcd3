// Event translation. Window pixels run from the top-left; the game's screen and canvas are
// 1920×1080 from the bottom-left, fitted into the window as the pages are drawn (CanvasFit).
#include "app/desktop/input/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/desktop/CanvasFit.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {
namespace {
// The pointer axes read like a mouse's: a tenth of the pixels moved in the frame.
constexpr float kAxisPerPixel = 0.1f;
// The share of the stick's travel around its centre that counts as rest, so a stick that does not
// centre exactly gives no drift.
constexpr float kStickDeadZone = 0.15f;

// Rescales what lies beyond the dead zone so the output grows from 0 at its edge instead of
// jumping to 0.15. A raw 16384 is about 0.5 and gives (0.5 - 0.15) / 0.85, about 0.41; a raw
// -32768 falls just below -1 and is clamped.
float Stick(Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

float Trigger(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f); }

// The controller's buttons by the input state's names; the others are not the game's.
const char* PadButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "pad a";
        case SDL_CONTROLLER_BUTTON_B: return "pad b";
        case SDL_CONTROLLER_BUTTON_X: return "pad x";
        case SDL_CONTROLLER_BUTTON_Y: return "pad y";
        case SDL_CONTROLLER_BUTTON_START: return "pad start";
        case SDL_CONTROLLER_BUTTON_BACK: return "pad back";
        default: return nullptr;
    }
}

// A finger's place (SDL gives it as a share of the window) on the canvas.
Vec2 FingerCanvas(const SDL_TouchFingerEvent& f, int w, int h) {
    return InputRouter::ToCanvas(f.x * static_cast<float>(w), f.y * static_cast<float>(h), w, h);
}
}  // namespace

InputRouter::~InputRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

Vec2 InputRouter::ToCanvas(float x, float y, int w, int h) {
    return CanvasFit::For(w, h).ToCanvas(x, y);
}

std::string InputRouter::KeyName(int keycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    // The cast matters because tolower is undefined for negative values, which bytes outside ASCII
    // can be where char is signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Handle and BeforeFrame both start here, so pointer and key state never carries over from one
// runtime to another. The old runtime is sent no releases, and an open controller stays open.
void InputRouter::Adopt(Runtime* rt) {
    if (rt == runtime_) return;
    // A new runtime knows nothing of what was held in the old one.
    runtime_ = rt;
    primaryFinger_ = -1;
    fingers_.clear();
    nextFinger_ = 1;
    heldKeys_.clear();
    axisMotion_ = {};
}

// Passes the change on and keeps heldKeys_ in step, each held name listed once, so that
// ReleaseKeys knows what to let go of.
void InputRouter::Key(Runtime& rt, const std::string& name, bool held, bool controller) {
    rt.input().SetKey(name, held, controller ? InputDevice::Controller : InputDevice::Keyboard);
    auto it = std::find(heldKeys_.begin(), heldKeys_.end(), name);
    if (held && it == heldKeys_.end()) heldKeys_.push_back(name);
    if (!held && it != heldKeys_.end()) heldKeys_.erase(it);
}

// The list does not tell keyboard from controller, so the held names of both are released
// together.
void InputRouter::ReleaseKeys(Runtime& rt) {
    for (const std::string& k : heldKeys_) rt.input().SetKey(k, false);
    heldKeys_.clear();
}

// Works in three stages: controllers coming and going, which are followed even without a runtime;
// then keys, buttons and axes; then the pointer. `pointerFree` is asked only when a press or a
// scroll starts, so a drag already under way still moves and ends normally after it turns false.
void InputRouter::Handle(const SDL_Event& e, Runtime* rt, int w, int h, bool pointerFree) {
    Adopt(rt);
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Only one controller is used at a time. In this event `which` is a device index,
            // while in the removal event it is an instance id, hence the different look-up there.
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                if (rt) {
                    // An unplugged controller sends no more motion, so its axes would otherwise
                    // stay at their last values.
                    for (const char* axis : {"Pad Stick X", "Pad Right Trigger", "Pad Left Trigger"})
                        rt->input().SetAxis(axis, 0);
                    ReleaseKeys(*rt);
                }
            }
            return;
        default: break;
    }
    if (!rt) return;
    Input& in = rt->input();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // Keys let go of while the window is in the background never arrive: let go of them now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseKeys(*rt);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send further key-downs; only the first one counts.
            if (e.key.repeat) return;
            const SDL_Keycode sym = e.key.keysym.sym;
            // Escape and Android's back button act once, on the press, and never enter the held
            // keys.
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYDOWN) in.PressBack();
                return;
            }
            Key(*rt, KeyName(sym), e.type == SDL_KEYDOWN, false);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // These two buttons go back and are also reported under their own names below.
            if (down && (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK))
                in.PressBack();
            if (const char* name = PadButtonName(e.cbutton.button)) Key(*rt, name, down, true);
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: in.SetAxis("Pad Stick X", Stick(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: in.SetAxis("Pad Right Trigger", Trigger(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: in.SetAxis("Pad Left Trigger", Trigger(e.caxis.value)); break;
                default: break;
            }
            return;
        default: break;
    }

    // The pointer: the mouse is the first touch; real touches come as fingers (SDL's mouse events
    // made from touches are skipped, the fingers carry them).
    const bool fromTouch = (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
                               ? e.button.which == SDL_TOUCH_MOUSEID
                               : (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID);
    if (fromTouch) return;
    if (e.type == SDL_MOUSEWHEEL) {
        // A notch down or to the right scrolls a list on by a step.
        const float notches = static_cast<float>(e.wheel.x) - static_cast<float>(e.wheel.y);
        // SDL counts a turn away from the user as positive y, so one notch towards them gives 0 -
        // (-1) = 1. A flipped wheel reports the opposite signs, which are turned back here.
        if (pointerFree && notches != 0)
            in.AddScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        return;
    }
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // The mouse starts a touch only when no other pointer is primary. It takes id 0, which
            // fingers never get, as theirs start at 1.
            if (e.button.button != SDL_BUTTON_LEFT || !pointerFree || primaryFinger_ >= 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), w, h);
            primaryFinger_ = 0;
            lastPointer_ = p;
            in.TouchBegin(0, p);
            in.SetPrimaryPointer(true, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            // Motion counts only while the left button's touch is under way; hovering is ignored.
            if (primaryFinger_ != 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), w, h);
            // Several motions can arrive within one frame, so they are summed until BeforeFrame
            // uses them.
            axisMotion_ = axisMotion_ + (p - lastPointer_);
            lastPointer_ = p;
            in.TouchMove(0, p);
            in.SetPrimaryPointer(true, p);
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || primaryFinger_ != 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), w, h);
            primaryFinger_ = -1;
            // The touch is moved to the release point first, so it ends where the button came up.
            in.TouchMove(0, p);
            in.TouchEnd(0);
            in.SetPrimaryPointer(false, p);
            return;
        }
        case SDL_FINGERDOWN: {
            if (!pointerFree) return;
            Vec2 p = FingerCanvas(e.tfinger, w, h);
            int id = nextFinger_++;
            // SDL's finger ids are mapped to small numbers of our own, by which the later motion
            // and release find their touch.
            fingers_[e.tfinger.fingerId] = id;
            in.TouchBegin(id, p);
            // The first finger down also acts as the primary pointer. If it lifts while others
            // stay down, none of them takes over; the next new finger does.
            if (primaryFinger_ < 0) {
                primaryFinger_ = id;
                // Without this, the first motion would be measured from where the previous pointer
                // left off.
                lastPointer_ = p;
                in.SetPrimaryPointer(true, p);
            }
            return;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // An unknown finger went down while the pointer was not free, or before the runtime
            // changed.
            if (it == fingers_.end()) return;
            Vec2 p = FingerCanvas(e.tfinger, w, h);
            in.TouchMove(it->second, p);
            if (it->second == primaryFinger_) {
                axisMotion_ = axisMotion_ + (p - lastPointer_);
                lastPointer_ = p;
                in.SetPrimaryPointer(true, p);
            }
            return;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return;
            Vec2 p = FingerCanvas(e.tfinger, w, h);
            int id = it->second;
            fingers_.erase(it);
            in.TouchMove(id, p);
            in.TouchEnd(id);
            if (id == primaryFinger_) {
                primaryFinger_ = -1;
                in.SetPrimaryPointer(false, p);
            }
            // Numbering restarts only once no finger is down, so two live touches never share an
            // id.
            if (fingers_.empty()) nextFinger_ = 1;
            return;
        }
        default: return;
    }
}

// Turns the motion gathered by Handle since the last call into the pointer axes, so it belongs
// after the frame's events. Moves of 30 and 20 canvas units to the right add up to 50 and read as
// 5.
void InputRouter::BeforeFrame(Runtime* rt) {
    Adopt(rt);
    if (!rt) return;
    // The axes read the motion of this frame while the pointer is held, and nothing otherwise.
    if (primaryFinger_ >= 0)
        rt->input().SetPointerAxes(axisMotion_.x * kAxisPerPixel, axisMotion_.y * kAxisPerPixel);
    else
        rt->input().SetPointerAxes(0, 0);
    // Cleared even when nothing is held, so motion from a touch that has ended does not leak into
    // the next one.
    axisMotion_ = {};
}

}  // namespace dh::desktop
