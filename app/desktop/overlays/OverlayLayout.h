// Where the host's overlays (the frame numbers, toasts, opened addresses, the unsaved-progress
// panel) go, so that none covers a control: each frame the layout takes the controls a player can
// reach (the buttons, bars and texts no page in front covers, so the page in front's own when one
// is up), and each overlay asks for a spot for its box among the places it prefers. The first
// place where the box covers no control (nor comes within a few pixels of one) and no other
// overlay wins; where none is clear, the box slides from its places toward the window's middle
// until it is clear; where it never is, the place that covers least.
#pragma once

#include <initializer_list>
#include <vector>

namespace dh {
class Runtime;
}

namespace dh::desktop {

enum class Spot { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

struct Size {
    float x = 0, y = 0;  // window pixels
};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels from the top-left
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    float Overlap(const Box& o) const;
};

class OverlayLayout {
public:
    // The controls of this frame (none without a runtime); forgets the boxes taken last frame.
    void Begin(Runtime* rt, int width, int height);
    // The top-left corner for a box of w × h, placed `margin` pixels in from the window's edges at
    // the first clear spot of `prefer` (or slid in from one); the box is taken, so later overlays keep clear of it.
    Box Place(float w, float h, std::initializer_list<Spot> prefer, float margin = 12);

    const std::vector<Box>& controls() const { return controls_; }
    // For tests and hosts that know their own controls.
    void SetControls(std::vector<Box> controls, int width, int height);

private:
    Box At(Spot spot, float w, float h, float margin) const;

    int width_ = 0, height_ = 0;
    std::vector<Box> controls_, taken_;
};

}  // namespace dh::desktop
