// The addresses the game asked the system to open, each in a panel with the address (which can be
// copied) and a Dismiss button, newest first. Whether the host also opened it in the browser is a
// setting; the panel says which.
#pragma once

#include <deque>
#include <string>

#include "app/desktop/overlays/Overlay.h"
#include "app/desktop/overlays/OverlayLayout.h"

struct ImFont;

namespace dh::desktop {

class UrlOverlay : public Overlay {
public:
    // `font`: what the panels are written in, at less than half its size (null: ImGui's own).
    explicit UrlOverlay(ImFont* font = nullptr) : font_(font) {}

    static constexpr std::size_t kMaxPanels = 4;  // beyond this the oldest panel goes

    // `note` says what became of the address ("opened in the browser", …).
    void Add(std::string url, std::string note);
    std::size_t size() const { return panels_.size(); }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return hovered_; }

private:
    struct Panel {
        std::string url;
        std::string note;
        unsigned id;
        Size size{480, 150};  // as drawn last frame
    };
    ImFont* font_;
    std::deque<Panel> panels_;  // the newest first
    unsigned nextId_ = 0;
    bool hovered_ = false;
};

}  // namespace dh::desktop
