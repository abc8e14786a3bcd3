// Building pages from code, as a scene editor would lay them out: panels, labels, pictures and
// buttons on a 1920×1080 canvas. Positions are offsets from the anchor in the parent's rectangle.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Widget.h"

namespace dh::content::ui {

// Colours of the game's pages.
namespace palette {
inline constexpr Color kPanel{0.08f, 0.10f, 0.14f, 0.88f};
inline constexpr Color kShade{0, 0, 0, 0.55f};
inline constexpr Color kButton{0.98f, 0.67f, 0.12f, 1};
inline constexpr Color kButtonAlt{0.20f, 0.55f, 0.90f, 1};
inline constexpr Color kDanger{0.86f, 0.22f, 0.18f, 1};
inline constexpr Color kGood{0.25f, 0.72f, 0.30f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kDarkText{0.10f, 0.10f, 0.12f, 1};
inline constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
}  // namespace palette

struct Place {
    Vec2 offset;               // from the anchor, pixels
    Vec2 size{160, 60};
    Vec2 anchor{0.5f, 0.5f};   // in the parent's rectangle
};

// An object with a widget placed on the canvas (a top-level page when parent is null).
GameObject* Node(const std::string& name, GameObject* parent, const Place& place);
// A coloured rectangle: a page background, a shade behind a pop-up.
GameObject* Panel(const std::string& name, GameObject* parent, const Place& place, Color color);
// A full-canvas page: a shade and a centred panel of `size`; returns the page object (the panel is
// its child named "Panel").
GameObject* Page(const std::string& name, GameObject* parent, Vec2 panelSize, Color shade = palette::kShade);
Text& Label(const std::string& name, GameObject* parent, const Place& place, const std::string& text,
            float fontSize = 40, Color color = palette::kText);
Image& Picture(const std::string& name, GameObject* parent, const Place& place,
               std::shared_ptr<const Texture> texture, Color color = {1, 1, 1, 1});
// A button that calls `operation` on `handler` with its own name (the way the game's pages bind
// their buttons), with a caption.
Button& NamedButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color = palette::kButton);
// A button bound to `operation` with no argument.
Button& ActionButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                     const std::string& operation, const std::string& caption, Color color = palette::kButton);

}  // namespace dh::content::ui
