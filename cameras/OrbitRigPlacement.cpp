// Placing the rig.
#include "cameras/OrbitRigPlacement.h"

#include <cmath>
#include <numbers>

#include "cameras/CameraTouchMovementControl.h"

namespace dh {

void OrbitRigPlacement::OnEnable() {
    if (!rig) return;
    if (GameObject* anchor = GameObject::FindWithTag(anchorTag)) {
        const Vec3 f = anchor->transform().forward();
        const float heading = std::atan2(f.x, f.z) * 180.0f / std::numbers::pi_v<float>;
        rig->transform().SetPosition(anchor->transform().position() + offset);
        const Vec3 angles = rig->transform().eulerAngles();
        rig->transform().SetEulerAngles({angles.x, heading, 0});
        // The easing works in local space, so its target is read back after the world position is
        // set; an old target would pull the rig away from the anchor.
        if (auto* orbit = rig->GetComponent<CameraTouchMovementControl>())
            orbit->targetPos = rig->transform().localPosition;
    }
    // Activated last, when already in place; with no anchor found it appears where it last stood.
    rig->SetActive(true);
}

void OrbitRigPlacement::OnDisable() {
    if (rig) rig->SetActive(false);
}

}  // namespace dh
