// Overlay drawing and retirement.
#include "app/desktop/overlays/OverlayList.h"

namespace dh::desktop {

// Owns the overlays and passes each frame and the input questions on to them. Add gives each one
// the shared layout, which Draw refreshes before any overlay asks it for a place, so the earlier
// ones choose first. Finished overlays go only after all have drawn.
Overlay& OverlayList::Add(std::unique_ptr<Overlay> overlay) {
    overlay->layout = &layout_;
    overlays_.push_back(std::move(overlay));
    return *overlays_.back();
}

void OverlayList::Draw(Runtime* rt, int width, int height) {
    layout_.Begin(rt, width, height);
    // By index, as an overlay added during a Draw may move the vector's storage; it is then drawn
    // in this same pass.
    for (std::size_t i = 0; i < overlays_.size(); ++i) overlays_[i]->Draw(rt, width, height);
    std::erase_if(overlays_, [](const std::unique_ptr<Overlay>& o) { return o->Done(); });
}

bool OverlayList::TakesPointer() const {
    for (const auto& o : overlays_)
        if (o->TakesPointer()) return true;
    return false;
}

bool OverlayList::TakesKeys() const {
    for (const auto& o : overlays_)
        if (o->TakesKeys()) return true;
    return false;
}

bool OverlayList::Back() {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if ((*it)->TakesKeys() && (*it)->Back()) return true;
    return false;
}

}  // namespace dh::desktop
