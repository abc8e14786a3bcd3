// The pages over the 3D view: every shown text, image, button and scroll bar of the page model,
// in the page stack's drawing order (the shown pages in front, in the order they were opened),
// scaled from the 1920×1080 canvas to the window.
#pragma once

#include <vector>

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
    float sx_ = 1, sy_ = 1;  // window pixels per canvas pixel
    float windowHeight_ = 0;
};

}  // namespace dh::desktop
