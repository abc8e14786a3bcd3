// The orbit.
#include "frontend/CameraOrbit.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace dh {

// Advances an angle each frame by real time, wraps it at 360 degrees and derives the position from
// it.
void CameraOrbit::LateUpdate() {
    angle = std::fmod(angle + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    Place();
}

void CameraOrbit::Place() {
    const float a = angle * std::numbers::pi_v<float> / 180;
    // At 90 degrees the object stands at centre.x - radius, with its z equal to the centre's.
    transform().SetPosition({centre.x - radius * std::sin(a), centre.y + height, centre.z - radius * std::cos(a)});
    transform().LookAt(centre);
}

}  // namespace dh
