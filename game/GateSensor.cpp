// Opens its gate once, for the player's truck only.
#include "game/GateSensor.h"

#include "game/gate.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dh {

void GateSensor::OnTriggerEnter(Collider& other) {
    if (opened_ || !target) return;
    Rigidbody* body = other.attachedRigidbody();
    GameObject& who = body ? body->gameObject() : other.gameObject();
    if (!who.CompareTag("Player")) return;
    opened_ = true;
    target->SetOpen(true);
    target->EnableSound();
}

}  // namespace dh
