// Goods lost: the offer opens and the goods, with all their parts, are removed.
#include "game/LevelFailScript.h"

#include "game/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"

namespace dh {

void LevelFailScript::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Goods")) GoodsLost();
}

void LevelFailScript::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Goods")) GoodsLost();
}

void LevelFailScript::GoodsLost() {
    // Once the complete or fail page shows, goods falling off change nothing.
    if (GameManager::mee && GameManager::mee->LevelOver()) return;
    Log("Watch video to continue set active");
    if (GameManager::mee) GameManager::mee->ShowresumePage();
    Destroy(GameObject::Find("Goods"));
}

}  // namespace dh
