// The overlays in drawing order: the first added is drawn first, the last on top.
#pragma once

#include "app/desktop/overlays/OverlayLayout.h"

#include <memory>
#include <vector>

#include "app/desktop/overlays/Overlay.h"

namespace dh::desktop {

class OverlayList {
public:
    Overlay& Add(std::unique_ptr<Overlay> overlay);
    void Draw(Runtime* rt, int width, int height);
    bool TakesPointer() const;
    bool TakesKeys() const;
    // Hands the Back key to the top-most overlay that takes the keys and uses it.
    bool Back();
    std::size_t size() const { return overlays_.size(); }

private:
    std::vector<std::unique_ptr<Overlay>> overlays_;
    OverlayLayout layout_;
};

}  // namespace dh::desktop
