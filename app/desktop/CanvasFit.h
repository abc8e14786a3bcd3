// Where the pages' canvas lies in the window: scaled alike both ways to the largest size that fits,
// and centred. A window of the canvas's shape is covered exactly; one of another shape (a 4:3 or
// 16:10 screen, a window dragged tall) shows the pages whole and undistorted, with bars beside or
// above them, where a full-canvas backdrop or scrim still reaches the window's edges.
#pragma once

#include <algorithm>

#include "platform/runtime/Math.h"
#include "platform/ui/Widget.h"

namespace dh::desktop {

struct CanvasFit {
    float scale = 1;     // window pixels per canvas pixel
    float left = 0, top = 0;  // the window pixel of the canvas's top left corner

    static CanvasFit For(int windowWidth, int windowHeight) {
        const float w = static_cast<float>(std::max(1, windowWidth)), h = static_cast<float>(std::max(1, windowHeight));
        CanvasFit f;
        f.scale = std::min(w / kCanvasSize.x, h / kCanvasSize.y);
        f.left = (w - kCanvasSize.x * f.scale) / 2;
        f.top = (h - kCanvasSize.y * f.scale) / 2;
        return f;
    }
    // A window pixel (y down) on the canvas (y up).
    Vec2 ToCanvas(float x, float y) const { return {(x - left) / scale, kCanvasSize.y - (y - top) / scale}; }
    // A canvas point's window pixel.
    float WindowX(float canvasX) const { return left + canvasX * scale; }
    float WindowY(float canvasY) const { return top + (kCanvasSize.y - canvasY) * scale; }
};

}  // namespace dh::desktop
