// Wandering in scaled time, on the ground plane.
#include "game/Wander.h"

#include <cmath>

#include "platform/anim/Animation.h"
#include "platform/runtime/Runtime.h"

namespace dh {

void Wander::Start() { PickGoal(); }

void Wander::PickGoal() {
    goal_ = areaCentre + Vec3{Random::Range(-0.5f, 0.5f) * areaSize.x, 0, Random::Range(-0.5f, 0.5f) * areaSize.z};
}

void Wander::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    auto* anim = gameObject().GetComponent<Animation>();
    if (rest_ > 0) {
        rest_ -= dt;
        if (anim) anim->Stop();
        return;
    }
    Transform& t = transform();
    Vec3 to = goal_ - t.position();
    to.y = 0;
    if (Length(to) < 2) {
        rest_ = Random::Range(1.0f, 4.0f);
        PickGoal();
        return;
    }
    Quat want = Quat::LookRotation(to);
    float angle = std::fabs(t.eulerAngles().y - want.EulerAngles().y);
    float share = angle > 1e-3f ? std::min(1.0f, turnRate * dt / angle) : 1.0f;
    t.SetRotation(Slerp(t.rotation(), want, share));
    t.Translate(t.forward() * (speed * dt));
    if (anim) anim->CrossFade("WalkNew");
}

}  // namespace dh
