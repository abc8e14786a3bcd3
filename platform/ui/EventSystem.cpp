// Pointer events from the input state. Objects are held by id and looked up again each time, so a
// page that goes while a finger is on it leaves nothing dangling.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/internal/World.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/Widget.h"

namespace dh::ui {
namespace {

// Puts the middle of the handle under the pointer. The longer side of the rectangle sets the
// direction. On a bar 200 long with size 0.25 the handle is 50, so a pointer 100 along gives (100
// - 25) / 150 = 0.5.
void DragScrollbar(Scrollbar& bar, Vec2 p) {
    const Rect r = bar.ScreenRect();
    const bool horizontal = r.w >= r.h;
    const float length = horizontal ? r.w : r.h;
    const float handle = length * Clamp01(bar.size);
    // A handle as long as the bar has no room to travel, and the division below would be by zero.
    if (length - handle <= 0) return;
    const float along = horizontal ? p.x - r.x : p.y - r.y;
    bar.SetValue((along - handle / 2) / (length - handle));
}

Scrollbar* DraggableBar(GameObject& o) {
    auto* bar = o.GetComponent<Scrollbar>();
    return bar && bar->interactable && bar->isActiveAndEnabled() ? bar : nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime)
    : runtime_(runtime), step_(runtime.AddInputSystem([this] { Step(); })) {}

// The step's callback holds this object's address, so it must leave the runtime's frame before the
// object goes.
EventSystem::~EventSystem() { runtime_.RemoveSystem(step_); }

void EventSystem::AddShortcut(std::string key, std::string button) {
    shortcuts_.push_back({std::move(key), std::move(button)});
}

// Climbs to the nearest Button even if it is greyed out, which FingerDown then refuses; with no
// Button above, the hit object itself is the target.
GameObject* EventSystem::PointerTarget(Vec2 p) {
    GameObject* hit = Raycast(p);
    for (GameObject* o = hit; o; o = o->parent())
        if (o->GetComponent<Button>()) return o;
    return hit;
}

// An object marked for destruction can still be found by its id, but counts as gone here.
GameObject* EventSystem::Live(std::uint64_t id) const {
    if (id == 0) return nullptr;
    GameObject* o = runtime_.world().FindById(id);
    return o && !o->destroyRequested() ? o : nullptr;
}

GameObject* EventSystem::HeldBy(int fingerId) const {
    for (const Held& h : held_)
        if (h.fingerId == fingerId) return Live(h.object);
    return nullptr;
}

// Listeners of clicked() hear only the clicks that the button itself accepted.
bool EventSystem::Click(GameObject& object) {
    Button* b = object.GetComponent<Button>();
    if (!b || !b->Click()) return false;
    clicked_.Emit(object);
    return true;
}

void EventSystem::FingerDown(int fingerId, Vec2 p) {
    Held held{fingerId, 0, false};
    // Must run before this finger joins held_, or the list would never be empty here.
    if (held_.empty()) BeginPress();  // the first finger down starts a press a list may take over
    if (GameObject* target = PointerTarget(p)) {
        Button* b = target->GetComponent<Button>();
        // An object without a Button still hears the pointer; only a button that cannot be pressed
        // is passed over.
        if (!b || b->CanPress()) {
            held.object = internal::RuntimeAccess::IdOf(*target);
            if (Scrollbar* bar = DraggableBar(*target)) {
                held.dragsScrollbar = true;
                DragScrollbar(*bar, p);
            }
            // Recorded before the handlers run, so HeldBy already answers for this finger inside
            // them.
            held_.push_back(held);
            PointerDown(*target, PointerEvent{fingerId, p});
            return;
        }
    }
    // A finger on nothing is kept too, with object 0, so a second finger does not begin a new
    // press.
    held_.push_back(held);
}

void EventSystem::FingerMoved(Held& held, Vec2 p) {
    if (!held.dragsScrollbar) return;
    // The bar is checked again on each move, so one disabled in mid-drag stops following the
    // finger.
    if (GameObject* o = Live(held.object))
        if (Scrollbar* bar = DraggableBar(*o)) DragScrollbar(*bar, p);
}

void EventSystem::FingerUp(const Held& held, Vec2 p) {
    GameObject* o = Live(held.object);
    if (!o) return;
    // The release is sent before the click.
    PointerUp(*o, PointerEvent{held.fingerId, p});
    // A tap is a lift over the button the finger went down on, unless a list scrolled under it.
    if (o->GetComponent<Button>() && !ClickCancelled() && PointerTarget(p) == o) Click(*o);
}

void EventSystem::Step() {
    const Input& in = runtime_.input();
    for (const Touch& t : in.touches()) {
        auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.fingerId == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                if (it == held_.end()) FingerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (it != held_.end()) FingerMoved(*it, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it != held_.end()) {
                    // Copied and erased first: the erase ends the iterator, and handlers run by
                    // FingerUp then no longer see the finger as held.
                    const Held held = *it;
                    held_.erase(it);
                    FingerUp(held, t.position);
                }
                break;
        }
    }
    // A key presses the first of its buttons that a click could reach now.
    for (const std::string& key : in.keysDown())
        for (const Shortcut& s : shortcuts_)
            if (s.key == key)
                if (GameObject* o = FindPressable(s.button); o && Press(*o)) {
                    // Press does not go through Click, so the signal is sent here. When Press
                    // returns false, the key's next shortcut is tried.
                    clicked_.Emit(*o);
                    break;
                }
}

bool Press(GameObject& object) {
    Button* b = object.GetComponent<Button>();
    if (!b || !b->CanPress()) return false;
    PointerEvent e{0, CentreOf(object)};
    PointerDown(object, e);
    PointerUp(object, e);
    return b->Click();
}

GameObject* FindPressable(std::string_view name) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (internal::ObjectSet* set : rt->world().LoadedSets())
        for (auto& o : set->objects) {
            if (o->name != name || !o->activeInHierarchy() || o->destroyRequested()) continue;
            // A match that cannot be pressed or is covered does not end the search; a later object
            // of the same name may still do.
            if (Button* b = o->GetComponent<Button>(); b && b->CanPress() && !Covered(*o)) return o.get();
        }
    return nullptr;
}

}  // namespace dh::ui
