// Creature behaviour. The ramp and the aiming step per frame, the movement per second of game time.
#include "game/RoamAnim1.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh {

// Moves a creature in response to one dinosaur, looked up by tag once at the start. While that
// dinosaur is within DistanceToFind, each frame aims, shifts the creature along its facing and
// picks a walking or running clip. A collision sets Is_Died, which Update checks first.
void RoamAnim1::Start() {
    Dinos = GameObject::FindWithTag("Dino");
    Is_Died = false;
    if (auto* audio = gameObject().GetComponent<AudioSource>()) audio->loop = true;
}

void RoamAnim1::Face(Vec3 point) { transform().LookAt(point); }

void RoamAnim1::Update() {
    if (Is_Died || !Animal1 || !Dinos) return;
    Vec3 animal = Animal1->transform().position();
    Vec3 dino = Dinos->transform().position();
    DistanceBt = Distance(animal, dino);
    if (DistanceBt <= static_cast<float>(DistanceToFind)) {
        if (TowardsDino || Is_ToFixAngle) {
            // The two switch rows that turn the component's own object.
            if (TowardsDino && Is_ToFixAngle) {
                Face(animal * SpeedToLook + dino);
            } else {
                Face(animal * SpeedToLook - dino);
            }
        } else {
            // Both flags are false here, so the step below comes out negative: the creature faces
            // the dinosaur while backing off.
            Animal1->transform().LookAt(dino);
        }
        Transform& t = Animal1->transform();
        float step = Animal1Speed * Time::deltaTime();
        t.Translate(t.forward() * (Is_ToFixAngle ? step : -step));
        if (SpeedToLook <= 2) SpeedToLook += 0.01f;
        auto* anim = Animal1->GetComponent<Animation>();
        if (Is_Hunt) {
            if (anim) anim->CrossFade("RunNew");
            // Set after this frame's step, so a hunt's first frame still uses the old speed: at
            // 0.02 s a frame, 0.04 with the default 2, then 0.1. Nothing here lowers it again.
            Animal1Speed = 5;
        } else if (anim) {
            anim->CrossFade("WalkNew");
        }
        if (SpeedToLook <= 2) SpeedToLook += 0.01f;
    } else if (SpeedToLook > 0) {
        SpeedToLook -= 0.01f;
    }
}

void RoamAnim1::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Dinos") || Is_Died) return;
    if (Animal1)
        if (auto* anim = Animal1->GetComponent<Animation>()) anim->Play("DieNew");
    Log("Dino");
    // The current play-through finishes; it just does not start again.
    if (auto* audio = gameObject().GetComponent<AudioSource>()) audio->loop = false;
    // Update returns early from now on; otherwise its next CrossFade would replace DieNew.
    Is_Died = true;
}

}  // namespace dh
