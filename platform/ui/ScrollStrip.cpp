// The strip and its bar keep each other in step. The content follows the bar in LateUpdate, after
// the game's Update has set the bar and before the frame is drawn; a drag, a coast or a glide sets
// both at once in Update and records the value, so the content is not moved again for the same value.
// Motion runs on real time: a list scrolls the same on a paused page.
#include "platform/ui/ScrollStrip.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/PageStack.h"
#include "platform/ui/Raycast.h"

namespace dh {
namespace {

bool IsWithin(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

constexpr float kCoastFrom = 60;  // pixels a second: a slower release just stops
constexpr float kCoastUntil = 15;
constexpr float kGlideRate = 12;  // a glide closes this share of its gap per second, exponentially

}  // namespace

float ScrollStrip::contentX() const { return content ? content->transform().localPosition.x : 0; }

void ScrollStrip::Follow(float value) {
    if (!content) return;
    content->transform().localPosition.x = startX + (endX - startX) * value;
    *followed_ = value;
    *placed_ = true;
}

void ScrollStrip::MoveTo(float x) {
    const float lo = std::fmin(startX, endX), hi = std::fmax(startX, endX);
    x = Clamp(x, lo, hi);
    content->transform().localPosition.x = x;
    *placed_ = true;
    const float value = endX != startX ? (x - startX) / (endX - startX) : 0.0f;
    if (scrollbar) {
        scrollbar->SetValue(value);
        *followed_ = scrollbar->value();
    } else {
        *followed_ = value;
    }
}

void ScrollStrip::Start() {
    if (content && !content->GetComponent<Widget>())
        LogError("ScrollStrip '", gameObject().name, "': its content '", content->name,
                 "' has no widget, so moving it moves nothing on the page");
}

void ScrollStrip::Update() {
    if (!content) return;
    const Input& in = CurrentInput();
    const float dt = Time::unscaledDeltaTime();
    Drag& d = *drag_;
    Motion& m = *motion_;
    // The bar moved some other way since the last frame: it has the last word (LateUpdate follows it).
    if (scrollbar && *placed_ && scrollbar->value() != *followed_) m = {};
    const bool covered = ui::Covered(gameObject());
    if (!d.active && in.primaryPointerDown() && !covered) {
        const Vec2 p = in.pointerPosition();
        if (ScreenRect().Contains(p) && IsWithin(ui::Raycast(p), gameObject())) {
            d = {true, false, p.x, contentX(), p.x};
            m = {};  // a finger on a moving list stops it
        }
    }
    if (d.active) {
        if (!in.primaryPointerHeld()) {
            d.active = false;
            m.coasting = d.dragging && std::fabs(m.velocity) > kCoastFrom;
            return;
        }
        const float px = in.pointerPosition().x;
        if (!d.dragging && std::fabs(px - d.pointerX) >= dragSlop) {
            d.dragging = true;
            ui::CancelPendingClick();  // the card under the finger is being moved, not pressed
        }
        if (d.dragging) {
            // The content's local offsets are drawn scaled by its parent's scale; the pointer moves
            // in canvas pixels.
            const Transform* parent = content->transform().parent();
            const float scale = parent ? parent->lossyScale().x : 1.0f;
            if (std::fabs(scale) < 1e-6f) return;
            const float before = contentX();
            MoveTo(d.contentX + (px - d.pointerX) / scale);
            // A finger held still before it lets go throws nothing.
            const float moved = contentX() - before;
            if (moved == 0) m.velocity = 0;
            else if (dt > 0) m.velocity = 0.6f * moved / dt + 0.4f * m.velocity;
        }
        d.lastX = px;
        return;
    }

    const float lo = std::fmin(startX, endX), hi = std::fmax(startX, endX);
    // The wheel, and the list keys: a step with an arrow, three with page up and down, to the ends
    // with home and end.
    float steps = in.scroll();
    if (in.GetKeyDown("left")) steps -= 1;
    if (in.GetKeyDown("right")) steps += 1;
    if (in.GetKeyDown("pageup")) steps -= 3;
    if (in.GetKeyDown("pagedown")) steps += 3;
    if (in.GetKeyDown("home")) steps -= 1000;
    if (in.GetKeyDown("end")) steps += 1000;
    if (steps != 0 && !covered && gameObject().activeInHierarchy()) {
        // Towards the end is towards endX.
        const float towardsEnd = endX < startX ? -1.0f : 1.0f;
        const float from = m.gliding ? m.target : contentX();
        m.target = Clamp(from + towardsEnd * steps * step, lo, hi);
        m.gliding = true;
        m.coasting = false;
    }
    if (m.gliding) {
        const float x = contentX();
        float next = x + (m.target - x) * (1 - std::exp(-kGlideRate * dt));
        if (std::fabs(m.target - next) < 0.5f) {
            next = m.target;
            m.gliding = false;
        }
        MoveTo(next);
    } else if (m.coasting) {
        MoveTo(contentX() + m.velocity * dt);
        m.velocity *= std::exp(-friction * dt);
        const float x = contentX();
        if (std::fabs(m.velocity) < kCoastUntil || x <= lo || x >= hi) m = {};
    }
}

void ScrollStrip::LateUpdate() {
    if (!scrollbar) return;
    const float value = scrollbar->value();
    if (!*placed_ || value != *followed_) {
        *motion_ = {};  // the bar was moved some other way: it has the last word
        Follow(value);
    }
}

void ScrollStrip::OnDisable() {
    drag_->active = false;
    *motion_ = {};
}

}  // namespace dh
