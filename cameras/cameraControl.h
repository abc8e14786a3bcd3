// A camera fixed at a point (`target`) that turns, yaw and pitch, with the pointer's motion while
// swiping is on, and follows the wanted angles with critically damped smoothing. Swiping is switched
// by SwipeEnable / SwipeDisable, bound to the press and release of a swipe area.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/ProcessStatic.h"

namespace dh {

class cameraControl : public Behaviour<cameraControl> {
public:
    static inline cameraControl* mee = nullptr;
    // Pointer motion turns the camera while true. It outlives the scene: a new cameraControl finds
    // what was set last.
    static inline ProcessStatic<bool> SwipeStart{false};

    Vec3 target;                 // world position of the camera
    float xSpeed = 5, ySpeed = 5;  // degrees of yaw and pitch per unit of the pointer axes
    float minValueY = -20, maxValueY = 80;
    float smoothTime = 0.3f;     // seconds
    float x = 0, y = 0;          // wanted yaw and pitch
    float tempX = 0, tempY = 0;  // smoothed yaw and pitch, as shown
    float xSmooth = 0, ySmooth = 0;  // the smoothing's velocities
    Quat rotation;               // the last applied
    Vec3 position;

    cameraControl();
    cameraControl(const cameraControl&) = default;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SwipeEnable() { SwipeStart = true; }
    void SwipeDisable() { SwipeStart = false; }

    // Wraps an angle below −360 or above 360 once, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // The critically damped spring towards `target` (smooth-damp), over `deltaTime` seconds, with
    // `velocity` kept between calls; it never passes the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
};

}  // namespace dh
