// The page model: texts, images, buttons and scroll bars as components on objects. The game sets
// their state; a host draws them and turns clicks into presses; a script reads and presses them.
//
// A widget's place is its object's local position, in pixels of a 1920×1080 canvas, measured from
// its anchor point in the parent widget's rectangle (the canvas for a top-level widget).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Signal.h"
#include "platform/runtime/Texture.h"

namespace dh {

inline constexpr Vec2 kCanvasSize{1920, 1080};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, canvas pixels
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Widget : public Component {
public:
    Vec2 size{160, 60};
    Vec2 anchor{0.5f, 0.5f};  // in the parent's rectangle: (0, 0) bottom-left, (1, 1) top-right
    bool raycastTarget = true;

    // The rectangle on the canvas, with the scales of the object and its parents applied.
    Rect ScreenRect() const;
    // Whether a pointer at `p` hits this widget (its rectangle; an image may refine it).
    virtual bool HitTest(Vec2 p) const { return ScreenRect().Contains(p); }
};

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour<Text, Widget> {
public:
    std::string text;
    float fontSize = 36;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image, Widget> {
public:
    Color color{1, 1, 1, 1};
    std::shared_ptr<const Texture> texture;  // none: a plain coloured rectangle
    float cornerRadius = 0;  // canvas pixels; the corners are drawn round (a hit still takes the whole rectangle)
    // Drawn with the image and never hit: a frame `outlineWidth` pixels wide around it, and a band
    // `lipDepth` pixels deep under its bottom edge (a button's lip). A colour with alpha 0 draws none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    Color lipColor{0, 0, 0, 0};
    float lipDepth = 0;
    FillMethod fillMethod = FillMethod::None;
    // With a threshold above 0 a pointer hits only where the picture's alpha is at least this much
    // (shaped buttons); 0 hits the whole rectangle. It needs a readable texture.
    float alphaHitTestMinimumThreshold = 0;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }  // the image keeps the fill in 0 … 1

    bool HitTest(Vec2 p) const override;

private:
    float fillAmount_ = 1;
    mutable Transient<bool> unreadableLogged_;  // the error about an unreadable texture is said once
};

// A call of a named operation on a component, with a text argument: what a scene editor stores
// for a button's click.
struct Binding {
    Ref<Component> target;
    std::string operation;
    std::string argument;
};

class Button : public Behaviour<Button, Widget> {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    Button();
    Button(const Button& other);

    // Adds a click binding: Bind(handler, "ButtonClickEvents", "PlayBtn").
    void Bind(Component& target, std::string operation, std::string argument = {});
    // A listener set by code at run time (not cloned with a template), kept as long as the button.
    void AddListener(std::function<void()> fn);
    void RemoveAllListeners();
    // The clicks, after the bindings: for a listener that may go before the button (keep the
    // connection, or Own it). A clone starts with no listeners.
    Signal<>& clicked() { return *clicked_; }

    // Whether a press reaches the button now: active, enabled and interactable.
    bool CanPress() const;
    // Runs the bindings, then the listeners. Returns false (and does nothing) when it can't be pressed.
    bool Click();
    bool pressed() const { return pressed_; }  // a pointer is down on it (for the pressed look)

    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    Transient<Signal<>> clicked_;
    bool pressed_ = false;
};

class Scrollbar : public Behaviour<Scrollbar, Widget> {
public:
    float size = 0.2f;  // the handle's share of the bar
    bool interactable = true;
    // Called with the new value as the argument text ("0.25").
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    // Clamps to 0 … 1 and tells the bindings and listeners when the value changes.
    void SetValue(float v);
    void AddListener(std::function<void(float)> fn);  // kept as long as the bar

private:
    Transient<Signal<float>> valueChanged_;
    float value_ = 0;
};

namespace ui {
// Pointer press and release on an object: every component of it hears OnPointerDown / OnPointerUp.
void PointerDown(GameObject& object, const PointerEvent& e = {});
void PointerUp(GameObject& object, const PointerEvent& e = {});
// The centre of the object's widget on the canvas (the canvas centre when it has none).
Vec2 CentreOf(const GameObject& object);
// The press the primary pointer is making has become a drag (a list scrolled under it): its
// release clicks nothing. A host asks ClickCancelled at the release; a new press clears it.
void CancelPendingClick();
bool ClickCancelled();
void BeginPress();
}  // namespace ui

}  // namespace dh
