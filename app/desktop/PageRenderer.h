// The pages over the 3D view: every shown text, image, button and scroll bar of the page model,
// in the page stack's drawing order (the shown pages in front, in the order they were opened),
// scaled from the 1920×1080 canvas to the window (CanvasFit: alike both ways, centred).
#pragma once

#include <vector>

#include "app/desktop/CanvasFit.h"

struct ImDrawList;
struct ImFont;

namespace dh {
class GameObject;
class Runtime;
}  // namespace dh

namespace dh::desktop {

class TextureCache;

class PageRenderer {
public:
    // `fonts`: the pages' font rasterised at a few sizes, smallest first (at least one).
    PageRenderer(TextureCache& textures, std::vector<ImFont*> fonts) : textures_(textures), fonts_(std::move(fonts)) {}

    // Draws into `list` (window pixels, y down). `hovered` is what the pointer is over, for the
    // buttons' highlight.
    void Draw(Runtime& rt, ImDrawList& list, int windowWidth, int windowHeight, const GameObject* hovered);

private:
    void DrawObject(GameObject& o, ImDrawList& list, const GameObject* hovered);

    ImFont* FontFor(float pixels) const;

    TextureCache& textures_;
    std::vector<ImFont*> fonts_;
    CanvasFit fit_;  // the canvas in this frame's window
    float windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace dh::desktop
