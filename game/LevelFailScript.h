// On every surface the goods must not touch: goods landing on it open the resume offer and vanish.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Singleton.h"

namespace dh {

class LevelFailScript : public Behaviour<LevelFailScript> {
public:
    static inline LevelFailScript* mee = nullptr;

    void Awake() override { ClaimLatest(mee, *this); }  // one per fail surface: the newest
    void OnCollisionEnter(const Collision& collision) override;
    // A fail surface may also be a trigger volume below a drop.
    void OnTriggerEnter(Collider& other) override;

private:
    void GoodsLost();
};

}  // namespace dh
