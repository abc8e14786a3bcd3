// Press delivery shared by the mouse, touches and the keys bound to buttons.
#include "app/desktop/input/Presses.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {

GameObject* PointerTarget(Vec2 canvas) {
    GameObject* hit = ui::Raycast(canvas);
    for (GameObject* o = hit; o; o = o->parent())
        if (o->GetComponent<Button>()) return o;
    return hit;
}

Button* ButtonOf(GameObject* object) { return object ? object->GetComponent<Button>() : nullptr; }

bool Press(GameObject& object) {
    Button* b = object.GetComponent<Button>();
    if (!b || !b->CanPress()) return false;
    PointerEvent e{0, ui::CentreOf(object)};
    ui::PointerDown(object, e);
    ui::PointerUp(object, e);
    return b->Click();
}

bool PressNamed(Runtime& rt, std::string_view name) {
    for (internal::ObjectSet* set : rt.world().LoadedSets())
        for (auto& o : set->objects) {
            if (o->name != name || !o->activeInHierarchy() || o->destroyRequested()) continue;
            Button* b = o->GetComponent<Button>();
            // A key reaches only a control a click could reach: none behind the page in front.
            if (b && b->CanPress() && !ui::Covered(*o)) return Press(*o);
        }
    return false;
}

bool StillThere(Runtime& rt, const GameObject* object) {
    if (!object) return false;
    for (internal::ObjectSet* set : rt.world().LoadedSets())
        for (auto& o : set->objects)
            if (o.get() == object) return !o->destroyRequested();
    return false;
}

}  // namespace dh::desktop
