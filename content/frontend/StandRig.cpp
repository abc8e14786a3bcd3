// The stand's rig: the pivot at the truck's middle, the camera behind it looking at it.
#include "content/frontend/StandRig.h"

#include "cameras/CameraTouchMovementControl.h"
#include "cameras/TouchRegion.h"
#include "content/ui/UiKit.h"
#include "platform/render/Camera.h"

namespace dh::content {

namespace {
constexpr Vec3 kPivot{0, 1.4f, 0.5f};
constexpr float kDistance = 13.8f;
}  // namespace

void BuildStandRig() {
    GameObject* rig = GameObject::Create("StandRig");
    rig->transform().localPosition = kPivot;
    rig->transform().SetEulerAngles({14, 129, 0});  // from the front left, a little above
    auto& orbit = rig->AddComponent<CameraTouchMovementControl>();
    orbit.targetPos = kPivot;

    GameObject* camera = GameObject::Create("StandCamera", rig);
    camera->transform().localPosition = {0, 0, -kDistance};
    auto& view = camera->AddComponent<Camera>();
    view.clearFlags = CameraClear::Skybox;  // the forest's sky over the stand's lawn
    view.backgroundColor = {0.30f, 0.52f, 0.68f, 1};
}

void BuildStandTouchArea(GameObject* page) {
    // The middle of the screen, where the truck stands: a quarter in from each side, from the price
    // up to under the title.
    // Nothing is drawn: the area only takes the fingers that land on the truck.
    GameObject* area = ui::Panel("StandTouchArea", page, {{0, 40}, {960, 560}}, {0, 0, 0, 0});
    area->AddComponent<TouchRegion>();
}

}  // namespace dh::content
