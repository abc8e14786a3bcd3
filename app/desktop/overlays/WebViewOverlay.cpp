// The web-view plug-in's page as a panel in the middle of the window, over a shade.
#include "app/desktop/overlays/WebViewOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/sdk/sim/SimWebView.h"

namespace dh::desktop {

// Walks the text with plain finds, not an HTML parser. Empty values and repeats are dropped, and
// an attribute with no closing quote ends the scan. For example data-package="a.b",
// data-package="", data-package="c.d", data-package="a.b" gives a.b, c.d.
std::vector<std::string> PagePackages(std::string_view html) {
    static constexpr std::string_view kAttribute = "data-package=\"";
    std::vector<std::string> out;
    for (std::size_t at = html.find(kAttribute); at != std::string_view::npos; at = html.find(kAttribute, at)) {
        at += kAttribute.size();
        const std::size_t end = html.find('"', at);
        if (end == std::string_view::npos) break;
        std::string name(html.substr(at, end - at));
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
        // Goes on from the closing quote, which cannot begin another match, so nothing is read
        // twice.
        at = end;
    }
    return out;
}

// The one test of whether the panel is up. Draw returns early on it, which is why Follow and the
// rest of Draw use plugin_ without a null check.
bool WebViewOverlay::TakesPointer() const {
    return plugin_ && plugin_->Showing() != sdk::sim::SimWebView::Page::None;
}

// Reads the page once per address, through the game's own client (its rules for addresses hold).
void WebViewOverlay::Follow() {
    const std::string& address = plugin_->ShowingAddress();
    if (address != address_) {
        address_ = address;
        // The earlier page's games and error go at once, so they are not drawn under the new
        // address while its text is on the way.
        packages_.clear();
        pageError_.clear();
        reading_ = false;
        // With no client or an empty address nothing is requested; reading_ stays false and the
        // panel still offers Exit and Close.
        if (net::HttpClient* http = net::HttpClient::Current(); http && !address.empty()) {
            page_ = http->GetText(address);
            reading_ = true;
        }
    }
    // Polled once per Draw, so a slow page never holds up a frame. Clearing reading_ makes the
    // answer be taken just once.
    if (reading_ && page_.Ready()) {
        reading_ = false;
        const net::TextResponse& r = page_.Get();
        if (r.ok()) packages_ = PagePackages(r.body);
        else pageError_ = r.error;
    }
}

void WebViewOverlay::Draw(Runtime*, int width, int height) {
    if (!TakesPointer()) {
        // Forgetting the address makes a page shown again at the same address count as new, so
        // Follow reads it afresh.
        address_.clear();
        reading_ = false;
        return;
    }
    Follow();
    const bool exitPage = plugin_->Showing() == sdk::sim::SimWebView::Page::Exit;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A shade over the game, and the page as a panel in the middle that fits what it shows.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::SetNextWindowBgAlpha(0.6f);
    // NoInputs lets the shade darken the game without taking clicks meant for the panel.
    ImGui::Begin("##webview-shade", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoInputs);
    ImGui::End();
    // Half the window but at least 420 pixels, and never over nine tenths of it: 1920 wide gives
    // 960, 800 gives 420, 400 gives 360.
    const float panelW = std::min(w * 0.9f, std::max(420.0f, w * 0.5f));
    ImGui::SetNextWindowPos(ImVec2(w / 2, h / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Height 0 leaves the height to the contents; the centre pivot above keeps the panel in the
    // middle as it grows.
    ImGui::SetNextWindowSize(ImVec2(panelW, 0));
    ImGui::SetNextWindowFocus();
    ImGui::SetNextWindowBgAlpha(0.97f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##webview", nullptr, flags)) {
        if (font_) {
            ImGui::PushFont(font_);
            ImGui::SetWindowFontScale(0.55f);
        }
        ImGui::TextColored(ImVec4(1, 0.84f, 0.25f, 1), "%s", exitPage ? "The exit page" : "The more-games page");
        if (font_) ImGui::SetWindowFontScale(0.35f);
        ImGui::PushTextWrapPos(panelW - 20);
        ImGui::TextDisabled("shown by the web-view plug-in: %s", address_.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Separator();
        ImGui::Spacing();
        if (font_) ImGui::SetWindowFontScale(0.5f);
        const float buttonH = std::max(36.0f, h * 0.07f);
        if (reading_) ImGui::TextDisabled("Reading the page...");
        if (!pageError_.empty()) {
            ImGui::PushTextWrapPos(panelW - 20);
            ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "The page did not load: %s", pageError_.c_str());
            ImGui::PopTextWrapPos();
        }
        if (!packages_.empty()) ImGui::TextUnformatted(exitPage ? "Try this game:" : "Games on this page:");
        if (!packages_.empty()) {
            // A long list scrolls in its own region, so that Exit and Close stay in the window.
            const float row = buttonH + ImGui::GetStyle().ItemSpacing.y;
            ImGui::BeginChild("##games", ImVec2(0, std::min(row * static_cast<float>(packages_.size()), h * 0.5f)));
            for (const std::string& package : packages_) {
                // ImGui tells buttons apart by their label, so the list holding each name once
                // matters here. Only Follow changes packages_, so Report cannot disturb this loop.
                if (ImGui::Button(package.c_str(), ImVec2(-1, buttonH))) plugin_->Report("OpenLink", package);
            }
            ImGui::EndChild();
        }
        ImGui::Dummy(ImVec2(0, h * 0.02f));
        const ImVec2 button((panelW - 40) / 2, buttonH);
        if (ImGui::Button("Exit", button)) plugin_->Report("ExitApp");
        ImGui::SameLine();
        if (ImGui::Button("Close", button)) plugin_->Report("enginehideWebView");
        if (font_) ImGui::PopFont();
    }
    ImGui::End();
}

}  // namespace dh::desktop
