// Following the cab.
#include "cameras/CockpitLook.h"

#include <cmath>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/runtime/internal/World.h"

namespace dh {

using internal::RuntimeAccess;

// Looked up by id on each call, so an eye destroyed since OnEnable comes out as null, not as a
// dangling pointer; id 0 means none was found.
GameObject* CockpitLook::Eye() const {
    internal::World* w = internal::CurrentWorld();
    GameObject* o = w && eye_ ? w->FindById(eye_) : nullptr;
    return o && !o->destroyRequested() ? o : nullptr;
}

// Yaw in degrees from +z towards +x: forward (0, 0, 1) gives 0, (1, 0, 0) gives 90.
float CockpitLook::Heading(const GameObject& eye) {
    const Vec3 f = eye.transform().forward();
    return std::atan2(f.x, f.z) * 180.0f / std::numbers::pi_v<float>;
}

void CockpitLook::HideLayer(bool hide) {
    if (!look || hiddenLayer < 0 || hiddenLayer >= Camera::kLayerCount) return;
    if (auto* camera = look->gameObject().GetComponent<Camera>()) {
        // One mask bit per layer, so layer 3 is the value 8; the other layers keep their state.
        const std::uint32_t bit = 1u << hiddenLayer;
        camera->cullingMask = hide ? camera->cullingMask & ~bit : camera->cullingMask | bit;
    }
}

void CockpitLook::OnEnable() {
    GameObject* eye = GameObject::FindWithTag(eyeTag);
    eye_ = eye ? RuntimeAccess::IdOf(*eye) : 0;
    fresh_ = true;
    if (!look) return;
    look->SetEnabled(eye != nullptr);
    HideLayer(eye != nullptr);
}

void CockpitLook::Update() {
    GameObject* eye = Eye();
    if (!look || !eye) return;
    const float heading = Heading(*eye);
    if (fresh_) {
        // Ahead and level, without the look-around's swing from where it last looked.
        fresh_ = false;
        look->x = look->tempX = heading;
        look->y = look->tempY = 0;
        look->xSmooth = look->ySmooth = 0;
    } else {
        // The shortest turn across the ±180 seam: from 179 to -179 is +2, not -358. Wanted and
        // shown yaw both take it, so the smoothing adds no lag behind the truck.
        const float turned = std::remainder(heading - heading_, 360.0f);
        look->x += turned;
        look->tempX += turned;
    }
    heading_ = heading;
    look->target = eye->transform().position();
}

void CockpitLook::OnDisable() {
    if (!look) return;
    look->SetEnabled(false);
    // SwipeStart is static, so a swipe cut short by the overlay closing would otherwise still be
    // on afterwards.
    look->SwipeDisable();
    HideLayer(false);
}

}  // namespace dh
