// Level cameras. The swipe areas lie in the middle of the screen, clear of the HUD's buttons and
// the driving controls, under every page.
#include "content/playarea/LevelCameras.h"

#include "cameras/CameraRotate.h"
#include "cameras/CameraTouchMovementControl.h"
#include "cameras/CockpitLook.h"
#include "cameras/InputManager.h"
#include "cameras/OrbitRigPlacement.h"
#include "cameras/TouchRegion.h"
#include "cameras/cameraControl.h"
#include "content/ui/UiKit.h"
#include "content/vehicles/CabInterior.h"
#include "game/GameManager.h"
#include "game/TruckFollowCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerBindings.h"

namespace dh::content {

namespace {

constexpr ui::Place kSwipeArea{{0, 0}, {800, 760}};  // x 560 … 1360, y 160 … 920
constexpr Color kClear{0, 0, 0, 0};

// The follow view: a drag that begins on the open road publishes the pointer's motion (the
// publisher is on only while a finger is down on the area), which turns the orbit the follow
// camera is swung round the truck by; the turn dies away after the finger lifts.
void BuildFollowOrbit(GameManager& gm, GameObject* hud) {
    GameObject* orbit = GameObject::Create("FollowOrbit");
    orbit->AddComponent<CameraRotate>()._lerpRate = 0.3f;
    if (gm.FollowCamera)
        if (auto* follow = gm.FollowCamera->GetComponent<TruckFollowCamera>()) follow->Orbit = orbit;
    auto& publisher = GameObject::Create("LookInput")->AddComponent<InputManager>();
    GameObject* area = ui::Panel("ViewSwipeArea", hud, kSwipeArea, kClear);
    area->AddComponent<PointerBindings>().enableWhileHeld.push_back(&publisher);
}

// The driver view: the follow camera's look-around, on only while the cockpit overlay shows, swept
// by a drag that begins on the overlay's swipe area.
void BuildCockpitLook(GameManager& gm) {
    if (!gm.FollowCamera || !gm.Cockpit) return;
    auto& look = gm.FollowCamera->AddComponent<cameraControl>();
    look.xSpeed = 3;
    look.ySpeed = 2;
    look.SetEnabled(false);
    auto& cab = gm.Cockpit->AddComponent<CockpitLook>();
    cab.look = &look;
    cab.hiddenLayer = fleet::kBodyLayer;
    GameObject* area = ui::Panel("CockpitSwipeArea", gm.Cockpit, kSwipeArea, kClear);
    auto& swipe = area->AddComponent<PointerBindings>();
    swipe.onPointerDown.push_back({&look, "SwipeEnable", ""});
    swipe.onPointerUp.push_back({&look, "SwipeDisable", ""});
}

// Behind the fail page: a rig round the truck that turns by itself; the page's shade is its touch
// area.
void BuildFailRig(GameManager& gm) {
    if (!gm.LevelFailPopup) return;
    GameObject* rig = GameObject::Create("LevelFailCamRig");
    rig->transform().SetEulerAngles({35, 0, 0});
    auto& orbit = rig->AddComponent<CameraTouchMovementControl>();
    orbit.LevelFailRoateCam = true;
    GameObject* camera = GameObject::Create("LevelFailCamera", rig);
    camera->transform().localPosition = {0, 0, -13};
    camera->AddComponent<Camera>().depth = 2;
    rig->SetActive(false);
    auto& placement = gm.LevelFailPopup->AddComponent<OrbitRigPlacement>();
    placement.rig = rig;
    gm.LevelFailPopup->AddComponent<TouchRegion>();
}

}  // namespace

void BuildLevelCameras(GameManager& gm, GameObject* canvas) {
    if (GameObject* hud = canvas ? canvas->FindChild("HUD") : nullptr) BuildFollowOrbit(gm, hud);
    BuildCockpitLook(gm);
    BuildFailRig(gm);
}

}  // namespace dh::content
