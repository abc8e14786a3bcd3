// Turns the window's events into the runtime's input state, and nothing more: the mouse as the
// first touch and the primary pointer (with the pointer axes while its button is held), real
// touches as further fingers, keys and a game controller's buttons by name, the controller's
// stick and triggers as named axes, and Escape or the controller's B as the Back key. What the
// pages make of it (presses, drags, shortcuts) is the page model's event step, and what the truck
// makes of it is the driver's controls, the same for every host.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace dh {
class Runtime;
}  // namespace dh

namespace dh::desktop {

class InputRouter {
public:
    InputRouter() = default;
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // One event of the window, which is windowWidth × windowHeight pixels. With `pointerFree` false
    // (an overlay holds the pointer) no finger goes down in the game.
    void Handle(const SDL_Event& event, Runtime* rt, int windowWidth, int windowHeight, bool pointerFree);
    // After the frame's events, before the frame: the pointer axes for the frame.
    void BeforeFrame(Runtime* rt);

    static Vec2 ToCanvas(float windowX, float windowY, int windowWidth, int windowHeight);
    // The input state's name for a key ("up", "space", "c"): SDL's name for it in lower case.
    static std::string KeyName(int sdlKeycode);

private:
    void Adopt(Runtime* rt);
    void Key(Runtime& rt, const std::string& name, bool held, bool controller);
    void ReleaseKeys(Runtime& rt);

    Runtime* runtime_ = nullptr;  // the runtime the held state below belongs to
    int primaryFinger_ = -1;      // the touch acting as the primary pointer (0: the mouse), -1: none
    Vec2 lastPointer_;
    Vec2 axisMotion_;                      // canvas pixels moved since the last frame while held
    std::map<std::int64_t, int> fingers_;  // SDL finger → the game's touch id (1, 2, …)
    int nextFinger_ = 1;
    std::vector<std::string> heldKeys_;  // so that a lost focus lets go of them
    _SDL_GameController* pad_ = nullptr;
};

}  // namespace dh::desktop
