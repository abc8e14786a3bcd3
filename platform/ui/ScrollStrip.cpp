// The strip and its bar keep each other in step. The content follows the bar in LateUpdate, after
// the game's Update has set the bar and before the frame is drawn; a drag sets both at once in Update
// and records the value, so the content is not moved again for the same value.
#include "platform/ui/ScrollStrip.h"

#include <cmath>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Raycast.h"

namespace dh {
namespace {

bool IsWithin(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void ScrollStrip::Follow(float value) {
    if (!content) return;
    content->transform().localPosition.x = startX + (endX - startX) * value;
    *followed_ = value;
    *placed_ = true;
}

void ScrollStrip::Start() {
    if (content && !content->GetComponent<Widget>())
        LogError("ScrollStrip '", gameObject().name, "': its content '", content->name,
                 "' has no widget, so moving it moves nothing on the page");
}

void ScrollStrip::Update() {
    if (!content) return;
    const Input& in = CurrentInput();
    Drag& d = *drag_;
    if (!d.active && in.primaryPointerDown()) {
        const Vec2 p = in.pointerPosition();
        if (ScreenRect().Contains(p) && IsWithin(ui::Raycast(p), gameObject())) {
            d = {true, p.x, content->transform().localPosition.x};
        }
    }
    if (!d.active) return;
    if (!in.primaryPointerHeld()) {
        d.active = false;
        return;
    }
    // The content's local offsets are drawn scaled by its parent's scale; the pointer moves in canvas
    // pixels.
    const Transform* parent = content->transform().parent();
    const float scale = parent ? parent->lossyScale().x : 1.0f;
    if (std::fabs(scale) < 1e-6f) return;
    const float lo = std::fmin(startX, endX), hi = std::fmax(startX, endX);
    const float x = Clamp(d.contentX + (in.pointerPosition().x - d.pointerX) / scale, lo, hi);
    const float value = endX != startX ? (x - startX) / (endX - startX) : 0.0f;
    content->transform().localPosition.x = x;
    *placed_ = true;
    if (scrollbar) {
        scrollbar->SetValue(value);
        *followed_ = scrollbar->value();
    } else {
        *followed_ = value;
    }
}

void ScrollStrip::LateUpdate() {
    if (!scrollbar) return;
    const float value = scrollbar->value();
    if (!*placed_ || value != *followed_) Follow(value);
}

void ScrollStrip::OnDisable() { drag_->active = false; }

}  // namespace dh
