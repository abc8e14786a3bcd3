// Event routing. Window pixels run from the top-left; the game's screen and canvas are 1920×1080
// from the bottom-left, stretched over the window.
#include "app/desktop/input/InputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/input/Presses.h"
#include "game/DriveInput.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {
namespace {
// The pointer axes read like a mouse's: a tenth of the pixels moved in the frame.
constexpr float kAxisPerPixel = 0.1f;
constexpr float kStickDeadZone = 0.15f;

float Stick(Sint16 raw) {
    float v = static_cast<float>(raw) / 32767.0f;
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

void DragScrollbar(Scrollbar& bar, Vec2 p) {
    Rect r = bar.ScreenRect();
    const bool horizontal = r.w >= r.h;
    const float length = horizontal ? r.w : r.h;
    const float handle = length * Clamp01(bar.size);
    if (length - handle <= 0) return;
    const float along = horizontal ? p.x - r.x : p.y - r.y;
    bar.SetValue((along - handle / 2) / (length - handle));
}
}  // namespace

InputRouter::InputRouter(std::function<void()> onPress) : onPress_(std::move(onPress)) {}

InputRouter::~InputRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

Vec2 InputRouter::ToCanvas(float x, float y, int w, int h) {
    return {x * kCanvasSize.x / static_cast<float>(std::max(1, w)),
            (static_cast<float>(h) - y) * kCanvasSize.y / static_cast<float>(std::max(1, h))};
}

void InputRouter::Adopt(Runtime* rt) {
    if (rt == runtime_) return;
    // A new runtime knows nothing of what was held in the old one.
    runtime_ = rt;
    primaryFinger_ = -1;
    held_ = nullptr;
    scrollbar_ = nullptr;
    fingers_.clear();
    axisMotion_ = {};
}

void InputRouter::PrimaryDown(Runtime& rt, Vec2 p) {
    lastPointer_ = p;
    rt.input().SetPrimaryPointer(true, p);
    ui::BeginPress();
    held_ = PointerTarget(p);
    scrollbar_ = nullptr;
    if (!held_) return;
    if (auto* bar = held_->GetComponent<Scrollbar>(); bar && bar->interactable && bar->isActiveAndEnabled()) {
        scrollbar_ = held_;
        DragScrollbar(*bar, p);
    }
    Button* b = ButtonOf(held_);
    if (b && !b->CanPress()) return;  // a greyed-out button hears nothing
    ui::PointerDown(*held_, PointerEvent{0, p});
}

void InputRouter::PrimaryMove(Runtime& rt, Vec2 p) {
    axisMotion_ = axisMotion_ + (p - lastPointer_);
    lastPointer_ = p;
    rt.input().SetPrimaryPointer(true, p);
    if (scrollbar_ && StillThere(rt, scrollbar_))
        if (auto* bar = scrollbar_->GetComponent<Scrollbar>()) DragScrollbar(*bar, p);
}

void InputRouter::PrimaryUp(Runtime& rt, Vec2 p) {
    lastPointer_ = p;
    rt.input().SetPrimaryPointer(false, p);
    GameObject* held = held_;
    held_ = nullptr;
    scrollbar_ = nullptr;
    if (!held || !StillThere(rt, held)) return;
    ui::PointerUp(*held, PointerEvent{0, p});
    // A click is a release over the button it went down on.
    Button* b = ButtonOf(held);
    if (b && b->CanPress() && !ui::ClickCancelled() && PointerTarget(p) == held) {
        b->Click();
        if (onPress_) onPress_();
    }
}

bool InputRouter::PressKeyButton(Runtime& rt, const char* name) {
    const bool pressed = PressNamed(rt, name);
    if (pressed && onPress_) onPress_();
    return pressed;
}

// The pause key pauses, and on the pause page resumes; behind any other page it does nothing.
void InputRouter::PressPauseKey(Runtime& rt) {
    if (!PressKeyButton(rt, "PauseBtn")) PressKeyButton(rt, "ResumeBtn");
}

void InputRouter::Handle(const SDL_Event& e, Runtime* rt, int w, int h, bool pointerFree) {
    Adopt(rt);
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            return;
        default: break;
    }
    if (!rt) return;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) return;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: rt->input().PressBack(); break;
                case SDLK_c: PressKeyButton(*rt, "CameraBtn"); break;
                case SDLK_p: PressPauseKey(*rt); break;
                // A list on the page in front scrolls by a step a key, to its ends with Home and End.
                case SDLK_LEFT: rt->input().AddScroll(-1); break;
                case SDLK_RIGHT: rt->input().AddScroll(1); break;
                case SDLK_PAGEUP: rt->input().AddScroll(-3); break;
                case SDLK_PAGEDOWN: rt->input().AddScroll(3); break;
                case SDLK_HOME: rt->input().AddScroll(-1000); break;
                case SDLK_END: rt->input().AddScroll(1000); break;
                default: break;
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_B: rt->input().PressBack(); break;
                case SDL_CONTROLLER_BUTTON_Y: PressKeyButton(*rt, "CameraBtn"); break;
                case SDL_CONTROLLER_BUTTON_START: PressPauseKey(*rt); break;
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
    Input& in = rt->input();
    if (e.type == SDL_MOUSEWHEEL) {
        // A notch down or to the right scrolls a list on by a step.
        const float notches = static_cast<float>(e.wheel.x) - static_cast<float>(e.wheel.y);
        if (pointerFree && notches != 0)
            in.AddScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        return;
    }
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT || !pointerFree || primaryFinger_ >= 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), w, h);
            primaryFinger_ = 0;
            in.TouchBegin(0, p);
            PrimaryDown(*rt, p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (primaryFinger_ != 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), w, h);
            in.TouchMove(0, p);
            PrimaryMove(*rt, p);
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || primaryFinger_ != 0) return;
            Vec2 p = ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), w, h);
            in.TouchEnd(0);
            primaryFinger_ = -1;
            PrimaryUp(*rt, p);
            return;
        }
        case SDL_FINGERDOWN: {
            if (!pointerFree) return;
            Vec2 p{e.tfinger.x * kCanvasSize.x, (1 - e.tfinger.y) * kCanvasSize.y};
            int id = nextFinger_++;
            fingers_[e.tfinger.fingerId] = id;
            in.TouchBegin(id, p);
            if (primaryFinger_ < 0) {
                primaryFinger_ = id;
                PrimaryDown(*rt, p);
            }
            return;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return;
            Vec2 p{e.tfinger.x * kCanvasSize.x, (1 - e.tfinger.y) * kCanvasSize.y};
            in.TouchMove(it->second, p);
            if (it->second == primaryFinger_) PrimaryMove(*rt, p);
            return;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return;
            Vec2 p{e.tfinger.x * kCanvasSize.x, (1 - e.tfinger.y) * kCanvasSize.y};
            int id = it->second;
            fingers_.erase(it);
            in.TouchEnd(id);
            if (id == primaryFinger_) {
                primaryFinger_ = -1;
                PrimaryUp(*rt, p);
            }
            if (fingers_.empty()) nextFinger_ = 1;
            return;
        }
        default: return;
    }
}

void InputRouter::BeforeFrame(Runtime* rt) {
    Adopt(rt);
    if (!rt) return;
    // The axes read the motion of this frame while the pointer is held, and nothing otherwise.
    if (primaryFinger_ >= 0)
        rt->input().SetPointerAxes(axisMotion_.x * kAxisPerPixel, axisMotion_.y * kAxisPerPixel);
    else
        rt->input().SetPointerAxes(0, 0);
    axisMotion_ = {};

    // Driving: keys and the pad. Written only when they change, so the on-screen pedals (and a
    // script's `drive`) keep what they set while no key or stick moves.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto down = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b] ? 1.0f : 0.0f; };
    float throttle = down(SDL_SCANCODE_UP, SDL_SCANCODE_W) - down(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    float steer = down(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - down(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    float brake = keys[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f;
    if (pad_) {
        float rt2 = static_cast<float>(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 32767.0f;
        float lt2 = static_cast<float>(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) / 32767.0f;
        throttle += rt2 - lt2;
        steer += Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A)) brake = 1;
    }
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
    if (throttle != lastThrottle_ || brake != lastBrake_ || steer != lastSteer_) {
        DriveInput::Set(throttle, brake, steer);
        lastThrottle_ = throttle;
        lastBrake_ = brake;
        lastSteer_ = steer;
    }
}

}  // namespace dh::desktop
