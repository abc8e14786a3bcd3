// The look-around's frame, after the frame's other work: the pointer, the smoothing, the clamp (for
// the next frame's target), then the rotation and the fixed position.
#include "cameras/cameraControl.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"

namespace dh {

cameraControl::cameraControl() {
    Operation("SwipeEnable", &cameraControl::SwipeEnable);
    Operation("SwipeDisable", &cameraControl::SwipeDisable);
}

void cameraControl::Awake() { ClaimSingleton(mee, *this); }

void cameraControl::Start() {
    // The shown angles are still 0: the view turns from (0°, 0°) to these under the smoothing.
    const Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
}

float cameraControl::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

float cameraControl::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    // exp(−k) to within a tenth of a percent, as the spring's exact solution has it.
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A long step could carry it past the target: it stops there instead.
    if (deltaTime > 0 && (target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

void cameraControl::LateUpdate() {
    const Input& in = CurrentInput();
    if (SwipeStart) {
        x = x + in.GetAxis("Mouse X") * xSpeed;
        y = y - in.GetAxis("Mouse Y") * ySpeed;
    }
    const float dt = Time::deltaTime();
    tempX = SmoothDamp(tempX, x, xSmooth, smoothTime, dt);
    tempY = SmoothDamp(tempY, y, ySmooth, smoothTime, dt);
    y = ClampAngle(y, minValueY, maxValueY);
    rotation = Quat::Euler(tempY, tempX, 0);
    position = target;
    transform().SetRotation(rotation);
    transform().SetPosition(position);
}

}  // namespace dh
