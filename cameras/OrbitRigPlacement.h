// Shows an orbit rig while its object (a page) is shown: the rig stands at the object tagged
// `anchorTag` (raised by `offset`), facing the way it faces, and stays there (its easing target is
// that place). When the page goes, the rig goes.
#pragma once

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class OrbitRigPlacement : public Behaviour<OrbitRigPlacement> {
public:
    Ref<GameObject> rig;
    std::string anchorTag = "Player";
    Vec3 offset{0, 1.5f, 0};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dh
