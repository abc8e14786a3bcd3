// The device's toasts in the window: one line at the bottom for a couple of seconds each, one after
// another in the order the game showed them, as a phone does.
#pragma once

#include <deque>
#include <string>

#include "app/desktop/overlays/Overlay.h"
#include "app/desktop/overlays/OverlayLayout.h"

struct ImFont;

namespace dh::desktop {

class ToastOverlay : public Overlay {
public:
    // `font`: what the toast is written in, at half its size (null: ImGui's own).
    explicit ToastOverlay(ImFont* font = nullptr) : font_(font) {}

    static constexpr double kSeconds = 2.5;  // how long each toast stays
    static constexpr std::size_t kMaxWaiting = 5;  // beyond this the oldest waiting ones are dropped

    void Add(std::string text);
    // Moves the toasts on by `seconds` of real time.
    void Advance(double seconds);
    // The toast on screen now ("" for none) and how opaque it is (it fades in and out).
    const std::string& current() const;
    float opacity() const;

    void Draw(Runtime* rt, int width, int height) override;

private:
    ImFont* font_;
    std::deque<std::string> toasts_;  // the first is on screen
    Size size_{400, 60};            // the box as drawn last frame
    double shownFor_ = 0;
};

}  // namespace dh::desktop
