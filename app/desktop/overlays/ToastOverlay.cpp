// Toasts: a rounded dark box with the text, centred near the bottom, taking no input.
#include "app/desktop/overlays/ToastOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "app/desktop/overlays/OverlayLayout.h"

namespace dh::desktop {

namespace {
// Shows queued messages one at a time, each fading in and out. Add queues a text, Advance moves
// the clock and retires the front toast when its time is up, and Draw shows whatever is then in
// front. The clock, shownFor_, belongs to the front toast alone and also gives its opacity. Draw
// calls Advance itself, so a host that draws must not advance the toasts as well, or they pass too
// quickly.
constexpr double kFadeSeconds = 0.2;
// current() returns a reference, so the empty case needs a string that outlives the call.
const std::string kNone;
}  // namespace

// Drops from the second place, so the toast on screen plays on: with A to F held, adding G removes
// B.
void ToastOverlay::Add(std::string text) {
    toasts_.push_back(std::move(text));
    while (toasts_.size() > kMaxWaiting + 1) toasts_.erase(toasts_.begin() + 1);
}

void ToastOverlay::Advance(double seconds) {
    if (toasts_.empty()) return;  // the next toast starts its time when it comes
    shownFor_ += std::max(0.0, seconds);
    // Time left over counts toward the next toast, so a long frame can pass several: a step of 6 s
    // from the start retires two and leaves the third 1 s in. An emptied queue sets the clock back
    // to 0.
    while (!toasts_.empty() && shownFor_ >= kSeconds) {
        toasts_.pop_front();
        shownFor_ = toasts_.empty() ? 0 : shownFor_ - kSeconds;
    }
}

const std::string& ToastOverlay::current() const { return toasts_.empty() ? kNone : toasts_.front(); }

float ToastOverlay::opacity() const {
    if (toasts_.empty()) return 0;
    // The distance to the nearer end of the toast's time: 0.1 s after it appears, or before it
    // goes, gives half opacity, and from 0.2 s to 2.3 s it is full.
    const double edge = std::min(shownFor_, kSeconds - shownFor_);
    return static_cast<float>(std::clamp(edge / kFadeSeconds, 0.0, 1.0));
}

void ToastOverlay::Draw(Runtime*, int width, int height) {
    Advance(ImGui::GetIO().DeltaTime);
    if (toasts_.empty()) return;
    const float w = static_cast<float>(width);
    // Along the bottom, unless the page's controls are there.
    const Box at = layout ? layout->Place(size_.x, size_.y, {Spot::Bottom, Spot::Top, Spot::Left, Spot::Right}, 24)
                          : Box{(w - size_.x) / 2, static_cast<float>(height) * 0.9f - size_.y, size_.x, size_.y};
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(w * 0.8f, static_cast<float>(height) * 0.3f));
    // Pushed before Begin so that they shape the window itself; the three are popped together
    // after End.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, opacity());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 16.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22, 12));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##toast", nullptr, flags)) {
        if (font_) {
            ImGui::PushFont(font_);
            ImGui::SetWindowFontScale(0.5f);
        }
        ImGui::PushTextWrapPos(w * 0.75f);
        ImGui::TextUnformatted(toasts_.front().c_str());
        ImGui::PopTextWrapPos();
        if (font_) ImGui::PopFont();
        size_ = {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y};
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
}

}  // namespace dh::desktop
