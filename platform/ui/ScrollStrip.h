// A horizontal strip of items (a row of level icons) seen through a window, scrolled by a scroll bar,
// by dragging it, by the mouse wheel and by the list keys. The strip's own rectangle is the window;
// `content` is the child that holds the items and is moved sideways between two limits: its local x
// is `startX` at the bar's value 0 and `endX` at 1. Moving the bar moves the content; dragging
// inside the window moves the content under the pointer and sets the bar to match, and a drag let go
// while moving coasts on and slows down; a wheel notch or a key glides the content by `step`.
//
// A press that turns into a drag (the pointer moved `dragSlop` pixels) clicks nothing when it is let
// go, so a card dragged along is not also pressed. The strip scrolls only while no page in front
// covers it.
//
// The content must carry a widget (a widget is placed by its own position within the nearest widget
// above it, so moving a bare object would move nothing on the page); one without is logged at Start.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

namespace dh {

class ScrollStrip : public Behaviour<ScrollStrip, Widget> {
public:
    Ref<Scrollbar> scrollbar;
    Ref<GameObject> content;
    float startX = 0;  // content's local x at the bar's value 0
    float endX = 0;    // and at 1
    float step = 300;  // canvas pixels a wheel notch or a key moves the content
    float dragSlop = 12;
    float friction = 5;  // how fast a coasting strip slows: its speed falls by e every 1/friction s

    void Start() override;
    // A drag starts when the primary pointer goes down inside the window with nothing drawn over
    // the strip there, and follows the pointer until it is released.
    void Update() override;
    // The content follows the bar's value whenever it changes, however it was changed.
    void LateUpdate() override;
    void OnDisable() override;

    // Whether the content is moving by itself (coasting after a drag, or gliding to a step).
    bool moving() const { return motion_->coasting || motion_->gliding; }
    float contentX() const;

private:
    void Follow(float value);
    void MoveTo(float x);  // puts the content at x (held within the limits) and the bar with it

    struct Drag {
        bool active = false;
        bool dragging = false;  // moved past the slop
        float pointerX = 0;     // where it started, canvas pixels
        float contentX = 0;     // the content's local x then
        float lastX = 0;        // the pointer at the last frame
    };
    struct Motion {
        bool coasting = false;
        bool gliding = false;
        float velocity = 0;  // content pixels a second
        float target = 0;    // where a glide ends
    };
    Transient<Drag> drag_;
    Transient<Motion> motion_;
    Transient<bool> placed_;  // the content has been put where the bar says at least once
    Transient<float> followed_;  // the bar value the content was last put at
};

}  // namespace dh
