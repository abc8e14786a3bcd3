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

Animation* Wander::Clips() {
    // Looked up again only when the object's components change.
    GameObject& o = gameObject();
    if (clipsVersion_.value != o.componentsVersion() || !clipsKnown_.value) {
        clips_.value = o.GetComponent<Animation>();
        clipsVersion_.value = o.componentsVersion();
        clipsKnown_.value = true;
    }
    return clips_.value;
}

void Wander::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    Animation* anim = Clips();
    if (rest_ > 0) {
        rest_ -= dt;
        if (anim) anim->Stop();
        return;
    }
    Transform& t = transform();
    // Turning leaves the position where it was: it is read once, with the facing.
    Vec3 here;
    Quat facing;
    t.GetPositionAndRotation(here, facing);
    Vec3 to = goal_ - here;
    to.y = 0;
    if (Length(to) < 2) {
        rest_ = Random::Range(1.0f, 4.0f);
        PickGoal();
        return;
    }
    Quat want = Quat::LookRotation(to);
    float angle = std::fabs(facing.EulerY() - want.EulerY());
    float share = angle > 1e-3f ? std::min(1.0f, turnRate * dt / angle) : 1.0f;
    t.SetRotation(Slerp(facing, want, share));
    t.SetPosition(here + t.forward() * (speed * dt));
    if (anim) anim->CrossFade("WalkNew");
}

}  // namespace dh
