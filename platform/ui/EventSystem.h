// The page model's event step: once a frame, right after the input step, it turns the runtime's
// input state into pointer events on the pages. Every host feeds only the input state (the
// desktop its mouse, fingers and keys; the runner its scripted touches and holds), so a page
// hears a player the same way whoever runs it.
//
// Each finger is its own pointer. A finger that goes down lands on the front-most page element
// under it (the button above a label or an icon inside it): that object hears OnPointerDown with
// the finger's id, and OnPointerUp when the finger lifts, wherever it is then. A greyed-out
// button hears neither. A lift over the button the finger went down on clicks it, unless the press
// became a drag of a list (ui::CancelPendingClick). A finger that
// goes down on a scroll bar drags its handle while it moves. A key bound to buttons' names (a
// shortcut) presses the first of them that a click could reach now (shown, pressable, not covered
// by a page in front).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Signal.h"

namespace dh {
class Button;
class GameObject;
}  // namespace dh

namespace dh::ui {

class EventSystem {
public:
    // Adds its step to `runtime`'s frame; it must go before the runtime does.
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Every click that reached a button, by finger or shortcut (a host plays the click).
    Signal<GameObject&>& clicked() { return clicked_; }

    // The key (by the input state's name for it) presses the button named `button`; a key with
    // several buttons presses the first, in the order they were added, that can be pressed.
    void AddShortcut(std::string key, std::string button);

    // The object a finger at `p` (canvas pixels) lands on, or null.
    static GameObject* PointerTarget(Vec2 p);
    // The object finger `fingerId` is down on, or null (none, or it has gone).
    GameObject* HeldBy(int fingerId) const;

private:
    struct Held {
        int fingerId;
        std::uint64_t object;  // 0: down on nothing, or on a greyed-out button
        bool dragsScrollbar;
    };
    void Step();
    void FingerDown(int fingerId, Vec2 p);
    void FingerMoved(Held& held, Vec2 p);
    void FingerUp(const Held& held, Vec2 p);
    GameObject* Live(std::uint64_t id) const;
    bool Click(GameObject& object);

    Runtime& runtime_;
    Runtime::SystemId step_;
    std::vector<Held> held_;
    struct Shortcut {
        std::string key, button;
    };
    std::vector<Shortcut> shortcuts_;
    Signal<GameObject&> clicked_;
};

// Pointer down, up, then the click on the button's object, as a tap on it. False when its button
// cannot be pressed now.
bool Press(GameObject& object);
// The first active, pressable button named `name` that no page in front covers, in any loaded
// scene (the kept objects last).
GameObject* FindPressable(std::string_view name);

}  // namespace dh::ui
