// Finding the front-most widget under a pointer: a walk of every shown object in drawing order
// (the page stack's), keeping the last hit.
#include "platform/ui/Raycast.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/PageStack.h"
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

}  // namespace

GameObject* Raycast(Vec2 pointer) {
    GameObject* front = nullptr;
    VisitInDrawingOrder([&](GameObject& o) {
        if (Hits(o, pointer)) front = &o;
    });
    return front;
}

}  // namespace dh::ui
