// A horizontal strip of items (a row of level icons) seen through a window, scrolled by a scroll bar
// or by dragging it. The strip's own rectangle is the window; `content` is the child that holds the
// items and is moved sideways between two limits: its local x is `startX` at the bar's value 0 and
// `endX` at 1. Moving the bar moves the content; dragging inside the window moves the content under
// the pointer and sets the bar to match.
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

    void Start() override;
    // A drag starts when the primary pointer goes down inside the window with nothing drawn over
    // the strip there, and follows the pointer until it is released.
    void Update() override;
    // The content follows the bar's value whenever it changes, however it was changed.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Follow(float value);

    struct Drag {
        bool active = false;
        float pointerX = 0;   // where it started, canvas pixels
        float contentX = 0;   // the content's local x then
    };
    Transient<Drag> drag_;
    Transient<bool> placed_;  // the content has been put where the bar says at least once
    Transient<float> followed_;  // the bar value the content was last put at
};

}  // namespace dh
