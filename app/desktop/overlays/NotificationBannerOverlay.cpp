// Notification banners, stacked down from the top right, clear of the controls there.
#include "app/desktop/overlays/NotificationBannerOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/desktop/overlays/OverlayLayout.h"

namespace dh::desktop {

// Draws a banner for each of the newest tray notifications the player has not dismissed, and
// passes Open on to the push service. Each frame it filters and trims its own copy of the tray,
// finds a place for each banner, draws it, and acts on the clicks once the loop is over.
// Dismissals are kept here by id and leave the tray untouched. The heights measured in one frame
// place the banners in the next, and hovered_ is rebuilt on each call for TakesPointer to read
// afterwards.
void NotificationBannerOverlay::Draw(Runtime*, int width, int height) {
    hovered_ = false;
    if (!push_) return;
    auto tray = push_->Tray();
    std::erase_if(tray, [this](const auto& n) { return dismissed_.contains(n.id); });
    // Trims from the front, since the newest are at the back: of five, the first two go. Dismissed
    // ones have already left, so they use up no place.
    if (tray.size() > kMaxBanners) tray.erase(tray.begin(), tray.end() - static_cast<std::ptrdiff_t>(kMaxBanners));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A window 1920 wide gives 576, one 800 wide gives the minimum of 320, and one 300 wide gives
    // 270, so that the banner still fits.
    const float bannerW = std::min(w * 0.9f, std::max(320.0f, w * 0.3f));
    float y = std::max(12.0f, h * 0.15f);
    std::optional<std::int64_t> opened, dismissed;
    for (auto it = tray.rbegin(); it != tray.rend(); ++it) {  // the newest on top
        const auto& n = *it;
        // Down from the top right, clear of the controls there (the coin box, a page's close
        // button) and of the banners above it; a banner is as tall as it was last frame.
        float x = w - 12 - bannerW;
        // Place records each box as taken, which pushes the next banner down: with 110-pixel
        // banners and no controls near, the first lands at y 12 and the second at 132. Without a
        // layout, the y advanced after each banner does the stacking.
        if (layout) {
            const auto last = heights_.find(n.id);
            const Box at = layout->Place(bannerW, last != heights_.end() ? last->second : 110.0f,
                                         {Spot::TopRight});
            x = at.x;
            y = at.y;
        }
        ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
        ImGui::SetNextWindowSizeConstraints(ImVec2(bannerW, 0), ImVec2(bannerW, h * 0.4f));
        ImGui::SetNextWindowBgAlpha(0.95f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
        // ImGui knows a window by its name, so the id keeps a banner's window its own when others
        // come or go.
        const std::string name = "##notification-" + std::to_string(n.id);
        if (ImGui::Begin(name.c_str(), nullptr, flags)) {
            if (font_) {
                ImGui::PushFont(font_);
                ImGui::SetWindowFontScale(0.4f);
            }
            ImGui::TextColored(ImVec4(1.0f, 0.84f, 0.25f, 1.0f), "DinoHaul");
            ImGui::PushTextWrapPos(bannerW - 16);
            ImGui::TextUnformatted(n.text.c_str());
            ImGui::PopTextWrapPos();
            if (ImGui::Button("Open")) opened = n.id;
            ImGui::SameLine();
            if (ImGui::Button("Dismiss")) dismissed = n.id;
            if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) hovered_ = true;
            heights_[n.id] = ImGui::GetWindowHeight();
            y += ImGui::GetWindowHeight() + 8;
            if (font_) ImGui::PopFont();
        }
        ImGui::End();
    }
    if (opened) push_->Open(*opened);
    if (dismissed) dismissed_.insert(*dismissed);
}

}  // namespace dh::desktop
