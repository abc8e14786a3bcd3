// Address panels, stacked down from the top centre of the window.
#include "app/desktop/overlays/UrlOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include "app/desktop/overlays/OverlayLayout.h"

namespace dh::desktop {

// Keeps the latest addresses the game opened and draws a panel for each, with buttons to copy or
// dismiss it. Add puts the newest in front under a fresh id and drops the oldest beyond
// kMaxPanels. Draw goes from the front, so the newest panel has first choice of place, and stores
// each panel's measured size for the next frame.
void UrlOverlay::Add(std::string url, std::string note) {
    panels_.push_front({std::move(url), std::move(note), nextId_++});
    while (panels_.size() > kMaxPanels) panels_.pop_back();
}

void UrlOverlay::Draw(Runtime*, int width, int) {
    hovered_ = false;
    const float w = static_cast<float>(width);
    // Noted here and erased after the loop, since erasing inside it would invalidate the
    // range-for's iterators.
    std::optional<unsigned> dismissed;
    for (Panel& p : panels_) {
        // Named by id rather than by position, so a panel keeps its ImGui window when a newer one
        // pushes it back.
        const std::string name = "##opened-url-" + std::to_string(p.id);
        // Each panel where it covers none of the page's controls (the coin box, the title) nor another.
        const Box at = layout ? layout->Place(p.size.x, p.size.y, {Spot::Top, Spot::Left, Spot::Right, Spot::Bottom,
                                                                   Spot::BottomLeft, Spot::BottomRight})
                              : Box{(w - p.size.x) / 2, 12, p.size.x, p.size.y};
        ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always);
        // A window 1000 wide allows 360 to 900 pixels; in one 300 wide both limits are 270.
        ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(w * 0.9f, 360.0f), 0), ImVec2(w * 0.9f, 400));
        ImGui::SetNextWindowBgAlpha(0.92f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
        if (ImGui::Begin(name.c_str(), nullptr, flags)) {
            if (font_) {
                ImGui::PushFont(font_);
                ImGui::SetWindowFontScale(0.4f);
            }
            ImGui::TextUnformatted("The game opened an address:");
            ImGui::PushTextWrapPos(w * 0.85f);
            // Passed as an argument and not as the format, because addresses often hold percent
            // signs such as "%20".
            ImGui::TextColored(ImVec4(0.55f, 0.8f, 1.0f, 1.0f), "%s", p.url.c_str());
            ImGui::TextDisabled("%s", p.note.c_str());
            ImGui::PopTextWrapPos();
            if (ImGui::Button("Copy address")) ImGui::SetClipboardText(p.url.c_str());
            ImGui::SameLine();
            if (ImGui::Button("Dismiss")) dismissed = p.id;
            // One hovered panel is enough to take the pointer. The flag lets a panel count as
            // hovered while one of its buttons is held down.
            if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) hovered_ = true;
            // p is a reference, so the size stays with the panel.
            p.size = {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y};
            if (font_) ImGui::PopFont();
        }
        ImGui::End();
    }
    if (dismissed) std::erase_if(panels_, [&](const Panel& p) { return p.id == *dismissed; });
}

}  // namespace dh::desktop
