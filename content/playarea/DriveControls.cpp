// Driving controls. Each is a button (so it looks pressed while held, and a script can hold it by
// name) whose finger the DriveButton beside it counts; none is bound to a click.
#include "content/playarea/DriveControls.h"

#include "content/ui/UiKit.h"
#include "game/DriveButton.h"
#include "game/DriverControls.h"

namespace dh::content {

using namespace ui;
namespace pal = ui::palette;

namespace {

// A control of the kit: an opaque face with a light rim, so it reads over sky, road and gantry
// alike; the steering on dark plates with light arrows, the pedals in the go and stop colours.
DriveButton& Control(GameObject* group, const char* name, const Place& place, const char* caption,
                     float captionSize, Color color, Icon icon = Icon::Close, bool withIcon = false) {
    GameObject* o = Panel(name, group, place, color);
    Image& face = *o->GetComponent<Image>();
    face.cornerRadius = radius::kPanel;
    face.outlineColor = {1, 1, 1, 0.85f};
    face.outlineWidth = 4;
    Button& b = o->AddComponent<Button>();
    b.size = place.size;
    b.anchor = place.anchor;
    const bool dark = color.r + color.g + color.b < 1.2f;
    if (withIcon)
        IconPicture("Icon", o, {{0, 0}, {place.size.x * 0.5f, place.size.x * 0.5f}}, icon,
                    dark ? pal::kText : pal::kDarkText);
    else
        Label("Caption", o, {{0, 0}, place.size}, caption, captionSize, dark ? pal::kText : pal::kDarkText);
    return o->AddComponent<DriveButton>();
}

}  // namespace

GameObject* BuildDriveControls(GameObject* hud, DriverControls& controls) {
    GameObject* group = Node("DriveControls", hud, {{0, 0}, kCanvasSize});
    controls.SteerLeftBtn =
        &Control(group, "SteerLeftBtn", {{150, 160}, {220, 220}, kBottomLeft}, "", 0, pal::kPlate, Icon::Prev, true);
    controls.SteerRightBtn =
        &Control(group, "SteerRightBtn", {{400, 160}, {220, 220}, kBottomLeft}, "", 0, pal::kPlate, Icon::Next, true);
    controls.BrakeBtn = &Control(group, "BrakeBtn", {{-420, 150}, {220, 200}, kBottomRight}, "BRAKE", 44, pal::kDanger);
    controls.ThrottleBtn = &Control(group, "ThrottleBtn", {{-160, 190}, {220, 280}, kBottomRight}, "GAS", 48, pal::kGood);
    controls.OnScreenControls = group;
    return group;
}

}  // namespace dh::content
