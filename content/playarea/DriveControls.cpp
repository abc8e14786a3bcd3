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

constexpr Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0};
constexpr Color kPedal{0.95f, 0.95f, 0.97f, 0.55f};

DriveButton& Control(GameObject* group, const char* name, const Place& place, const char* caption,
                     float captionSize, Color color = kPedal) {
    GameObject* o = Panel(name, group, place, color);
    Button& b = o->AddComponent<Button>();
    b.size = place.size;
    b.anchor = place.anchor;
    Label("Caption", o, {{0, 0}, place.size}, caption, captionSize, pal::kDarkText);
    return o->AddComponent<DriveButton>();
}

}  // namespace

GameObject* BuildDriveControls(GameObject* hud, DriverControls& controls) {
    GameObject* group = Node("DriveControls", hud, {{0, 0}, kCanvasSize});
    controls.SteerLeftBtn = &Control(group, "SteerLeftBtn", {{150, 160}, {220, 220}, kBottomLeft}, "\u2190", 80);
    controls.SteerRightBtn = &Control(group, "SteerRightBtn", {{400, 160}, {220, 220}, kBottomLeft}, "\u2192", 80);
    controls.BrakeBtn = &Control(group, "BrakeBtn", {{-420, 150}, {220, 200}, kBottomRight}, "BRAKE", 44,
                                 {0.95f, 0.55f, 0.50f, 0.65f});
    controls.ThrottleBtn = &Control(group, "ThrottleBtn", {{-160, 190}, {220, 280}, kBottomRight}, "GAS", 48,
                                    {0.60f, 0.92f, 0.60f, 0.65f});
    controls.OnScreenControls = group;
    return group;
}

}  // namespace dh::content
