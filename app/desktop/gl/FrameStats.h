// What one frame cost the renderer: draw calls and triangles, for the frame-rate display and the
// screenshot run's summary.
#pragma once

#include <cstdint>

namespace dh::desktop {

struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int renderers = 0;  // visible renderers over all cameras
    int cameras = 0;
    double gameSeconds = 0;  // of the frame's wall time, what the game's own frame took

    void Reset() { *this = {}; }
};

}  // namespace dh::desktop
