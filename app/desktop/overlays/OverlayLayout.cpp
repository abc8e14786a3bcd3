// Overlay placement.
#include "app/desktop/overlays/OverlayLayout.h"

#include "app/desktop/CanvasFit.h"

#include <algorithm>
#include <cmath>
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
        const CanvasFit fit = CanvasFit::For(width, height);
        ui::VisitInDrawingOrder([&](GameObject& o) {
            const Widget* w = nullptr;
            if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled()) w = b;
            else if (auto* s = o.GetComponent<Scrollbar>(); s && s->isActiveAndEnabled()) w = s;
            else if (auto* t = o.GetComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) w = t;
            if (!w || ui::Covered(o)) return;
            const Rect r = w->ScreenRect();
            // A page's own backdrop is not a control; its buttons and lines are.
            if (r.w <= 0 || r.h <= 0 || r.w * r.h > 0.4f * kCanvasSize.x * kCanvasSize.y) return;
            found.push_back({fit.WindowX(r.x), fit.WindowY(r.y + r.h), r.w * fit.scale, r.h * fit.scale});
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
    // A box keeps a small gap from each control, so that it never sits flush against a button.
    constexpr float kGap = 8;
    const Box grown{-kGap, -kGap, w + 2 * kGap, h + 2 * kGap};
    auto cover = [&](const Box& at) {
        const Box b{at.x + grown.x, at.y + grown.y, grown.w, grown.h};
        float sum = 0;
        for (const Box& c : controls_) sum += b.Overlap(c);
        for (const Box& t : taken_) sum += b.Overlap(t) * 4;  // overlays never stack on each other
        return sum;
    };
    auto take = [&](const Box& b) {
        taken_.push_back(b);
        return b;
    };
    Box best{};
    float bestCover = std::numeric_limits<float>::max();
    for (Spot spot : prefer) {
        const Box b = At(spot, w, h, margin);
        const float c = cover(b);
        if (c == 0) return take(b);
        if (c < bestCover) {
            best = b;
            bestCover = c;
        }
    }
    // No spot is clear: a box slides from its spot toward the middle of the window, step by step,
    // until it is clear of what lies along the edge (a row of buttons under a toast), no further
    // than the middle.
    constexpr float kStep = 8;
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    for (float slide = kStep;; slide += kStep) {
        bool room = false;
        for (Spot spot : prefer) {
            Box b = At(spot, w, h, margin);
            const bool sideways = spot == Spot::Left || spot == Spot::Right;
            float& along = sideways ? b.x : b.y;
            const float toMiddle = sideways ? W / 2 - (b.x + w / 2) : H / 2 - (b.y + h / 2);
            if (slide > std::abs(toMiddle)) continue;
            along += toMiddle < 0 ? -slide : slide;
            room = true;
            if (cover(b) == 0) return take(b);
        }
        if (!room) break;
    }
    return take(best);
}

}  // namespace dh::desktop
