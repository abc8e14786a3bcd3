// Building pages from code, as a scene editor would lay them out: panels, labels, pictures and
// buttons on a 1920×1080 canvas. Positions are offsets from the anchor in the parent's rectangle.
//
// The look of every page comes from here: one palette, one spacing scale, one type scale, the
// panel and button styles and the icons (Icons.h). A page built from these reads the same as every
// other: opaque panels on a dimming scrim, bright buttons with dark captions and a lip under them,
// light text on dark panels, every text at least 4.5:1 against what lies behind it.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "content/ui/Icons.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Widget.h"

namespace dh::content::ui {

// Colours of the game's pages.
namespace palette {
inline constexpr Color kScrim{0.02f, 0.04f, 0.08f, 0.66f};   // behind a pop-up
inline constexpr Color kShade = kScrim;                      // the older name
inline constexpr Color kPanel{0.11f, 0.16f, 0.23f, 1};       // a pop-up's panel, a bar, a box
inline constexpr Color kPanelRaised{0.17f, 0.24f, 0.33f, 1};  // a row or a well on a panel
inline constexpr Color kPanelEdge{0.33f, 0.46f, 0.62f, 1};   // the frame round a panel
inline constexpr Color kBackdrop{0.08f, 0.12f, 0.17f, 1};    // a full page behind no 3D view
inline constexpr Color kText{1, 1, 1, 1};                    // on panels
inline constexpr Color kTextMuted{0.78f, 0.84f, 0.92f, 1};   // secondary lines on panels
inline constexpr Color kDarkText{0.07f, 0.09f, 0.13f, 1};    // on buttons and bright chips
inline constexpr Color kGold{1.0f, 0.82f, 0.26f, 1};         // titles, coins, numbers that matter
// Buttons: a face and the darker lip under it.
inline constexpr Color kGood{0.38f, 0.82f, 0.36f, 1};        // go on: play, select, watch, claim
inline constexpr Color kGoodLip{0.19f, 0.52f, 0.20f, 1};
inline constexpr Color kButton{1.0f, 0.70f, 0.18f, 1};       // the main action of a page
inline constexpr Color kButtonLip{0.76f, 0.45f, 0.05f, 1};
inline constexpr Color kButtonAlt{0.42f, 0.74f, 1.0f, 1};    // a side action
inline constexpr Color kButtonAltLip{0.17f, 0.45f, 0.76f, 1};
inline constexpr Color kDanger{1.0f, 0.46f, 0.40f, 1};       // stop, give up, close
inline constexpr Color kDangerLip{0.70f, 0.20f, 0.18f, 1};
inline constexpr Color kPlate{0.07f, 0.10f, 0.15f, 1};       // an icon button or a box over the 3D view
// The lip under a face of any of the colours above.
Color LipOf(Color face);
}  // namespace palette

// The spacing scale: every gap and margin is one of these (canvas pixels).
namespace space {
inline constexpr float kXs = 8, kS = 16, kM = 24, kL = 40, kXl = 64, kXxl = 96;
inline constexpr float kMargin = 40;  // from the canvas edges to the corner controls
}  // namespace space

// The type scale (canvas pixels).
namespace type {
inline constexpr float kDisplay = 150, kTitle = 76, kHeading = 56, kBody = 40, kCaption = 32, kButton = 44;
}  // namespace type

// Corner radii.
namespace radius {
inline constexpr float kPanel = 34, kButton = 26, kChip = 18;
}  // namespace radius

inline constexpr float kLip = 8;  // depth of a button's lip

struct Place {
    Vec2 offset;               // from the anchor, pixels
    Vec2 size{160, 60};
    Vec2 anchor{0.5f, 0.5f};   // in the parent's rectangle
};

// Anchors.
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kRight{1, 0.5f},
    kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// An object with a widget placed on the canvas (a top-level page when parent is null).
GameObject* Node(const std::string& name, GameObject* parent, const Place& place);
// A coloured rectangle: a page background, a shade behind a pop-up.
GameObject* Panel(const std::string& name, GameObject* parent, const Place& place, Color color);
// A rounded, framed panel of the kit: a pop-up's body, a bar, a box on a page.
GameObject* Card(const std::string& name, GameObject* parent, const Place& place, Color color = palette::kPanel,
                 float cornerRadius = radius::kPanel);
// A full-canvas page: a scrim and a centred panel of `size`, shown in front of what was opened before
// it (a PageLayer); returns the page object (the panel is its child named "Panel").
GameObject* Page(const std::string& name, GameObject* parent, Vec2 panelSize, Color shade = palette::kScrim);
Text& Label(const std::string& name, GameObject* parent, const Place& place, const std::string& text,
            float fontSize = type::kBody, Color color = palette::kText);
Image& Picture(const std::string& name, GameObject* parent, const Place& place,
               std::shared_ptr<const Texture> texture, Color color = {1, 1, 1, 1});
// An icon of the kit, tinted (the coin keeps its own colours under white).
Image& IconPicture(const std::string& name, GameObject* parent, const Place& place, Icon icon,
                   Color color = palette::kText);
// A button that calls `operation` on `handler` with its own name (the way the game's pages bind
// their buttons), with a caption and, if given, an icon before it.
Button& NamedButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                    const std::string& operation, const std::string& caption, Color color = palette::kButton);
// A button bound to `operation` with no argument.
Button& ActionButton(const std::string& name, GameObject* parent, const Place& place, Component& handler,
                     const std::string& operation, const std::string& caption, Color color = palette::kButton);
// Puts `icon` on a button made by the calls above: alone in the middle when it has no caption,
// else before the caption.
void AddIcon(Button& button, Icon icon);

}  // namespace dh::content::ui
