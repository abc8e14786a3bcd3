// The numbers in an ImGui window with no decoration and no input.
#include "app/desktop/overlays/StatsOverlay.h"

#include <imgui.h>

#include "app/desktop/overlays/OverlayLayout.h"
#include "platform/runtime/Runtime.h"

namespace dh::desktop {

// Keeps the frame times of about the last half second and shows their average beside the latest
// frame's counts. Record adds to the times and to their running sum, averageFrameSeconds divides
// the two, and Draw prints the result. Record does not look at visible, so the average can be
// current when the display is switched on.
void StatsOverlay::Record(double frameSeconds, const FrameStats& stats) {
    last_ = stats;
    times_.push_back(frameSeconds);
    sum_ += frameSeconds;
    // Drops the oldest time only while the rest still cover half a second: five frames of 0.125 s
    // sum to 0.625, so one goes and four stay. The newest always stays, so one long frame can be
    // the whole average.
    while (times_.size() > 1 && sum_ - times_.front() >= 0.5) {
        sum_ -= times_.front();
        times_.pop_front();
    }
}

double StatsOverlay::averageFrameSeconds() const { return times_.empty() ? 0 : sum_ / static_cast<double>(times_.size()); }

void StatsOverlay::Draw(Runtime* rt, int, int) {
    // Returns before asking for a place, so a hidden display takes no room from the other
    // overlays.
    if (!visible) return;
    // A corner clear of the page's controls (the corners hold the back, settings and coin boxes).
    const Box at = layout ? layout->Place(size_.x, size_.y, {Spot::BottomLeft, Spot::BottomRight, Spot::Left, Spot::Right,
                                                            Spot::TopLeft, Spot::TopRight})
                          : Box{10, 10, size_.x, size_.y};
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##frame-stats", nullptr, flags)) {
        const double ms = averageFrameSeconds() * 1000;
        // Before the first Record the average is 0, and the check avoids dividing by it; 16 ms
        // reads as 62.5 fps.
        ImGui::Text("%.2f ms  %.1f fps", ms, ms > 0 ? 1000 / ms : 0.0);
        ImGui::Text("game frame %.2f ms", last_.gameSeconds * 1000);
        ImGui::Text("draw calls %d", last_.drawCalls);
        ImGui::Text("triangles %lld", static_cast<long long>(last_.triangles));
        ImGui::Text("renderers %d, cameras %d", last_.renderers, last_.cameras);
        if (rt) ImGui::Text("scene %.*s", static_cast<int>(rt->ActiveSceneName().size()), rt->ActiveSceneName().data());
        // Kept for the next frame's Place, as the window fits itself to its lines.
        size_ = {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y};
    }
    ImGui::End();
}

}  // namespace dh::desktop
