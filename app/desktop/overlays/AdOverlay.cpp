// The full-screen ad: a dark screen over everything, the network's name, and for a video its
// progress by the simulation's clock (which stands still only when the program does).
#include "app/desktop/overlays/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace dh::desktop {

using sdk::sim::AdKind;
using sdk::sim::FullScreenAd;
using sdk::sim::Network;
using sdk::sim::VideoOutcome;

std::string_view DisplayName(Network network) {
    switch (network) {
        case Network::AdMob: return "AdMob";
        case Network::IronSource: return "IronSource";
        case Network::EngineAds: return "EngineAds";
    }
    // There is no default case, so a value outside the three networks lands here and the title
    // starts with "?".
    return "?";
}

std::vector<AdChoice> ChoicesFor(const FullScreenAd& ad) {
    // An ad with hostEnds false gets an empty list: Draw then shows no buttons and Back leaves the
    // ad alone.
    if (!ad.hostEnds) return {};
    if (ad.kind == AdKind::Interstitial) return {{"Close", VideoOutcome::Finish}};
    // The small margin absorbs rounding in a clock summed from frame steps: 4.9999999999 of 5
    // seconds counts as played to the end, so Close gives Finish instead of CloseEarly.
    if (ad.elapsed + 1e-9 >= ad.seconds) return {{"Close", VideoOutcome::Finish}};
    // Order matters here, as Back takes the last entry: with Skip last, the Back key would end the
    // video with the Skip outcome.
    return {{"Skip", VideoOutcome::Skip}, {"Close", VideoOutcome::CloseEarly}};
}

namespace {
// Measures with the font and scale in force at the call, so set both first. Text of 200 pixels in
// a window of 1280 starts at 540; text wider than the window starts at 0 and not at a negative
// position.
void CentredText(const char* text) {
    const float w = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX(std::max(0.0f, (ImGui::GetWindowWidth() - w) / 2));
    ImGui::TextUnformatted(text);
}
}  // namespace

bool AdOverlay::Back() {
    if (!services_) return false;
    const auto ad = services_->OnScreen();
    if (!ad) return false;
    const auto choices = ChoicesFor(*ad);
    // back() on an empty vector is undefined, so an ad without choices has to leave before the
    // next line.
    if (choices.empty()) return false;
    return services_->EndFullScreen(choices.back().outcome);
}

void AdOverlay::Draw(Runtime*, int width, int height) {
    if (!services_) return;
    const auto ad = services_->OnScreen();
    if (!ad) return;
    const bool video = ad->kind == AdKind::Video;

    // These settings apply to the next Begin and must come before it. Taking the focus again on
    // each drawn frame brings the ad in front of the other windows.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)));
    ImGui::SetNextWindowFocus();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    // The two pushes are undone after End, outside the if, so the style stacks balance whatever
    // Begin returns.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(12, 14, 20, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    if (ImGui::Begin("##full-screen-ad", nullptr, flags)) {
        const float h = static_cast<float>(height);
        const float w = static_cast<float>(width);
        // The page font, its full size for the title and half of it for the rest.
        if (titleFont_) {
            ImGui::PushFont(titleFont_);
            // The scale belongs to the window and outlives the frame, so the 0.5 set further down
            // is undone here before the title is measured.
            ImGui::SetWindowFontScale(1.0f);
        }
        ImGui::SetCursorPosY(h * 0.3f);
        const std::string title = std::string(DisplayName(ad->network)) + (video ? " rewarded video" : " interstitial");
        CentredText(title.c_str());
        if (titleFont_) ImGui::SetWindowFontScale(0.5f);
        ImGui::Spacing();
        CentredText("Advertisement");
        ImGui::Dummy(ImVec2(0, h * 0.05f));

        const auto choices = ChoicesFor(*ad);
        if (video) {
            // Keeps a video of zero length from dividing by zero. The clamp below handles a clock
            // past the end: 5.02 of 5 seconds gives 1, and the label's min prints 5.0 / 5.0 s.
            const double length = std::max(ad->seconds, 1e-6);
            const float fraction = static_cast<float>(std::clamp(ad->elapsed / length, 0.0, 1.0));
            char label[64];
            std::snprintf(label, sizeof label, "%.1f / %.1f s", std::min(ad->elapsed, ad->seconds), ad->seconds);
            ImGui::SetCursorPosX(w * 0.2f);
            ImGui::ProgressBar(fraction, ImVec2(w * 0.6f, 0), label);
            ImGui::Spacing();
            if (!ad->hostEnds)
                CentredText("The scenario plays this video; it ends by itself.");
            else if (fraction >= 1.0f)
                CentredText("Watched to the end: close it for the reward.");
            else
                CentredText("Watch it to the end for the reward. Skipping or closing it early gives none.");
        } else if (!ad->hostEnds) {
            CentredText("The scenario shows this ad; it closes by itself.");
        }

        if (!choices.empty()) {
            ImGui::Dummy(ImVec2(0, h * 0.04f));
            const ImVec2 button(std::max(120.0f, w * 0.12f), std::max(36.0f, h * 0.06f));
            const float spacing = ImGui::GetStyle().ItemSpacing.x;
            // Width of the buttons with a gap between neighbours but none after the last. At w =
            // 1280 with a spacing of 8, two buttons of 153.6 make 315.2, so the row starts at
            // 482.4.
            const float row = static_cast<float>(choices.size()) * (button.x + spacing) - spacing;
            ImGui::SetCursorPosX(std::max(0.0f, (w - row) / 2));
            std::optional<VideoOutcome> chosen;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                if (i > 0) ImGui::SameLine();
                const std::string text(choices[i].label);
                if (ImGui::Button(text.c_str(), button)) chosen = choices[i].outcome;
            }
            // The choice is applied after the loop, once the whole row has been submitted, so a
            // click ends the ad with one call.
            if (chosen) services_->EndFullScreen(*chosen);
        }
        if (titleFont_) ImGui::PopFont();
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

}  // namespace dh::desktop
