// The player's warning that their progress is not being saved: a panel at the top of the window,
// shown once when the game starts on a store that cannot save (a read-only or damaged saved game
// that could not be moved, no place for one), and again whenever a change could not be written.
// The player can dismiss it; the game plays on either way.
#pragma once

#include <string>

#include "app/desktop/overlays/Overlay.h"
#include "app/desktop/overlays/OverlayLayout.h"

struct ImFont;

namespace dh {
class PrefsStore;
}

namespace dh::desktop {

class SaveWarningOverlay : public Overlay {
public:
    explicit SaveWarningOverlay(ImFont* font = nullptr) : font_(font) {}

    // Looks at the store after a frame (a restart's new store is looked at afresh).
    void Follow(const PrefsStore& store);
    void Dismiss() { visible_ = false; }

    bool visible() const { return visible_; }
    const std::string& title() const { return title_; }
    const std::string& detail() const { return detail_; }

    void Draw(Runtime* rt, int width, int height) override;
    bool TakesPointer() const override { return hovered_; }

private:
    ImFont* font_;
    const PrefsStore* store_ = nullptr;
    long unsavedSeen_ = 0;
    bool visible_ = false;
    bool hovered_ = false;
    Size size_{420, 120};  // the box as drawn last frame
    std::string title_, detail_;
};

}  // namespace dh::desktop
