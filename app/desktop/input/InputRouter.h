// Turns the window's events into the game's input: the mouse as the first touch and the primary
// pointer (with the pointer axes while it is held), real touches, clicks and taps on buttons as
// presses, the Back key, the keys bound to named buttons, and the keyboard and a game controller
// as the truck's controls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/runtime/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace dh {
class GameObject;
class Runtime;
}  // namespace dh

namespace dh::desktop {

class InputRouter {
public:
    // `onPress` hears every press the player makes (the host plays the click).
    explicit InputRouter(std::function<void()> onPress);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // One event of the window, which is windowWidth × windowHeight pixels. With `pointerFree` false
    // (an overlay holds the pointer) the game hears no pointer.
    void Handle(const SDL_Event& event, Runtime* rt, int windowWidth, int windowHeight, bool pointerFree);
    // After the frame's events, before the frame: the pointer axes and the driving controls.
    void BeforeFrame(Runtime* rt);

    static Vec2 ToCanvas(float windowX, float windowY, int windowWidth, int windowHeight);

private:
    void Adopt(Runtime* rt);
    void PrimaryDown(Runtime& rt, Vec2 canvas);
    void PrimaryMove(Runtime& rt, Vec2 canvas);
    void PrimaryUp(Runtime& rt, Vec2 canvas);
    bool PressKeyButton(Runtime& rt, const char* name);
    void PressPauseKey(Runtime& rt);

    std::function<void()> onPress_;
    Runtime* runtime_ = nullptr;  // the runtime the held state below belongs to
    int primaryFinger_ = -1;      // the touch acting as the primary pointer (0: the mouse), -1: none
    Vec2 lastPointer_;
    Vec2 axisMotion_;                 // canvas pixels moved since the last frame while held
    GameObject* held_ = nullptr;      // what the primary pointer went down on
    GameObject* scrollbar_ = nullptr;  // a scroll bar being dragged
    std::map<std::int64_t, int> fingers_;  // SDL finger → the game's touch id (1, 2, …)
    int nextFinger_ = 1;
    _SDL_GameController* pad_ = nullptr;
    float lastThrottle_ = 0, lastBrake_ = 0, lastSteer_ = 0;
};

}  // namespace dh::desktop
