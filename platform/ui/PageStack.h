// One page at a time. A page (a pop-up, a result page, the settings) carries a PageLayer on its
// object: shown, it comes to the front of every page opened before it and of everything that is not
// a page, in drawing and in hits alike, whatever order the objects were made in. A modal page, the
// kind the game's pop-ups are, lies on a scrim over the whole canvas: nothing behind it can be hit,
// pressed by a script or reached by a key shortcut. The page model asks this in one place:
// VisitInDrawingOrder, which the renderer draws by and the raycast hits by.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace dh {

class PageLayer : public Behaviour<PageLayer> {
public:
    // A modal page covers everything behind it; a page that is not (a banner, a hint) only sits in front.
    bool modal = true;

    PageLayer() = default;
    PageLayer(const PageLayer&) = default;
    ~PageLayer() override;

    void OnEnable() override;
    // Larger is further in front: the order in which the shown pages were opened.
    std::uint64_t openedAt() const { return *openedAt_; }

private:
    Transient<std::uint64_t> openedAt_;
};

namespace ui {
// Every shown object of the loaded scenes in drawing order, back to front: the objects that are not
// on a page (the active scene's first, then the kept ones; a later sibling in front of an earlier
// one, a child in front of its parent), then each shown page with what it holds, in the order the
// pages were opened. Inactive trees and objects being destroyed are left out.
void VisitInDrawingOrder(const std::function<void(GameObject&)>& visit);
// The front-most shown modal page, or null.
GameObject* FrontPage();
// The page `object` lies on (itself, or its nearest shown page above it), or null for none.
GameObject* PageOf(const GameObject& object);
// Whether a modal page in front of `object` covers it, so that no click, press or key reaches it.
bool Covered(const GameObject& object);
}  // namespace ui

}  // namespace dh
