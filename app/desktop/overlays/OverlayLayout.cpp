// Overlay placement.
#include "app/desktop/overlays/OverlayLayout.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {

float Box::Overlap(const Box& o) const {
    const float ox = std::min(x + w, o.x + o.w) - std::max(x, o.x);
    const float oy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
    return ox > 0 && oy > 0 ? ox * oy : 0;
}

void OverlayLayout::SetControls(std::vector<Box> controls, int width, int height) {
    controls_ = std::move(controls);
    width_ = width;
    height_ = height;
    taken_.clear();
}

void OverlayLayout::Begin(Runtime* rt, int width, int height) {
    std::vector<Box> found;
    if (rt) {
        const float sx = static_cast<float>(width) / kCanvasSize.x, sy = static_cast<float>(height) / kCanvasSize.y;
        ui::VisitInDrawingOrder([&](GameObject& o) {
            const Widget* w = nullptr;
            if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled()) w = b;
            else if (auto* s = o.GetComponent<Scrollbar>(); s && s->isActiveAndEnabled()) w = s;
            else if (auto* t = o.GetComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) w = t;
            if (!w || ui::Covered(o)) return;
            const Rect r = w->ScreenRect();
            // A page's own backdrop is not a control; its buttons and lines are.
            if (r.w <= 0 || r.h <= 0 || r.w * r.h > 0.4f * kCanvasSize.x * kCanvasSize.y) return;
            found.push_back({r.x * sx, (kCanvasSize.y - r.y - r.h) * sy, r.w * sx, r.h * sy});
        });
    }
    SetControls(std::move(found), width, height);
}

Box OverlayLayout::At(Spot spot, float w, float h, float margin) const {
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    const float left = margin, right = W - w - margin, midX = (W - w) / 2;
    const float top = margin, bottom = H - h - margin, midY = (H - h) / 2;
    switch (spot) {
        case Spot::TopLeft: return {left, top, w, h};
        case Spot::Top: return {midX, top, w, h};
        case Spot::TopRight: return {right, top, w, h};
        case Spot::Left: return {left, midY, w, h};
        case Spot::Right: return {right, midY, w, h};
        case Spot::BottomLeft: return {left, bottom, w, h};
        case Spot::Bottom: return {midX, bottom, w, h};
        case Spot::BottomRight: return {right, bottom, w, h};
    }
    return {left, top, w, h};
}

Box OverlayLayout::Place(float w, float h, std::initializer_list<Spot> prefer, float margin) {
    Box best{};
    float bestCover = std::numeric_limits<float>::max();
    for (Spot spot : prefer) {
        const Box b = At(spot, w, h, margin);
        float cover = 0;
        for (const Box& c : controls_) cover += b.Overlap(c);
        for (const Box& t : taken_) cover += b.Overlap(t) * 4;  // overlays never stack on each other
        if (cover < bestCover) {
            best = b;
            bestCover = cover;
            if (cover == 0) break;
        }
    }
    taken_.push_back(best);
    return best;
}

}  // namespace dh::desktop
