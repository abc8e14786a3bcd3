// Widgets: rectangles on the canvas, clicks, scroll values and pointer delivery.
#include "platform/ui/Widget.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Hook.h"
#include "platform/runtime/Log.h"

namespace dh {
namespace {
// The nearest widget above `o`, whose rectangle `o` is placed in.
const Widget* ParentWidget(const GameObject& o) {
    // Objects without a widget are stepped over, so the rectangle found may belong to a
    // grandparent or higher.
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* w = p->GetComponent<Widget>()) return w;
    return nullptr;
}

// With useOverride each binding gets argOverride in place of its stored argument: Scrollbar passes
// its new value this way, while Button leaves the stored ones. Each call is guarded on its own, so
// a handler that throws doesn't keep the rest from running.
void CallBindings(std::vector<Binding>& bindings, std::string_view argOverride, bool useOverride) {
    auto copy = bindings;  // a handler may edit the list
    for (auto& b : copy) {
        if (!b.target) continue;
        Component& target = *b.target;
        SafeCall(target, b.operation.c_str(), [&] {
            target.CallOperation(b.operation, useOverride ? argOverride : std::string_view(b.argument));
        });
    }
}
}  // namespace

// Recurses up the widget chain to the canvas on each call; nothing is cached. A 160×60 top-level
// widget with anchor (0.5, 0.5), local position (100, 0) and scale 1 has its centre at (1060, 540)
// and the rectangle (980, 510, 160, 60).
Rect Widget::ScreenRect() const {
    Rect parentRect{0, 0, kCanvasSize.x, kCanvasSize.y};
    if (const Widget* pw = ParentWidget(gameObject())) parentRect = pw->ScreenRect();
    Vec3 scale = transform().lossyScale();
    Vec3 local = transform().localPosition;
    // Offsets are scaled by the parents' scale, the size by the whole chain's.
    Vec3 parentScale = transform().parent() ? transform().parent()->lossyScale() : Vec3{1, 1, 1};
    // parentRect already has the scales in it, so only the local offset is multiplied: under a
    // parent scale of 2, a local x of 100 moves the centre 200 pixels.
    float cx = parentRect.x + parentRect.w * anchor.x + local.x * parentScale.x;
    float cy = parentRect.y + parentRect.h * anchor.y + local.y * parentScale.y;
    float w = size.x * scale.x, h = size.y * scale.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

bool Image::HitTest(Vec2 p) const {
    const Rect r = ScreenRect();
    if (!r.Contains(p)) return false;
    // Contains counts the edges as inside, so a point can lie in a rectangle of zero width;
    // returning here keeps the divisions below from dividing by zero.
    if (alphaHitTestMinimumThreshold <= 0 || !texture || r.w <= 0 || r.h <= 0) return true;
    if (!texture->readable) {
        if (!*unreadableLogged_) {
            *unreadableLogged_ = true;
            LogError("Image '", gameObject().name, "': the alpha hit test needs a readable texture and '",
                     texture->name, "' is not; the whole rectangle is hit");
        }
        return true;
    }
    // The picture is stretched over the rectangle, both measured from the bottom-left corner.
    const float u = (p.x - r.x) / r.w;
    const float v = (p.y - r.y) / r.h;
    return texture->GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold;
}

Button::Button() = default;
Button::Button(const Button& other) = default;

void Button::Bind(Component& target, std::string operation, std::string argument) {
    onClick.push_back({&target, std::move(operation), std::move(argument)});
}

// Detach gives up the connection, so a listener added here can't be taken off singly, only by
// RemoveAllListeners.
void Button::AddListener(std::function<void()> fn) {
    if (!fn) return;
    // Each listener on its own, so that one that throws is logged and the others still hear the click.
    clicked_->Connect([this, fn = std::move(fn)] { SafeCall(*this, "onClick listener", fn); }).Detach();
}
// Connections made through clicked() are dropped too; the bindings in onClick stay.
void Button::RemoveAllListeners() { clicked_->DisconnectAll(); }

bool Button::CanPress() const { return interactable && isActiveAndEnabled(); }

// CanPress is asked once, at the start, so a binding that turns the button off doesn't stop this
// click's listeners. True means the press was taken, even if a handler threw.
bool Button::Click() {
    if (!CanPress()) return false;
    CallBindings(onClick, {}, false);
    // This guard is for slots connected straight through clicked(), which lack the one AddListener
    // adds.
    SafeCall(*this, "onClick listener", [&] { clicked_->Emit(); });
    return true;
}

void Scrollbar::SetValue(float v) {
    v = Clamp01(v);
    // Compared after clamping, so setting 1.5 on a bar at 1 is no change and calls nobody.
    if (v == value_) return;
    // Stored before the calls, so handlers read the new value, and one that sets it again returns
    // at once instead of recursing.
    value_ = v;
    std::string arg = ToText(v);
    CallBindings(onValueChanged, arg, true);
    valueChanged_->Emit(v);
}

void Scrollbar::AddListener(std::function<void(float)> fn) {
    if (!fn) return;
    valueChanged_->Connect([this, fn = std::move(fn)](float v) {
        SafeCall(*this, "onValueChanged listener", [&] { fn(v); });
    }).Detach();
}

namespace ui {

void PointerDown(GameObject& object, const PointerEvent& e) {
    auto& comps = object.components();
    // The size is read anew on each pass, as a handler may add components; one that an earlier
    // handler disabled is skipped.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isActiveAndEnabled()) SafeCall(c, "OnPointerDown", [&] { c.OnPointerDown(e); });
    }
}

// A component disabled since the press doesn't hear the release; Button covers that case by
// clearing pressed_ in OnDisable.
void PointerUp(GameObject& object, const PointerEvent& e) {
    auto& comps = object.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.isActiveAndEnabled()) SafeCall(c, "OnPointerUp", [&] { c.OnPointerUp(e); });
    }
}

namespace {
// One flag for the whole program. Reading it doesn't clear it: it stays set until the next
// BeginPress.
bool clickCancelled = false;
}  // namespace

void CancelPendingClick() { clickCancelled = true; }
bool ClickCancelled() { return clickCancelled; }
void BeginPress() { clickCancelled = false; }

Vec2 CentreOf(const GameObject& object) {
    if (auto* w = object.GetComponent<Widget>()) {
        Rect r = w->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    return {kCanvasSize.x / 2, kCanvasSize.y / 2};
}

}  // namespace ui
}  // namespace dh
