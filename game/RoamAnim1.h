// A small creature that reacts to the nearest dinosaur within a radius (flees from it or hunts it)
// and dies when it touches one.
#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace dh {

class RoamAnim1 : public Behaviour<RoamAnim1> {
public:
    Ref<GameObject> Animal1;  // the creature, carrying "WalkNew", "RunNew" and "DieNew"
    float Animal1Speed = 2;
    GameObject* Dinos = nullptr;
    float DistanceBt = 0;
    float SpeedToLook = 0;
    int DistanceToFind = 30;
    bool TowardsDino = false;
    bool Is_ToFixAngle = false;
    bool Is_Hunt = false;
    bool Is_Died = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Face(Vec3 point);
};

}  // namespace dh
