// Finding the front-most widget under a pointer: a walk of every loaded object tree in drawing
// order, keeping the last hit.
#include "platform/ui/Raycast.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/internal/World.h"
#include "platform/ui/Widget.h"

namespace dh::ui {
namespace {

bool Counts(const Widget& w) { return w.raycastTarget && w.isActiveAndEnabled(); }

bool Hits(const GameObject& o, Vec2 p) {
    bool imageSeen = false;
    for (const auto& c : o.components()) {
        auto* image = dynamic_cast<const Image*>(c.get());
        if (!image || !Counts(*image)) continue;
        imageSeen = true;
        if (image->HitTest(p)) return true;
    }
    if (imageSeen) return false;
    for (const auto& c : o.components()) {
        auto* w = dynamic_cast<const Widget*>(c.get());
        if (w && Counts(*w) && w->HitTest(p)) return true;
    }
    return false;
}

// Inactive trees are skipped whole: nothing under an inactive object is drawn.
void Visit(GameObject& o, Vec2 p, GameObject*& front) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (Hits(o, p)) front = &o;
    for (GameObject* child : o.children()) Visit(*child, p, front);
}

}  // namespace

GameObject* Raycast(Vec2 pointer) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    GameObject* front = nullptr;
    for (internal::ObjectSet* set : rt->world().LoadedSets())
        for (const auto& o : set->objects)
            if (!o->parent()) Visit(*o, pointer, front);
    return front;
}

}  // namespace dh::ui
