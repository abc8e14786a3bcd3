// The frame-rate display (F3): frame time and rate averaged over the last half second, draw calls
// and triangles of the last frame, in a corner over everything.
#pragma once

#include <deque>

#include "app/desktop/gl/FrameStats.h"
#include "app/desktop/overlays/Overlay.h"
#include "app/desktop/overlays/OverlayLayout.h"

namespace dh::desktop {

class StatsOverlay : public Overlay {
public:
    bool visible = false;

    // What the frame that just ended cost: its wall time and the renderer's counts.
    void Record(double frameSeconds, const FrameStats& stats);
    double averageFrameSeconds() const;
    void Draw(Runtime* rt, int width, int height) override;

private:
    std::deque<double> times_;
    double sum_ = 0;
    FrameStats last_;
    Size size_{220, 140};  // the box as drawn last frame
};

}  // namespace dh::desktop
