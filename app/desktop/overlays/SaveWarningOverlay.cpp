// The unsaved-progress panel, at the top left of the window (the opened addresses take the centre),
// over everything but the ads.
#include "app/desktop/overlays/SaveWarningOverlay.h"

#include "app/desktop/overlays/OverlayLayout.h"

#include <imgui.h>

#include <algorithm>

#include "platform/store/PrefsStore.h"

namespace dh::desktop {

// Watches the store and shows a panel when progress is not reaching the saved game. Follow
// compares the store with what it saw last time and sets the title, the detail and visible_; Draw
// shows them until the player dismisses the panel. Only Follow brings the panel back, either for
// another store or for a higher count of unsaved writes.
void SaveWarningOverlay::Follow(const PrefsStore& store) {
    using Saving = PrefsStore::Saving;
    // Runs once for each change of store, so a dismissed start warning stays away. The count
    // starts from 0, so writes refused before the first look are still reported.
    if (&store != store_) {
        store_ = &store;
        unsavedSeen_ = 0;
        if (store.saving() != Saving::ToFile) {
            title_ = store.saving() == Saving::ReadOnly ? "Playing on a saved game that cannot be written"
                                                        : "Playing without a saved game";
            detail_ = "Your progress will not be saved: " + store.problem() + ".";
            visible_ = true;
        }
    }
    // A write the file refused, after a start that could save: say it every time it happens anew.
    if (store.saving() == Saving::ToFile && store.unsavedWrites() > unsavedSeen_) {
        title_ = "Your progress could not be saved";
        // The total for this store, not only the new ones: going from 2 to 3 shows the panel again
        // with "3 changes".
        const long n = store.unsavedWrites();
        detail_ = (n == 1 ? std::string("A change") : std::to_string(n) + " changes") +
                  " did not reach the saved game: " + store.problem() + ".";
        visible_ = true;
    }
    // Without this the count would stay above the one seen, and a dismissed panel would return at
    // the next Follow.
    unsavedSeen_ = store.unsavedWrites();
}

void SaveWarningOverlay::Draw(Runtime*, int width, int) {
    hovered_ = false;
    if (!visible_) return;
    const float w = static_cast<float>(width);
    // The window sizes itself to its text, so its size is known only once drawn; the place is
    // sought with the last measured one.
    const Box at = layout ? layout->Place(size_.x, size_.y, {Spot::TopLeft, Spot::Left, Spot::BottomLeft, Spot::Top,
                                                            Spot::TopRight, Spot::Right})
                          : Box{12, 12, size_.x, size_.y};
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always);
    // At 1600 pixels wide the panel may be 420 to 640 wide; at 800 both limits are 320.
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(w * 0.4f, 420.0f), 0), ImVec2(w * 0.4f, 400));
    ImGui::SetNextWindowBgAlpha(0.95f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("##unsaved-progress", nullptr, flags)) {
        if (font_) {
            ImGui::PushFont(font_);
            ImGui::SetWindowFontScale(0.4f);
        }
        ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.3f, 1.0f), "%s", title_.c_str());
        ImGui::PushTextWrapPos(w * 0.38f);
        ImGui::TextUnformatted(detail_.c_str());
        ImGui::PopTextWrapPos();
        if (ImGui::Button("Dismiss")) visible_ = false;
        if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) hovered_ = true;
        size_ = {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y};
        if (font_) ImGui::PopFont();
    }
    // ImGui wants End after each Begin, even one that returned false.
    ImGui::End();
}

}  // namespace dh::desktop
